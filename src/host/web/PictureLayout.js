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
  // the toolbar's strip, the on-screen keys and the readout panel (null
  // where they are not shown). The toolbar always has a strip of its own,
  // so that it never lies over the picture, the keys or the readout, and
  // the panel holds the readout whole where it can: the picture gives up
  // the room they need and stays the largest 4:3 picture the rest allows.
  // Without keys the panel takes a column beside the picture (with the
  // toolbar at its top) or a bar below it (with the toolbar above the
  // picture), whichever leaves the larger picture. With keys, upright: the
  // toolbar, the picture across the full width, the panel, the keys; on its
  // side: the picture on the left, the toolbar, the panel and the keys on
  // the right. `insets` (the display's safe area) are kept clear.
  var kKeysMinHeight = 200;
  var kSideMinWidth = 280;
  var kPanelMinHeight = 64;
  // The least that the picture leaves the panel with keys upright: the
  // verdict on two lines and two more.
  var kPanelLeast = 96;

  // The readout: lines of 20 px, about 30 characters to a line in a
  // column; 8 px above and below. One column holds the launch values
  // (5 lines), the throw's heading (2 lines), its figures (4) and the
  // verdict (2 where it names a fault); two columns side by side hold the
  // launch values beside the rest.
  var kLineHeight = 20;
  var kPanelPadding = 8;
  var kPanelColumnWidth = 270;
  var kPanelSideWidth = 280;
  var kPanelRows = [13, 8];

  // The toolbar: buttons of 82 x 28 px, 6 px apart and from the strip's edges.
  var kButtonWidth = 82;
  var kButtonHeight = 28;
  var kButtonGap = 6;

  function rect(x, y, width, height) {
    return { x: x, y: y, width: Math.max(0, width), height: Math.max(0, height) };
  }

  var kPanelSidePadding = 12;

  function panelColumns(width) {
    return width - 2 * kPanelSidePadding >= 2 * kPanelColumnWidth ? 2 : 1;
  }

  function panelWidth(columns) {
    return columns * kPanelColumnWidth + 2 * kPanelSidePadding;
  }

  function panelHeight(width) {
    return kPanelRows[panelColumns(width) - 1] * kLineHeight + 2 * kPanelPadding;
  }

  // The height of a strip `width` wide that holds `buttons` buttons.
  function toolbarHeight(width, buttons) {
    var perRow = Math.max(1, Math.floor((width - 2 * kButtonGap + kButtonGap) / (kButtonWidth + kButtonGap)));
    var rows = Math.ceil(buttons / perRow);
    return rows * kButtonHeight + (rows + 1) * kButtonGap;
  }

  // The narrowest strip that holds the buttons one under the other.
  var kToolbarColumnWidth = kButtonWidth + 2 * kButtonGap;

  function pageLayout(width, height, options) {
    var insets = options.insets || { top: 0, right: 0, bottom: 0, left: 0 };
    var buttons = options.buttons || 4;
    var w = Math.max(0, width - insets.left - insets.right), h = Math.max(0, height - insets.top - insets.bottom);
    var parts = options.keys ? withKeys(w, h, options.panel, buttons) : withoutKeys(w, h, options.panel, buttons);
    ['picture', 'keys', 'panel', 'toolbar'].forEach(function (name) {
      if (parts[name]) {
        parts[name].x += insets.left;
        parts[name].y += insets.top;
      }
    });
    if (parts.panel) parts.panel.columns = panelColumns(parts.panel.width);
    return parts;
  }

  function pictureHeight(area) {
    return pictureRect(area.width, area.height).height;
  }

  function withoutKeys(w, h, panel, buttons) {
    // Beside: a column as wide as the panel (or the toolbar) needs, or all
    // that the tallest picture leaves.
    var side = Math.min(w, Math.max(panel ? kPanelSideWidth : kToolbarColumnWidth, w - Math.ceil(h * 4 / 3)));
    var sideBar = toolbarHeight(side, buttons);
    var beside = {
      picture: rect(0, 0, w - side, h),
      toolbar: rect(w - side, 0, side, sideBar),
      panel: panel ? rect(w - side, sideBar, side, h - sideBar) : null,
      keys: null,
    };
    // Below: the panel under the picture, with the toolbar at its right
    // where the bar is wide enough for both (the buttons in one row, or in
    // two where the panel's height holds them), else above the picture.
    var bar = panel ? panelHeight(w) : 0;
    var perRow = buttons;
    var rowWidth = function (n) { return n * (kButtonWidth + kButtonGap) + kButtonGap; };
    while (perRow > Math.ceil(buttons / 2) && w - rowWidth(perRow) < panelWidth(panelColumns(w)) &&
           toolbarHeight(rowWidth(perRow - 1), buttons) <= bar) --perRow;
    rowWidth = rowWidth(perRow);
    var below;
    if (panel && w - rowWidth >= panelWidth(panelColumns(w))) {
      var barHeight = Math.max(bar, toolbarHeight(rowWidth, buttons));
      below = {
        picture: rect(0, 0, w, h - barHeight),
        toolbar: rect(w - rowWidth, h - barHeight, rowWidth, barHeight),
        panel: rect(0, h - barHeight, w - rowWidth, barHeight),
        keys: null,
      };
    } else {
      var topBar = toolbarHeight(w, buttons);
      below = {
        picture: rect(0, topBar, w, h - topBar - bar),
        toolbar: rect(0, 0, w, topBar),
        panel: panel ? rect(0, h - bar, w, bar) : null,
        keys: null,
      };
    }
    // Where the panel cannot have its height beside the picture, it goes below.
    var besideFits = !panel || beside.panel.height >= kPanelMinHeight;
    return besideFits && pictureHeight(beside.picture) >= pictureHeight(below.picture) ? beside : below;
  }

  function withKeys(w, h, panel, buttons) {
    if (h >= w) {
      var bar = toolbarHeight(w, buttons);
      // The picture gives up what the panel needs at the least.
      var shown = Math.max(0, Math.min(Math.floor(w * 3 / 4), h - bar - kKeysMinHeight - (panel ? kPanelLeast : 0)));
      var rest = h - bar - shown;
      var panelRoom = panel ? Math.min(panelHeight(w), rest - kKeysMinHeight) : 0;
      if (panelRoom < kPanelMinHeight) panelRoom = 0;
      return {
        toolbar: rect(0, 0, w, bar),
        picture: rect(0, bar, w, shown),
        panel: panelRoom ? rect(0, bar + shown, w, panelRoom) : null,
        keys: rect(0, bar + shown + panelRoom, w, rest - panelRoom),
      };
    }
    var side = Math.min(w, Math.max(kSideMinWidth, w - Math.ceil(h * 4 / 3)));
    var sideBar = toolbarHeight(side, buttons);
    var sidePanel = panel ? Math.min(panelHeight(side), h - sideBar - kKeysMinHeight) : 0;
    if (sidePanel < kPanelMinHeight) sidePanel = 0;
    return {
      picture: rect(0, 0, w - side, h),
      toolbar: rect(w - side, 0, side, sideBar),
      panel: sidePanel ? rect(w - side, sideBar, side, sidePanel) : null,
      keys: rect(w - side, sideBar + sidePanel, side, h - sideBar - sidePanel),
    };
  }

  return {
    pageLayout: pageLayout,
    kScreenshotWidth: kScreenshotWidth,
    kScreenshotHeight: kScreenshotHeight,
    pictureRect: pictureRect,
    kLineHeight: kLineHeight,
    prescale: prescale,
  };
})();

if (typeof module !== 'undefined' && module.exports) module.exports = BoomerangLayout;
