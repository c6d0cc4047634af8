// The page's input: the machine's keyboard buffer, the program's waits for a
// key, the keyboard's events and text, and the keys on a touch screen for
// what the program waits for. The rest of the page hears of a wait, of typed
// keys and of the keys that act on the page itself through `handle`.
var BoomerangInput = (function () {
  'use strict';

  var field = document.getElementById('keyboard');
  var touchKeys = document.getElementById('touch-keys');

  // The keys typed and not yet taken, at most the machine's buffer size.
  var keyBuffer = [];
  // The keys that set the menu to a new address's values go before any other.
  var linkKeys = [];
  // Text and keys that came before the program's code was ready, in order.
  var early = [];
  var keyWaiter = null;   // the program's wait for a key
  var endWaiter = null;   // after the program's end: what the next key starts
  var stopped = false;    // the program's code failed: the next key loads the page
  var held = false;       // while the study view is open the program gets no key
  var ended = false;
  var context = 'page';   // what the program waits for: page, menu, entry or plot
  var touch = false;      // the page shows its own keys
  var shownSet = null;    // the set of keys on show
  var handlers = {
    wait: function () {},        // the program waits for a key, in its context
    typed: function () {},       // keys were typed
    screenshot: function () {},
    fullscreen: function () {},
    readout: function () {},
    touch: function () {},       // the touch keys came or went
  };

  function handle(given) {
    Object.keys(given).forEach(function (name) { handlers[name] = given[name]; });
  }

  // --- The keyboard buffer --------------------------------------------------

  function takeKey() {
    if (linkKeys.length > 0) return linkKeys.shift();
    return keyBuffer.length > 0 ? keyBuffer.shift() : null;
  }

  function whenKey(callback) {
    keyWaiter = callback;
    handlers.wait(context);
  }

  function wake() {
    if (held || !keyWaiter || (keyBuffer.length === 0 && linkKeys.length === 0)) return;
    var waiter = keyWaiter;
    keyWaiter = null;
    waiter();
  }

  // Keys that come at once (a paste, text an input method commits, one
  // event's keys) all reach the buffer before the program takes any, as
  // keys typed ahead on the machine do: those beyond the buffer's size are
  // dropped without a sound. After the program's end the first key starts
  // it again and is not passed on; once its code has failed, a key loads
  // the page afresh.
  function deliver(keys) {
    if (keys.length === 0 || held) return;
    if (!BoomerangMachine.ready()) {
      early.push({ keys: keys });
      return;
    }
    handlers.typed();
    var size = BoomerangMachine.constants().keyBufferSize;
    for (var i = 0; i < keys.length; ++i) {
      if (stopped) {
        window.location.reload();
        return;
      }
      if (endWaiter) {
        var restart = endWaiter;
        endWaiter = null;
        restart();
        continue;
      }
      if (keyBuffer.length < size) keyBuffer.push(keys[i]);
    }
    wake();
  }

  function cp437(codePoint) {
    return Module['_web_cp437_from_unicode'](codePoint);
  }

  function typeText(text) {
    if (!text) return;
    if (!BoomerangMachine.ready()) {
      early.push({ text: text });
      return;
    }
    deliver(BoomerangKeys.keysFromText(text, cp437));
  }

  // The program's code is ready: what was typed before it waits for the program.
  function start() {
    var came = early;
    early = [];
    came.forEach(function (item) {
      if (item.text) typeText(item.text);
      else deliver(item.keys);
    });
  }

  // Whether the program waits at the menu with nothing typed ahead: keys
  // given to typeFirst then reach it as the only ones.
  function idleAtMenu() {
    return BoomerangMachine.ready() && !stopped && !ended && keyWaiter !== null && context === 'menu' &&
           keyBuffer.length === 0 && linkKeys.length === 0;
  }

  // Keys that go before any other: all of them, whatever the buffer's size.
  function typeFirst(keys) {
    if (keys.length === 0) return;
    Array.prototype.push.apply(linkKeys, keys);
    wake();
  }

  // The program's code failed: nothing will take keys any more.
  function stop() {
    stopped = true;
    keyBuffer = [];
    keyWaiter = null;
    endWaiter = null;
    showTouchKeys();
  }

  // The program has ended: the next key calls `restart` and is not passed on.
  function awaitRestart(restart) {
    keyBuffer = [];
    keyWaiter = null;
    ended = true;
    endWaiter = function () {
      ended = false;
      showTouchKeys();
      restart();
    };
    showTouchKeys();
  }

  // While held, keys typed are dropped and the keys of a new address wait.
  function hold(on) {
    held = on;
    if (!on) wake();
  }

  // --- The keyboard ---------------------------------------------------------

  function focus() {
    field.focus({ preventScroll: true });
  }

  function onKeyDown(e) {
    if (e.isComposing || e.keyCode === 229) return;
    if (e.isTrusted && touch) setTouch(false);  // a keyboard is in use
    if (document.activeElement !== field) focus();
    var action = BoomerangKeys.translateKeyDown({
      code: e.code, key: e.key, ctrlKey: e.ctrlKey, altKey: e.altKey, shiftKey: e.shiftKey, repeat: e.repeat,
      numLock: e.getModifierState ? e.getModifierState('NumLock') : false,
    });
    if (action.kind === 'none') return;  // a character comes as text input
    e.preventDefault();
    if (action.kind === 'screenshot') handlers.screenshot();
    else if (action.kind === 'fullscreen') handlers.fullscreen();
    else if (action.kind === 'readout') handlers.readout();
    else if (action.kind === 'study') handlers.study();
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
    var text = field.value;
    field.value = '';
    typeText(text);
  }

  function onCompositionEnd() {
    var text = field.value;
    field.value = '';
    typeText(text);
  }

  function listen() {
    document.addEventListener('keydown', onKeyDown, true);
    field.addEventListener('beforeinput', onBeforeInput);
    field.addEventListener('input', onInput);
    field.addEventListener('compositionend', onCompositionEnd);
  }

  // --- Touch keys -----------------------------------------------------------

  // On a touch screen (a coarse pointer, or the first touch) the page shows
  // the keys for what the program waits for now; a key typed on a keyboard
  // puts them away until the next touch.
  function touchContext() {
    return stopped || ended ? 'ended' : context;
  }

  function setTouch(on) {
    if (touch === on) return;
    touch = on;
    document.body.classList.toggle('touch', on);
    showTouchKeys();
    handlers.touch();
  }

  function showTouchKeys() {
    var name = touch ? touchContext() : null;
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
    context = name;
    showTouchKeys();
  }

  // A tap on the picture goes on from a page or a plot, as any key does.
  function onPictureTap() {
    var name = touchContext();
    if (name === 'page' || name === 'plot' || name === 'ended') deliver([[32]]);
  }

  return {
    handle: handle,
    listen: listen,
    start: start,
    takeKey: takeKey,
    whenKey: whenKey,
    idleAtMenu: idleAtMenu,
    typeFirst: typeFirst,
    hold: hold,
    stop: stop,
    awaitRestart: awaitRestart,
    focus: focus,
    setTouch: setTouch,
    inputContext: inputContext,
    onPictureTap: onPictureTap,
    keysFromText: function (text) { return BoomerangKeys.keysFromText(text, cp437); },
    context: function () { return context; },
    touch: function () { return touch; },
    waiting: function () { return keyWaiter !== null; },
    stopped: function () { return stopped; },
    ended: function () { return ended; },
    keysBuffered: function () { return keyBuffer.length + linkKeys.length; },
  };
})();
