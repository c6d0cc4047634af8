// The emulated machine's constants as the program's own code has them
// (console/Machine.h, through web_machine): the keyboard buffer's size, the
// pace of a plot's drawings, the blink and the beep's tones. They are read
// once the code is ready, before any key or picture reaches the page's side.
var BoomerangMachine = (function () {
  'use strict';

  var constants = null;

  function read() {
    var at = Module['_web_machine']() >> 2;
    constants = {
      keyBufferSize: HEAPU32[at],
      framesPerSecond: HEAPU32[at + 1],
      blinkPhaseMs: HEAPU32[at + 2] / 1000,
      beepHighHz: HEAPU32[at + 3],
      beepLowHz: HEAPU32[at + 4],
      beepToneSeconds: HEAPU32[at + 5] / 1e6,
    };
  }

  return {
    read: read,
    // Whether the program's code is ready, and so the constants known.
    ready: function () { return constants !== null; },
    constants: function () { return constants; },
  };
})();
