// The page around the program: the canvas that shows the display, the
// keyboard buffer, the cursor's blink, the beep, the pace of plots, the end
// notice and the page's buttons. The web host's imports (library.js) call
// in here; everything else is driven by the browser's events, so that the
// page does nothing at all while the program waits and nothing blinks.
var BoomerangPage = (function () {
  'use strict';

  // The PC's keyboard buffer holds 15 keys; further keys are dropped.
  var kKeyBufferSize = 15;
  // One phase of the cursor's blink, as on a PC (16 frames of 60 Hz).
  var kBlinkPhaseMs = 266.667;
  // The line editor's beep: a square wave, one clock tick at each pitch.
  var kBeepHighHz = 1000;
  var kBeepLowHz = 500;
  var kBeepToneSeconds = 0.055;
  var kBeepGain = 6000 / 32768;

  // The picture in both blink phases, one over the other: a blink only
  // shows or hides the upper one, which costs the page no drawing at all.
  var screen = document.getElementById('screen');
  var screenOff = document.getElementById('screen-off');
  var input = document.getElementById('keyboard');
  var notice = document.getElementById('notice');
  var fullscreenButton = document.getElementById('fullscreen');
  var screenshotButton = document.getElementById('screenshot');
  var touchKeys = document.getElementById('touch-keys');
  var safeArea = document.getElementById('safe-area');
  var linkNoticeLine = document.getElementById('link-notice');
  var copyLinkButton = document.getElementById('copy-link');
  var gifButton = document.getElementById('save-gif');
  var buttons = document.getElementById('buttons');
  var readoutButton = document.getElementById('readout-toggle');

  var keyBuffer = [];
  var keyWaiter = null;
  var endWaiter = null;
  var picture = null;  // { width, height, on, off }: ImageData of both blink phases
  var blinkOn = true;
  var blinkTimer = 0;
  var audio = null;
  var beepEnds = 0;
  var screenshotNumber = 1;
  var status = { presents: 0, graphicsPresents: 0, paints: 0, beeps: 0, beepsSounded: 0, waiting: false,
                 ended: false, stopped: false, firstPictureMs: -1,
                 context: 'page', touch: false, gifsSaved: 0 };

  // --- Keys -----------------------------------------------------------------

  // The keys that set the menu to a new address's values go before any other.
  var linkKeys = [];

  function takeKey() {
    if (linkKeys.length > 0) return linkKeys.shift();
    return keyBuffer.length > 0 ? keyBuffer.shift() : null;
  }

  function whenKey(callback) {
    keyWaiter = callback;
    status.waiting = true;
    if (gifArmed && status.context === 'plot') saveGif();
    if (linkPending !== null && status.context === 'menu') window.setTimeout(applyLink, 0);
  }

  // Keys reach the program one at a time, as they are typed: a waiting
  // program takes each before the next is buffered, so text that arrives
  // several characters at once is the same as those characters typed.
  function deliver(keys) {
    if (keys.length > 0) linkNoticeLine.hidden = true;
    for (var i = 0; i < keys.length; ++i) deliverKey(keys[i]);
  }

  function deliverKey(key) {
    if (stopped) {
      window.location.reload();
      return;
    }
    if (endWaiter) {
      var restart = endWaiter;
      endWaiter = null;
      restart();
      return;
    }
    if (keyBuffer.length < kKeyBufferSize) keyBuffer.push(key);
    if (keyWaiter && keyBuffer.length > 0) {
      var waiter = keyWaiter;
      keyWaiter = null;
      status.waiting = false;
      waiter();
    }
  }

  function cp437(codePoint) {
    return Module['_web_cp437_from_unicode'](codePoint);
  }

  // Text typed before the program's code is ready waits for it.
  var ready = false;
  var earlyText = '';

  function typeText(text) {
    if (!text) return;
    if (!ready) {
      earlyText += text;
      return;
    }
    deliver(BoomerangKeys.keysFromText(text, cp437));
  }

  Module['onRuntimeInitialized'] = function () {
    ready = true;
    var text = earlyText;
    earlyText = '';
    typeText(text);
  };

  // Should the program's code ever fail, the page says so instead of
  // waiting for keys that nothing will read, and the next key loads the page
  // (and so the program) afresh.
  var stopped = false;

  function stop() {
    if (stopped) return;
    stopped = true;
    keyBuffer = [];
    keyWaiter = null;
    endWaiter = null;
    status.waiting = false;
    status.stopped = true;
    notice.textContent = 'The program has stopped unexpectedly. Press a key to start it again.';
    notice.hidden = false;
    showTouchKeys();
  }

  Module['onAbort'] = stop;
  window.addEventListener('error', function (e) {
    if (typeof WebAssembly !== 'undefined' && e.error instanceof WebAssembly.RuntimeError) stop();
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (typeof WebAssembly !== 'undefined' && e.reason instanceof WebAssembly.RuntimeError) stop();
  });

  function onKeyDown(e) {
    if (e.isComposing || e.keyCode === 229) return;
    if (e.isTrusted && status.touch) setTouch(false);  // a keyboard is in use
    if (document.activeElement !== input) input.focus({ preventScroll: true });
    var action = BoomerangKeys.translateKeyDown({
      code: e.code, key: e.key, ctrlKey: e.ctrlKey, altKey: e.altKey, shiftKey: e.shiftKey, repeat: e.repeat,
      numLock: e.getModifierState ? e.getModifierState('NumLock') : false,
    });
    if (action.kind === 'none') return;  // a character comes as text input
    e.preventDefault();
    if (action.kind === 'screenshot') saveScreenshot();
    else if (action.kind === 'fullscreen') toggleFullscreen();
    else if (action.kind === 'readout') toggleReadout();
    else deliver(action.keys);
  }

  // A soft keyboard's Enter and erasing keys arrive as edits of the empty
  // field (their key downs say nothing, code 229): they are the same keys.
  var editKeys = {
    insertLineBreak: [13], insertParagraph: [13], deleteContentBackward: [8], deleteContentForward: [0, 83],
  };

  function onBeforeInput(e) {
    var key = editKeys[e.inputType];
    if (!key) return;
    e.preventDefault();
    deliver([key]);
  }

  function onInput(e) {
    if (e.isComposing) return;
    var text = input.value;
    input.value = '';
    typeText(text);
  }

  function onCompositionEnd() {
    var text = input.value;
    input.value = '';
    typeText(text);
  }

  // --- The picture ----------------------------------------------------------

  function insets() {
    var style = window.getComputedStyle(safeArea);
    return { top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0 };
  }

  function place(element, rect) {
    element.hidden = !rect;
    if (!rect) return;
    element.style.left = rect.x + 'px';
    element.style.top = rect.y + 'px';
    element.style.width = rect.width + 'px';
    element.style.height = rect.height + 'px';
  }

  // The picture in the area the page gives it, in whole device pixels.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var parts = BoomerangLayout.pageLayout(window.innerWidth, window.innerHeight,
                                           { keys: status.touch, panel: panelShown(), insets: insets(),
                                             buttons: status.touch ? 4 : 5 });
    var area = parts.picture;
    var rect = BoomerangLayout.pictureRect(Math.round(area.width * ratio), Math.round(area.height * ratio));
    [screen, screenOff].forEach(function (canvas) {
      if (canvas.width !== rect.width) canvas.width = rect.width;
      if (canvas.height !== rect.height) canvas.height = rect.height;
      canvas.style.left = area.x + rect.x / ratio + 'px';
      canvas.style.top = area.y + rect.y / ratio + 'px';
      canvas.style.width = rect.width / ratio + 'px';
      canvas.style.height = rect.height / ratio + 'px';
    });
    // The buttons have a strip of their own, clear of the picture, the keys and the readout.
    place(buttons, parts.toolbar);
    place(touchKeys, parts.keys);
    placePanel(parts.panel);
    paint();
  }

  // One canvas on the page with the two it is drawn from: the picture at its
  // own size, and enlarged by the whole factors.
  function layer(target) {
    return { target: target, source: document.createElement('canvas'), scaled: document.createElement('canvas') };
  }

  // The source pixels around `region` that a change in it can reach, within the picture.
  function grow(region, by, width, height) {
    var x = Math.max(0, region.x - by), y = Math.max(0, region.y - by);
    return { x: x, y: y, width: Math.min(width, region.x + region.width + by) - x,
             height: Math.min(height, region.y + region.height + by) - y };
  }

  // Draws `image` into the layer's canvas at that canvas's size: whole
  // factors nearest-neighbour first, then smoothly the rest of the way. With
  // `region` (the source pixels that changed since the layer last showed the
  // picture) only what those pixels reach is drawn again.
  function drawSharp(image, l, region) {
    var source = l.source, scaledCanvas = l.scaled, target = l.target;
    var w = image.width, h = image.height;
    var factors = BoomerangLayout.prescale(w, h, target.width, target.height);
    var sw = w * factors.x, sh = h * factors.y;
    var shrinking = target.width < sw || target.height < sh;
    if (source.width !== w || source.height !== h || scaledCanvas.width !== sw || scaledCanvas.height !== sh) {
      source.width = w;
      source.height = h;
      scaledCanvas.width = sw;
      scaledCanvas.height = sh;
      region = null;
    }
    // Shrinking needs the filter that averages, so that no row is dropped;
    // it reads further than its neighbours, so it always draws everything.
    if (shrinking) region = null;
    var scaled = scaledCanvas.getContext('2d');
    scaled.imageSmoothingEnabled = false;
    var context = target.getContext('2d');
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = shrinking ? 'high' : 'low';
    if (!region) {
      source.getContext('2d').putImageData(image, 0, 0);
      scaled.drawImage(source, 0, 0, sw, sh);
      context.drawImage(scaledCanvas, 0, 0, target.width, target.height);
      return;
    }
    // The smooth step mixes neighbours, so a changed pixel reaches one source
    // pixel further. The whole picture is drawn again with the same geometry
    // (so every pixel comes out as in a full drawing), clipped to the rows
    // that changed: across the full width, because the browser's scaling
    // steps along a row from the clip's left edge, and a clip that starts
    // elsewhere comes out a shade different at some sizes.
    var shown = grow(region, 1, w, h);
    var ky = target.height / h;
    source.getContext('2d').putImageData(image, 0, 0, region.x, region.y, region.width, region.height);
    scaled.drawImage(source, shown.x, shown.y, shown.width, shown.height,
                     shown.x * factors.x, shown.y * factors.y, shown.width * factors.x, shown.height * factors.y);
    var top = Math.floor(shown.y * ky);
    context.save();
    context.beginPath();
    context.rect(0, top, target.width, Math.ceil((shown.y + shown.height) * ky) - top);
    context.clip();
    context.drawImage(scaledCanvas, 0, 0, target.width, target.height);
    context.restore();
  }

  var onLayer = layer(screen);
  var offLayer = layer(screenOff);

  // The source pixels that differ between two pictures of the same size, or
  // null when they all do or the sizes differ; an empty region when none do.
  function changedRegion(before, after) {
    if (!before || before.width !== after.width || before.height !== after.height) return null;
    var a = new Uint32Array(before.data.buffer, before.data.byteOffset, before.width * before.height);
    var b = new Uint32Array(after.data.buffer, after.data.byteOffset, after.width * after.height);
    var left = after.width, right = -1, top = after.height, bottom = -1;
    for (var y = 0, i = 0; y < after.height; ++y) {
      for (var x = 0; x < after.width; ++x, ++i) {
        if (a[i] === b[i]) continue;
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        bottom = y;
      }
    }
    if (right < 0) return { x: 0, y: 0, width: 0, height: 0 };
    return { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
  }

  function paint(region) {
    if (!picture || screen.width === 0 || screen.height === 0) return;
    if (region && region.width === 0) return;
    drawSharp(picture.on, onLayer, region);
    if (picture.off) drawSharp(picture.off, offLayer, null);
    ++status.paints;
    showPhase();
  }

  function showPhase() {
    screenOff.style.visibility = picture && picture.off && !blinkOn ? 'visible' : 'hidden';
  }

  function imageData(pixels, width, height) {
    return new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), width, height);
  }

  function show(on, off, width, height, graphics) {
    var before = picture;
    picture = { width: width, height: height, on: imageData(on, width, height), off: off ? imageData(off, width, height) : null };
    ++status.presents;
    if (graphics) ++status.graphicsPresents;
    if (status.firstPictureMs < 0) status.firstPictureMs = performance.now();
    // A change shows the cursor at once, so that it never hides while the user types.
    blinkOn = true;
    restartBlink();
    paint(before && !before.off && !picture.off ? changedRegion(before.on, picture.on) : null);
  }

  // The pace of a plot's drawings: one an animation frame, at most 60 a
  // second also on faster displays, on a steady grid while they come in time.
  var kFrameMs = 1000 / 60;
  var kFrameSlackMs = 2;
  var lastFrame = -Infinity;

  function nextFrame(callback) {
    window.requestAnimationFrame(function frame(time) {
      if (time < lastFrame + kFrameMs - kFrameSlackMs) {
        window.requestAnimationFrame(frame);
        return;
      }
      lastFrame = time - lastFrame < 2 * kFrameMs ? lastFrame + kFrameMs : time;
      callback();
    });
  }

  // --- The blink ------------------------------------------------------------

  // Away from the keyboard the cursor stands still, shown, and costs nothing.
  function blinkAllowed() {
    return picture && picture.off && document.visibilityState === 'visible' && document.hasFocus();
  }

  function restartBlink() {
    if (blinkTimer) window.clearTimeout(blinkTimer);
    blinkTimer = 0;
    if (blinkAllowed()) blinkTimer = window.setTimeout(blink, kBlinkPhaseMs);
  }

  function blink() {
    blinkTimer = 0;
    if (!blinkAllowed()) return;
    blinkOn = !blinkOn;
    showPhase();
    blinkTimer = window.setTimeout(blink, kBlinkPhaseMs);
  }

  function onAttentionChange() {
    blinkOn = true;
    showPhase();
    restartBlink();
  }

  // --- The beep -------------------------------------------------------------

  // Browsers let a page make sound only after the user has done something on
  // it, so the beep is silent before the first key. The audio starts at the
  // first beep and is suspended again when it has been quiet for a while,
  // so that an idle page keeps the browser's audio service asleep.
  var kAudioIdleMs = 2000;
  var audioIdleTimer = 0;

  function audioAllowed() {
    return !navigator.userActivation || navigator.userActivation.hasBeenActive;
  }

  function openAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !audioAllowed()) return null;
    if (!audio) {
      try {
        audio = new Context();
      } catch (error) {
        return null;
      }
    }
    return audio;
  }

  // A beep asked for while one is still sounding is dropped, not queued.
  function beep() {
    ++status.beeps;
    var context = openAudio();
    if (!context || context.state === 'closed') return;
    if (context.state === 'running') {
      sound(context);
    } else {
      context.resume().then(function () { sound(context); }, function () {});
    }
  }

  function sound(context) {
    if (context.currentTime < beepEnds) return;
    var start = context.currentTime;
    var oscillator = context.createOscillator();
    var gain = context.createGain();
    oscillator.type = 'square';
    oscillator.frequency.setValueAtTime(kBeepHighHz, start);
    oscillator.frequency.setValueAtTime(kBeepLowHz, start + kBeepToneSeconds);
    gain.gain.value = kBeepGain;
    oscillator.connect(gain);
    gain.connect(context.destination);
    beepEnds = start + 2 * kBeepToneSeconds;
    oscillator.start(start);
    oscillator.stop(beepEnds);
    ++status.beepsSounded;
    if (audioIdleTimer) window.clearTimeout(audioIdleTimer);
    audioIdleTimer = window.setTimeout(function () {
      audioIdleTimer = 0;
      context.suspend().catch(function () {});
    }, kAudioIdleMs);
  }

  // --- The end of the program ----------------------------------------------

  // The last screen stays, with a line saying how to start again; the next
  // key starts the program afresh (and is not passed on to it).
  function ended(report, restart) {
    keyBuffer = [];
    keyWaiter = null;
    status.waiting = false;
    status.ended = true;
    if (report) console.info('boomerang: ' + report);
    notice.textContent = (report ? 'The program has ended (' + report + ').' : 'The program has ended.') +
                         ' Press a key to start it again.';
    notice.hidden = false;
    endWaiter = function () {
      notice.hidden = true;
      status.ended = false;
      showTouchKeys();
      restart();
    };
    showTouchKeys();
  }

  // --- The readout ----------------------------------------------------------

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
  var readoutSeen = false;
  var readoutWanted = true;

  function panelShown() {
    return readoutSeen && readoutWanted;
  }

  // A figure stays with its unit, and "7.8 m at 1.2 s" stays whole, where the line wraps.
  function unbreakable(line) {
    return String(line).replace(/(\d) (?=(m\/s|m|s)\b)/g, '$1\u00a0').replace(/(\d\u00a0m) at (?=\d)/g, '$1\u00a0at\u00a0');
  }

  function fillLines(element, lines) {
    element.textContent = '';
    (Array.isArray(lines) ? lines : []).forEach(function (line) {
      var row = document.createElement('div');
      row.textContent = unbreakable(line);
      element.appendChild(row);
    });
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

  function placePanel(rect) {
    if (!readoutSeen) {
      readout.hidden = true;
      return;
    }
    readout.hidden = false;
    readout.classList.toggle('no-room', !rect);
    readout.classList.toggle('columns-2', !!rect && rect.columns === 2);
    if (rect) {
      place(readout, rect);
    } else {
      ['left', 'top', 'width', 'height'].forEach(function (name) { readout.style.removeProperty(name); });
    }
    fitReadout();
  }

  function showReadout(detail) {
    if (!detail || !Array.isArray(detail.launch)) return;
    fillLines(readoutLaunch, detail.launch);
    var heading = typeof detail.heading === 'string' ? unbreakable(detail.heading) : '';
    if (readoutHeading.textContent !== heading) readoutHeading.textContent = heading;
    fillLines(readoutFlight, detail.flight);
    var verdict = typeof detail.verdict === 'string' ? unbreakable(detail.verdict) : '';
    var verdictCame = readoutVerdict.textContent !== verdict;
    if (verdictCame) readoutVerdict.textContent = verdict;
    readout.classList.toggle('finished', !!detail.finished);
    // The panel takes its room from the first flight on.
    if (!readoutSeen && (heading || verdict || (Array.isArray(detail.flight) && detail.flight.length > 0))) {
      readoutSeen = true;
      layout();
      return;
    }
    fitReadout(verdictCame);
  }

  function toggleReadout() {
    readoutWanted = !readoutWanted;
    readoutButton.setAttribute('aria-pressed', readoutWanted ? 'true' : 'false');
    layout();
  }

  window.addEventListener('boomerang-readout', function (e) { showReadout(e.detail); });

  // --- Touch keys -----------------------------------------------------------

  // On a touch screen (a coarse pointer, or the first touch) the page shows
  // the keys for what the program waits for now; a key typed on a keyboard
  // puts them away until the next touch.
  var shownSet = null;

  function touchContext() {
    return stopped || status.ended ? 'ended' : status.context;
  }

  function setTouch(on) {
    if (status.touch === on) return;
    status.touch = on;
    document.body.classList.toggle('touch', on);
    showTouchKeys();
    layout();
  }

  function showTouchKeys() {
    var name = status.touch ? touchContext() : null;
    if (name === shownSet) return;
    shownSet = name;
    touchKeys.textContent = '';
    if (!name) return;
    touchKeys.className = 'set-' + name;
    BoomerangKeys.touchKeySets[name].forEach(function (k) {
      var b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.setAttribute('aria-label', k.name);
      b.appendChild(document.createTextNode(k.label));
      if (k.meaning) {
        var meaning = document.createElement('span');
        meaning.textContent = k.meaning;
        meaning.setAttribute('aria-hidden', 'true');
        b.appendChild(meaning);
      }
      b.addEventListener('click', function (e) {
        e.preventDefault();
        deliver([k.key]);
      });
      touchKeys.appendChild(b);
    });
  }

  function inputContext(name) {
    status.context = name;
    showTouchKeys();
  }

  // A tap on the picture goes on from a page or a plot, as any key does.
  function onPictureTap() {
    var name = touchContext();
    if (name === 'page' || name === 'plot' || name === 'ended') deliver([[32]]);
  }

  // --- Links that carry a throw ---------------------------------------------

  // "#velocity=28.5&aim=20": the program starts with those values on the
  // menu, and the address follows the menu's values as they change, so that
  // the address (or "Copy link") always gives the throw on the menu. A new
  // address on the open page sets the menu to its values (the others to
  // their defaults), as loading it does: at once where the menu waits for a
  // choice, else when it next does; meanwhile the address stays as given.
  var menuLinkText = null;
  var linkPending = null;

  function linkValues() {
    if (linkPending !== null) return linkPending;
    var text = window.location.hash.replace(/^#/, '');
    try {
      return decodeURIComponent(text);
    } catch (error) {
      return text;
    }
  }

  function linkNotice(text) {
    linkNoticeLine.textContent = text;
    linkNoticeLine.hidden = false;
  }

  function showAddress(link) {
    if (window.location.hash === '#' + link) return;
    try {
      window.history.replaceState(window.history.state, '', '#' + link);
    } catch (error) { /* an address that cannot change keeps the old one */ }
  }

  function menuLink(link) {
    menuLinkText = link;
    if (linkPending === null) showAddress(link);
  }

  function onHashChange() {
    if (menuLinkText !== null && window.location.hash === '#' + menuLinkText) return;
    linkPending = null;
    linkPending = linkValues();
    applyLink();
  }

  // The menu's choice, the number and Enter for each value that changes, as
  // though typed; the program takes them all before the page draws again.
  function applyLink() {
    if (linkPending === null || !ready || stopped || status.ended || !keyWaiter || status.context !== 'menu' ||
        keyBuffer.length > 0 || linkKeys.length > 0) return;
    var address = Module['_web_link_keys']();
    linkPending = null;
    if (!address) {
      if (menuLinkText !== null) showAddress(menuLinkText);
      return;
    }
    linkNoticeLine.hidden = true;
    var text = UTF8ToString(address);
    for (var i = 0; i < text.length; ++i) linkKeys.push([text.charCodeAt(i)]);
    if (linkKeys.length === 0) {
      if (menuLinkText !== null) showAddress(menuLinkText);
      return;
    }
    var waiter = keyWaiter;
    keyWaiter = null;
    status.waiting = false;
    waiter();
  }

  function currentLink() {
    var base = window.location.href.replace(/#.*$/, '');
    return menuLinkText === null ? window.location.href : base + '#' + menuLinkText;
  }

  function copyLink() {
    var link = currentLink();
    var copied = function () {
      copyLinkButton.textContent = 'Link copied';
      window.setTimeout(function () { copyLinkButton.textContent = 'Copy link'; }, 1500);
    };
    var byCommand = function () {
      var field = document.createElement('textarea');
      field.value = link;
      field.setAttribute('readonly', '');
      field.style.position = 'absolute';
      field.style.left = '-1000px';
      document.body.appendChild(field);
      field.select();
      var done = false;
      try {
        done = document.execCommand('copy');
      } catch (error) { /* no clipboard at all */ }
      field.remove();
      if (done) copied();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(copied, byCommand);
    } else {
      byCommand();
    }
  }

  // --- Installing -----------------------------------------------------------

  // The web app manifest, made here because it must name the page's own
  // address; its icon is the page's, so that the single file holds both.
  function installManifest() {
    var icon = document.querySelector('link[rel="icon"]');
    var start = window.location.href.replace(/#.*$/, '');
    var manifest = {
      name: 'boomerang', short_name: 'boomerang', description: 'A boomerang flight simulator',
      id: start, start_url: start, scope: start.replace(/[^/]*$/, ''),
      display: 'standalone', background_color: '#000000', theme_color: '#000000',
      icons: icon ? [{ src: icon.href, sizes: 'any', type: 'image/svg+xml', purpose: 'any' }] : [],
    };
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'data:application/manifest+json,' + encodeURIComponent(JSON.stringify(manifest));
    document.head.appendChild(link);
  }

  // Served from a web host, the page keeps itself for use offline through
  // the service worker beside it (sw.js); from a file it needs none.
  function keepOffline() {
    if (!/^https?:$/.test(window.location.protocol) || !navigator.serviceWorker) return;
    navigator.serviceWorker.register('sw.js?page=' + encodeURIComponent(window.location.pathname))
      .catch(function () { /* a host without sw.js: the page works online */ });
  }

  // --- Buttons --------------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // The screenshot: the window's saved picture of the screen, from the
  // program's own code; black in the same size before the first picture.
  function screenshotCanvas() {
    var shot = document.createElement('canvas');
    var saved = ready ? Module['_web_display_picture'](blinkOn ? 1 : 0) : 0;
    if (saved) {
      var width = HEAPU32[saved >> 2], height = HEAPU32[(saved >> 2) + 1], rgba = HEAPU32[(saved >> 2) + 2];
      shot.width = width;
      shot.height = height;
      var pixels = HEAPU8.slice(rgba, rgba + width * height * 4);
      shot.getContext('2d').putImageData(imageData(pixels, width, height), 0, 0);
      return shot;
    }
    shot.width = BoomerangLayout.kScreenshotWidth;
    shot.height = BoomerangLayout.kScreenshotHeight;
    var context = shot.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, shot.width, shot.height);
    return shot;
  }

  // "Save GIF": the run's screens up to the end of the plot on the screen
  // (or of the next one), downloaded when that plot has been drawn.
  var gifArmed = false;
  var gifNumber = 1;

  function download(blob, name) {
    var link = document.createElement('a');
    link.download = name;
    link.href = URL.createObjectURL(blob);
    document.body.appendChild(link);
    link.click();
    link.remove();
    window.setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function gifBytes() {
    var saved = ready ? Module['_web_gif']() : 0;
    if (!saved) return null;
    var size = HEAPU32[saved >> 2], address = HEAPU32[(saved >> 2) + 1];
    return HEAPU8.slice(address, address + size);
  }

  function saveGif() {
    gifArmed = false;
    gifButton.textContent = 'Save GIF';
    var bytes = gifBytes();
    if (!bytes) return;
    ++status.gifsSaved;
    download(new Blob([bytes], { type: 'image/gif' }), 'boomerang-' + String(gifNumber++).padStart(3, '0') + '.gif');
  }

  function armGif() {
    if (status.context === 'plot' && status.waiting) {
      saveGif();
      return;
    }
    gifArmed = !gifArmed;
    gifButton.textContent = gifArmed ? 'GIF armed' : 'Save GIF';
    gifButton.title = gifArmed ? 'The GIF is saved at the end of the plot' : '';
  }

  function saveScreenshot() {
    var name = 'boomerang-' + String(screenshotNumber++).padStart(3, '0') + '.png';
    screenshotCanvas().toBlob(function (blob) {
      if (blob) download(blob, name);
    }, 'image/png');
  }

  // The buttons and the mouse pointer show while the mouse moves, and get out
  // of the picture's way while the user types or leaves the mouse alone.
  var kQuietAfterMs = 2500;
  var quietTimer = 0;

  function quiet(soon) {
    if (quietTimer) window.clearTimeout(quietTimer);
    quietTimer = 0;
    if (soon) {
      document.body.classList.remove('quiet');
      quietTimer = window.setTimeout(function () { quiet(false); }, kQuietAfterMs);
    } else {
      document.body.classList.add('quiet');
    }
  }

  // Buttons never keep the focus: keys always go to the program.
  function button(element, action) {
    element.addEventListener('mousedown', function (e) { e.preventDefault(); });
    element.addEventListener('click', function (e) {
      e.preventDefault();
      action();
      input.focus({ preventScroll: true });
    });
  }

  // --- Wiring ---------------------------------------------------------------

  document.addEventListener('keydown', onKeyDown, true);
  document.addEventListener('keydown', function () { quiet(false); });
  document.addEventListener('pointermove', function () { quiet(true); });
  input.addEventListener('beforeinput', onBeforeInput);
  input.addEventListener('input', onInput);
  input.addEventListener('compositionend', onCompositionEnd);
  // A touch brings the buttons back, and never the soft keyboard: the
  // page's own keys stand in for it.
  document.addEventListener('pointerdown', function (e) {
    var touch = e.pointerType === 'touch' || e.pointerType === 'pen';
    if (touch) setTouch(true);
    if (touch || status.touch) quiet(true);
    if (e.target.closest && e.target.closest('button, #readout')) return;
    e.preventDefault();
    if (status.touch) {
      if (e.target === screen || e.target === screenOff) onPictureTap();
    } else {
      input.focus({ preventScroll: true });
    }
  });
  window.addEventListener('resize', layout);
  window.addEventListener('focus', onAttentionChange);
  window.addEventListener('blur', onAttentionChange);
  document.addEventListener('visibilitychange', onAttentionChange);
  document.addEventListener('fullscreenchange', function () {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    layout();
  });
  button(fullscreenButton, toggleFullscreen);
  button(screenshotButton, saveScreenshot);
  button(copyLinkButton, copyLink);
  button(gifButton, armGif);
  button(readoutButton, toggleReadout);
  window.addEventListener('hashchange', onHashChange);
  installManifest();
  keepOffline();
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) setTouch(true);
  layout();
  if (!status.touch) input.focus({ preventScroll: true });
  quiet(true);

  // For scripts and tests: the program's own picture, before any scaling.
  function base64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  window.boomerang = {
    // The last picture the program showed, in blink phase 'on' (the
    // default) or 'off' (null when nothing blinks): RGBA, base64.
    sourcePicture: function (phase) {
      var shown = picture && (phase === 'off' ? picture.off : picture.on);
      if (!shown) return null;
      return { width: picture.width, height: picture.height, rgba: base64(shown.data) };
    },
    status: function () {
      return Object.assign({}, status, { blinkOn: blinkOn, keysBuffered: keyBuffer.length + linkKeys.length,
                                         audio: audio ? audio.state : 'none' });
    },
    link: currentLink,
    // The GIF the "Save GIF" button would save now, base64; null before any picture.
    gif: function () {
      var bytes = gifBytes();
      return bytes ? base64(bytes) : null;
    },
    keysFromText: function (text) { return BoomerangKeys.keysFromText(text, cp437); },
    screenshot: function () {
      var shot = screenshotCanvas();
      return { width: shot.width, height: shot.height, png: shot.toDataURL('image/png') };
    },
  };

  return {
    takeKey: takeKey,
    whenKey: whenKey,
    show: show,
    nextFrame: nextFrame,
    beep: beep,
    ended: ended,
    inputContext: inputContext,
    linkValues: linkValues,
    linkNotice: linkNotice,
    menuLink: menuLink,
  };
})();
