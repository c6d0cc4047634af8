// The browser's keyboard events as the PC's key strings: the same table as
// the window front-end's (src/host/window/KeyMapping.cpp), over the
// browser's key codes, which name the keys as SDL's scancodes do. A key
// string is an array of bytes: one character code, or 0 and a scan code.
// Characters come from text input, so that every layout and input method
// works; a key down yields a key string only for keys that type no
// character. Loaded by the page and, for the tests, by node.
var BoomerangKeys = (function () {
  'use strict';

  var character = function (code) { return [code]; };
  var scanCode = function (code) { return [0, code]; };
  var keys = function (key) { return { kind: 'keys', keys: [key] }; };
  var none = function () { return { kind: 'none', keys: [] }; };

  // The PC scan code of a cursor or editing key, with and without Ctrl; 0
  // where the PC has no such combination (Ctrl then gives the plain key).
  // The keypad's key counts only with Num Lock off.
  var cursorKeys = [
    { code: 'Home', keypad: 'Numpad7', plain: 71, withCtrl: 119 },
    { code: 'ArrowUp', keypad: 'Numpad8', plain: 72, withCtrl: 0 },
    { code: 'PageUp', keypad: 'Numpad9', plain: 73, withCtrl: 132 },
    { code: 'ArrowLeft', keypad: 'Numpad4', plain: 75, withCtrl: 115 },
    { code: 'ArrowRight', keypad: 'Numpad6', plain: 77, withCtrl: 116 },
    { code: 'End', keypad: 'Numpad1', plain: 79, withCtrl: 117 },
    { code: 'ArrowDown', keypad: 'Numpad2', plain: 80, withCtrl: 0 },
    { code: 'PageDown', keypad: 'Numpad3', plain: 81, withCtrl: 118 },
    { code: 'Insert', keypad: 'Numpad0', plain: 82, withCtrl: 0 },
    { code: 'Delete', keypad: 'NumpadDecimal', plain: 83, withCtrl: 0 },
  ];

  function functionKeyNumber(code) {
    var match = /^F([0-9]{1,2})$/.exec(code);
    if (!match) return 0;
    var number = Number(match[1]);
    return number >= 1 && number <= 12 ? number : 0;
  }

  // F1-F10 give 59-68, with Shift 84-93, with Ctrl 94-103, with Alt 104-113;
  // F11 and F12 the enhanced keyboard's 133 and 134 (135-140 with a modifier).
  function functionKeyScanCode(number, e) {
    if (number <= 10) {
      var base = e.altKey ? 104 : e.ctrlKey ? 94 : e.shiftKey ? 84 : 59;
      return base + number - 1;
    }
    var high = e.altKey ? 139 : e.ctrlKey ? 137 : e.shiftKey ? 135 : 133;
    return high + number - 11;
  }

  // The letter of a key for Ctrl combinations: the layout's letter where it
  // is a Latin one, else the letter printed at that place on a US keyboard.
  function letterOf(e) {
    if (typeof e.key === 'string' && /^[a-zA-Z]$/.test(e.key)) return e.key.toLowerCase().charCodeAt(0) - 97;
    var match = /^Key([A-Z])$/.exec(e.code || '');
    return match ? match[1].charCodeAt(0) - 65 : -1;
  }

  // What one key-down event means: { kind: 'none' | 'keys' | 'screenshot' |
  // 'fullscreen' | 'readout' | 'study', keys }; 'readout' (Ctrl+F6, as in the
  // window) shows or hides the page's readout; 'study' (Ctrl+F7, the window's
  // 3D view key) is never a key of the program's. `e` has the fields of a KeyboardEvent
  // (code, key, ctrlKey, altKey, shiftKey, repeat) and numLock, the Num Lock
  // state.
  function translateKeyDown(e) {
    var ctrl = !!e.ctrlKey, alt = !!e.altKey, code = e.code || '';
    if (code === 'PrintScreen' || (code === 'F5' && ctrl && !alt)) {
      return e.repeat ? none() : { kind: 'screenshot', keys: [] };
    }
    if (code === 'F6' && ctrl && !alt) {
      return e.repeat ? none() : { kind: 'readout', keys: [] };
    }
    if (code === 'F7' && ctrl && !alt) {
      return e.repeat ? none() : { kind: 'study', keys: [] };
    }
    if ((code === 'Enter' || code === 'NumpadEnter') && alt) {
      return e.repeat ? none() : { kind: 'fullscreen', keys: [] };
    }
    switch (code) {
      case 'Enter':
      case 'NumpadEnter': return keys(character(ctrl ? 10 : 13));
      case 'Escape': return keys(character(27));
      case 'Backspace': return keys(character(ctrl ? 127 : 8));
      case 'Tab': return keys(e.shiftKey ? scanCode(15) : character(9));
      case 'Pause': return ctrl ? keys(character(3)) : none();
      default: break;
    }
    for (var i = 0; i < cursorKeys.length; ++i) {
      var k = cursorKeys[i];
      if (code === k.code || (code === k.keypad && !e.numLock)) {
        return keys(scanCode(ctrl && k.withCtrl !== 0 ? k.withCtrl : k.plain));
      }
    }
    var number = functionKeyNumber(code);
    if (number !== 0) return keys(scanCode(functionKeyScanCode(number, e)));
    // Ctrl with a letter types a control code; with Alt too it is AltGr on
    // some layouts, whose character arrives as text.
    if (ctrl && !alt) {
      var letter = letterOf(e);
      if (letter >= 0) return keys(character(letter + 1));
    }
    return none();
  }

  // One key string per character of typed text that has a code page 437
  // code; `toCp437` gives the code of a code point, or -1.
  function keysFromText(text, toCp437) {
    var result = [];
    for (var c of String(text)) {
      var code = toCp437(c.codePointAt(0));
      if (code >= 0) result.push(character(code));
    }
    return result;
  }

  // The on-screen keys for each thing the program can wait for: each has
  // the key's name in key scripts (its accessible name), what it shows, and
  // the key string it sends, the same as the keyboard's key.
  var named = {
    Enter: character(13), Esc: character(27), Backspace: character(8),
    Left: scanCode(75), Right: scanCode(77), End: scanCode(79), Ins: scanCode(82), Del: scanCode(83),
  };
  function touchKey(name, label, meaning) {
    var key = named[name] || character(name.charCodeAt(0));
    return { name: name, label: label || name, meaning: meaning || '', key: key };
  }
  // Any key goes on from a page or a plot: the space bar's.
  var continueKey = { name: 'Continue', label: 'Continue', meaning: '', key: character(32) };
  var touchKeySets = {
    page: [continueKey],
    plot: [continueKey],
    ended: [continueKey],
    menu: [touchKey('1', '', 'Velocity'), touchKey('2', '', 'Aim'), touchKey('3', '', 'Tilt'),
           touchKey('4', '', 'Lay down'), touchKey('5', '', 'View angle'), touchKey('6', '', '3D plot'),
           touchKey('7', '', '4-view plot'), touchKey('9', '', 'Exit')],
    entry: [touchKey('7'), touchKey('8'), touchKey('9'), touchKey('.'), touchKey('Backspace', '\u232b'),
            touchKey('Del'), touchKey('Esc'),
            touchKey('4'), touchKey('5'), touchKey('6'), touchKey('-'), touchKey('Left', '\u2190'),
            touchKey('Right', '\u2192'), touchKey('Ins'),
            touchKey('1'), touchKey('2'), touchKey('3'), touchKey('0'), touchKey('E'), touchKey('End'),
            touchKey('Enter')],
  };

  return { translateKeyDown: translateKeyDown, keysFromText: keysFromText, touchKeySets: touchKeySets };
})();

if (typeof module !== 'undefined' && module.exports) module.exports = BoomerangKeys;
