// Where the picture goes on the page and how it is scaled, the same rule as
// the window front-end's: every screen kind fills one 4:3 picture, the
// largest that fits, centred on black; the source is first enlarged by whole
// factors with nearest-neighbour, then scaled smoothly to the final size, so
// that every source pixel comes out the same size to within one blended
// edge and no row or column is lost when the picture is small.
// Loaded by the page and, for the tests, by node.
var BoomerangLayout = (function () {
  'use strict';

  // Screenshots: the window's saved shape, 200 rows times 6 and 320 columns
  // times 5 (or 640 times 2.5), scaled by the same rule.
  var kScreenshotWidth = 1600;
  var kScreenshotHeight = 1200;

  // The 4:3 picture inside an area of the given size, in whole pixels.
  function pictureRect(width, height) {
    if (!(width > 0) || !(height > 0)) return { x: 0, y: 0, width: 0, height: 0 };
    var h = Math.min(height, Math.floor(width * 3 / 4));
    var w = Math.min(width, Math.floor((h * 4 + 1) / 3));
    return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), width: w, height: h };
  }

  // The whole factors of the nearest-neighbour step, at least 1 each way.
  function prescale(sourceWidth, sourceHeight, width, height) {
    return {
      x: Math.max(1, Math.floor(width / sourceWidth)),
      y: Math.max(1, Math.floor(height / sourceHeight)),
    };
  }

  return {
    kScreenshotWidth: kScreenshotWidth,
    kScreenshotHeight: kScreenshotHeight,
    pictureRect: pictureRect,
    prescale: prescale,
  };
})();

if (typeof module !== 'undefined' && module.exports) module.exports = BoomerangLayout;
