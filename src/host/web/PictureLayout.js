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

  // The page's parts, in CSS pixels: the area the picture is fitted into,
  // the on-screen keys and the readout panel (null where they are not
  // shown). Without keys the picture has the whole page and the panel takes
  // a bar beside it (or below it) where there is room. With keys, upright:
  // the picture across the full width at the top, the keys at the bottom and
  // the panel between when it fits; on its side: the picture on the left,
  // the panel over the keys on the right. `insets` (the display's safe area)
  // are kept clear.
  var kKeysMinHeight = 200;
  var kSideMinWidth = 280;
  var kPanelMinHeight = 64;
  var kPanelMaxHeight = 180;
  var kPanelMinWidth = 150;

  function rect(x, y, width, height) {
    return { x: x, y: y, width: Math.max(0, width), height: Math.max(0, height) };
  }

  function pageLayout(width, height, options) {
    var insets = options.insets || { top: 0, right: 0, bottom: 0, left: 0 };
    var w = Math.max(0, width - insets.left - insets.right), h = Math.max(0, height - insets.top - insets.bottom);
    var parts = options.keys ? withKeys(w, h, options.panel) : withoutKeys(w, h, options.panel);
    ['picture', 'keys', 'panel'].forEach(function (name) {
      if (parts[name]) {
        parts[name].x += insets.left;
        parts[name].y += insets.top;
      }
    });
    return parts;
  }

  function withoutKeys(w, h, panel) {
    var picture = pictureRect(w, h);
    var parts = { picture: rect(0, 0, w, h), keys: null, panel: null };
    if (!panel) return parts;
    var right = picture.x + picture.width, bottom = picture.y + picture.height;
    if (w - right >= kPanelMinWidth) parts.panel = rect(right, 0, w - right, h);
    else if (h - bottom >= kPanelMinHeight) parts.panel = rect(0, bottom, w, h - bottom);
    return parts;
  }

  function withKeys(w, h, panel) {
    if (h >= w) {
      var pictureHeight = Math.max(0, Math.min(Math.floor(w * 3 / 4), h - kKeysMinHeight));
      var rest = h - pictureHeight;
      var panelHeight = panel ? Math.min(kPanelMaxHeight, rest - kKeysMinHeight) : 0;
      if (panelHeight < kPanelMinHeight) panelHeight = 0;
      return {
        picture: rect(0, 0, w, pictureHeight),
        panel: panelHeight ? rect(0, pictureHeight, w, panelHeight) : null,
        keys: rect(0, pictureHeight + panelHeight, w, rest - panelHeight),
      };
    }
    var side = Math.min(w, Math.max(kSideMinWidth, w - Math.floor(h * 4 / 3)));
    var sidePanel = panel ? Math.min(kPanelMaxHeight, h - kKeysMinHeight) : 0;
    if (sidePanel < kPanelMinHeight) sidePanel = 0;
    return {
      picture: rect(0, 0, w - side, h),
      panel: sidePanel ? rect(w - side, 0, side, sidePanel) : null,
      keys: rect(w - side, sidePanel, side, h - sidePanel),
    };
  }

  return {
    pageLayout: pageLayout,
    kScreenshotWidth: kScreenshotWidth,
    kScreenshotHeight: kScreenshotHeight,
    pictureRect: pictureRect,
    prescale: prescale,
  };
})();

if (typeof module !== 'undefined' && module.exports) module.exports = BoomerangLayout;
