// The page's readout: the flight as the program reports it, in a panel
// beside the picture or below it (BoomerangScreen gives it its place).
var BoomerangReadout = (function () {
  'use strict';

  // The readout as the program hands it over: the launch values (the
  // flight's, or at the menu the menu's own), then the flight's figures and
  // verdict, under a heading that names the last throw when they are not of
  // the values above. Text beside the picture (or below it), selectable, the
  // verdict announced to screen readers; where the panel cannot hold it all,
  // the verdict comes first and the rest scrolls. Hidden (Ctrl+F6 or the
  // button) it stays for screen readers only.
  var readout = document.getElementById('readout');
  var readoutLaunch = document.getElementById('readout-launch');
  var readoutHeading = document.getElementById('readout-heading');
  var readoutFlight = document.getElementById('readout-flight');
  var readoutVerdict = document.getElementById('readout-verdict');
  var readoutButton = document.getElementById('readout-toggle');
  // While the study view is open: its replay's moment and its throws, in
  // place of the program's readout.
  var readoutStudy = document.getElementById('readout-study');
  var readoutReplay = document.getElementById('readout-replay');
  var readoutThrows = document.getElementById('readout-throws');
  var readoutSeen = false;
  var readoutWanted = true;

  function panelShown() {
    return readoutSeen && readoutWanted;
  }

  // A figure stays with its unit, and "7.8 m at 1.2 s" stays whole, where the line wraps.
  function unbreakable(line) {
    return String(line).replace(/(\d) (?=(m\/s|m|s)\b)/g, '$1\u00a0').replace(/(\d\u00a0m) at (?=\d)/g, '$1\u00a0at\u00a0');
  }

  // The lines, one element each; lines that stay as they were are left
  // alone, so that a flight's step changes no more of the page than its
  // figures. Whether the number of lines changed.
  function fillLines(element, lines) {
    lines = Array.isArray(lines) ? lines : [];
    var rows = element.children;
    var changed = rows.length !== lines.length;
    while (rows.length > lines.length) element.removeChild(element.lastChild);
    for (var i = 0; i < lines.length; ++i) {
      var line = lines[i];
      var row = i < rows.length ? rows[i] : element.appendChild(document.createElement('div'));
      // Each line's text as given is kept beside it, so that a line that
      // stays costs the page no work at all; one that changes changes its
      // text node's characters, no node.
      if (row.boomerangLine === line) continue;
      row.boomerangLine = line;
      var text = unbreakable(line);
      var node = row.firstChild;
      if (node && node.nodeType === Node.TEXT_NODE && node === row.lastChild) {
        if (node.data !== text) node.data = text;
      } else {
        row.textContent = text;
      }
    }
    return changed;
  }

  // The verdict first when the panel is too short for everything, and in
  // sight when it comes or the panel becomes short; a panel scrolled by
  // hand stays where it is otherwise.
  function fitReadout(verdictCame) {
    if (readout.hidden || readout.classList.contains('no-room')) return;
    var wasShort = readout.classList.contains('short');
    readout.classList.remove('short');
    var short = readout.scrollHeight > readout.clientHeight + 1;
    readout.classList.toggle('short', short);
    if (short && (verdictCame || !wasShort)) readout.scrollTop = 0;
  }

  // Fitted once a frame at most, when the frame is drawn: a plot's readout
  // changes at every step, and each fitting lays the page out.
  var fitSoon = 0;
  var fitVerdict = false;
  function fitLater(verdictCame) {
    fitVerdict = fitVerdict || !!verdictCame;
    if (fitSoon) return;
    fitSoon = window.requestAnimationFrame(function () {
      fitSoon = 0;
      var came = fitVerdict;
      fitVerdict = false;
      fitReadout(came);
    });
  }

  function placePanel(rect) {
    if (!readoutSeen) {
      readout.hidden = true;
      return;
    }
    readout.hidden = false;
    readout.classList.toggle('no-room', !rect);
    readout.classList.toggle('columns-2', !!rect && rect.columns === 2);
    if (rect) {
      BoomerangScreen.place(readout, rect);
    } else {
      ['left', 'top', 'width', 'height'].forEach(function (name) { readout.style.removeProperty(name); });
    }
    fitReadout();
  }

  function showReadout(detail) {
    if (!detail || !Array.isArray(detail.launch)) return;
    var grown = fillLines(readoutLaunch, detail.launch);
    var heading = typeof detail.heading === 'string' ? unbreakable(detail.heading) : '';
    if (readoutHeading.textContent !== heading) {
      readoutHeading.textContent = heading;
      grown = true;
    }
    grown = fillLines(readoutFlight, detail.flight) || grown;
    var verdict = typeof detail.verdict === 'string' ? unbreakable(detail.verdict) : '';
    var verdictCame = readoutVerdict.textContent !== verdict;
    if (verdictCame) readoutVerdict.textContent = verdict;
    readout.classList.toggle('finished', !!detail.finished);
    // The panel takes its room from the first flight on.
    if (!readoutSeen && (heading || verdict || (Array.isArray(detail.flight) && detail.flight.length > 0))) {
      readoutSeen = true;
      BoomerangScreen.layout();
      return;
    }
    // The figures of a flight's steps keep their lines: only new lines or a
    // new verdict can change what the panel must hold.
    if (grown || verdictCame) fitLater(verdictCame);
  }

  // The program's readout changes at every step of a flight, 30 times a
  // second: it is taken from the program (and shown) at most every
  // kEveryMs while a flight is flown, five times a second, since figures
  // that change faster are hard to read, and each showing costs the page's
  // thread about a millisecond (the panel's layout, painting and the
  // frame's commit); at once at the flight's launch and end and for the
  // menu's values, and whenever the program waits, the view changes or the
  // panel comes back. A readout taken comes as the detail of a
  // "boomerang-readout" event on the window.
  var kEveryMs = 200;
  // Allowance for the frames that the steps come at, a little late or early.
  var kEverySlackMs = 8;
  var untaken = false;
  var lastTakenMs = -Infinity;

  function changed(now) {
    untaken = true;
    if (now || performance.now() - lastTakenMs >= kEveryMs - kEverySlackMs) take();
  }

  function take() {
    if (!untaken) return;
    untaken = false;
    lastTakenMs = performance.now();
    var json = BoomerangMachine.ready() ? Module['_web_readout_json']() : 0;
    if (!json) return;
    var detail = JSON.parse(UTF8ToString(json));
    window.dispatchEvent(new CustomEvent('boomerang-readout', { detail: detail }));
  }

  function toggleReadout() {
    take();
    readoutWanted = !readoutWanted;
    readoutButton.setAttribute('aria-pressed', readoutWanted ? 'true' : 'false');
    BoomerangScreen.layout();
  }

  function showStudy(on) {
    take();
    readout.classList.toggle('study', on);
    readoutStudy.hidden = !on;
    fitReadout();
  }

  function showReplay(lines) {
    var text = lines.join('\n');
    if (readoutReplay.dataset.text === text) return;
    readoutReplay.dataset.text = text;
    fillLines(readoutReplay, lines);
  }

  // Each throw with its colour and a box that shows or hides it.
  function showThrows(list) {
    readoutThrows.textContent = '';
    list.forEach(function (item) {
      var label = document.createElement('label');
      var box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = !item.hidden;
      box.addEventListener('change', function () { item.toggle(box.checked); });
      var swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = item.colour;
      label.appendChild(box);
      label.appendChild(swatch);
      label.appendChild(document.createTextNode(unbreakable(item.text)));
      readoutThrows.appendChild(label);
    });
    fitReadout();
  }

  return {
    shown: panelShown,
    study: showStudy,
    replay: showReplay,
    throws: showThrows,
    place: placePanel,
    show: showReadout,
    // The program's readout changed; `now`: it is shown at once.
    changed: changed,
    // Shows the program's latest readout, if it is not shown yet.
    catchUp: take,
    toggle: toggleReadout,
  };
})();
