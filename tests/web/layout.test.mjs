// The page's picture rule: the largest 4:3 picture, centred, and the whole
// factors of its nearest-neighbour step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { pictureRect, prescale } = require('../../src/host/web/PictureLayout.js');

test('the picture is the largest 4:3 rectangle that fits, centred on black', () => {
  const cases = [
    // page size, picture
    [[1067, 800], { x: 0, y: 0, width: 1067, height: 800 }],
    [[1280, 720], { x: 160, y: 0, width: 960, height: 720 }],
    [[1920, 1080], { x: 240, y: 0, width: 1440, height: 1080 }],
    [[700, 300], { x: 150, y: 0, width: 400, height: 300 }],
    [[800, 1000], { x: 0, y: 200, width: 800, height: 600 }],
    [[0, 500], { x: 0, y: 0, width: 0, height: 0 }],
  ];
  for (const [[w, h], expected] of cases) assert.deepEqual(pictureRect(w, h), expected, `${w} x ${h}`);
});

test('the nearest-neighbour step enlarges by whole factors and never shrinks', () => {
  assert.deepEqual(prescale(320, 200, 1440, 1080), { x: 4, y: 5 });
  assert.deepEqual(prescale(640, 200, 1440, 1080), { x: 2, y: 5 });
  assert.deepEqual(prescale(640, 200, 400, 300), { x: 1, y: 1 });
});

test('the picture, the toolbar, the keys and the readout share the page', () => {
  const { pageLayout } = require('../../src/host/web/PictureLayout.js');
  const r = (x, y, width, height) => ({ x, y, width, height });
  const p = (x, y, width, height, columns) => ({ x, y, width, height, columns });
  const cases = [
    // page, options, picture area, toolbar, keys, panel
    // 16:10: the picture gives up a column for the panel, the toolbar at its top
    [[1280, 800], { panel: true, buttons: 5 }, r(0, 0, 1000, 800), r(1000, 0, 280, 74), null, p(1000, 74, 280, 726, 1)],
    // without the panel the picture has the full height, the toolbar the rest
    [[1280, 800], { panel: false, buttons: 5 }, r(0, 0, 1067, 800), r(1067, 0, 213, 108), null, null],
    // 4:3: a bar below in two columns, the toolbar at its right
    [[1067, 800], { panel: true, buttons: 5 }, r(0, 0, 1067, 624), r(621, 624, 446, 176), null, p(0, 624, 621, 176, 2)],
    // and in two rows where one row would leave the bar too narrow
    [[1067, 800], { panel: true, buttons: 6 }, r(0, 0, 1067, 624), r(621, 624, 446, 176), null, p(0, 624, 621, 176, 2)],
    // more buttons than one row beside the bar holds: two rows, the bar keeps its width
    [[1067, 800], { panel: true, buttons: 7 }, r(0, 0, 1067, 624), r(621, 624, 446, 176), null, p(0, 624, 621, 176, 2)],
    // 4:3 without the panel: a strip above the picture
    [[1067, 800], { panel: false, buttons: 5 }, r(0, 40, 1067, 760), r(0, 0, 1067, 40), null, null],
    [[800, 1000], { panel: true, buttons: 5 }, r(0, 40, 800, 784), r(0, 0, 800, 40), null, p(0, 824, 800, 176, 2)],
    // upright: the toolbar, the picture across the full width, the panel, the keys
    [[390, 844], { keys: true, panel: true }, r(0, 40, 390, 292), r(0, 0, 390, 40), r(0, 608, 390, 236),
     p(0, 332, 390, 276, 1)],
    [[390, 844], { keys: true }, r(0, 40, 390, 292), r(0, 0, 390, 40), r(0, 332, 390, 512), null],
    // short: the keys keep their room and the picture gives up the panel's least
    [[390, 480], { keys: true, panel: true }, r(0, 40, 390, 144), r(0, 0, 390, 40), r(0, 280, 390, 200),
     p(0, 184, 390, 96, 1)],
    // on its side: the picture on the left; the toolbar, the panel and the keys on the right
    [[844, 390], { keys: true, panel: true }, r(0, 0, 520, 390), r(520, 0, 324, 74), r(520, 190, 324, 200),
     p(520, 74, 324, 116, 1)],
    // safe-area insets stay clear
    [[390, 844], { keys: true, insets: { top: 47, right: 0, bottom: 34, left: 0 } },
     r(0, 87, 390, 292), r(0, 47, 390, 40), r(0, 379, 390, 431), null],
  ];
  for (const [[w, h], options, picture, toolbar, keys, panel] of cases) {
    assert.deepEqual(pageLayout(w, h, options), { picture, toolbar, keys, panel }, `${w} x ${h} ${JSON.stringify(options)}`);
  }
});

test('on every page from 360 x 640 to 2560 x 1440 the parts never overlap and the readout has room', () => {
  const { pageLayout, pictureRect } = require('../../src/host/web/PictureLayout.js');
  const meets = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  const sizes = [];
  for (let w = 360; w <= 2560; w += 40) for (let h = 360; h <= 1440; h += 40) sizes.push([w, h]);
  sizes.push([1280, 800], [1440, 900], [1680, 1050], [390, 844], [844, 390], [375, 667], [667, 375], [360, 640], [640, 360]);
  for (const [w, h] of sizes) {
    if (Math.min(w, h) < 360 || Math.max(w, h) < 640) continue;
    for (const keys of [false, true]) {
      const name = `${w} x ${h}${keys ? ' with keys' : ''}`;
      const parts = pageLayout(w, h, { keys, panel: true, buttons: keys ? 4 : 5 });
      const area = parts.picture, shown = pictureRect(area.width, area.height);
      const picture = { x: area.x + shown.x, y: area.y + shown.y, width: shown.width, height: shown.height };
      assert.ok(parts.panel && parts.panel.height >= 64 && parts.panel.width >= 280, `${name}: a panel ${JSON.stringify(parts.panel)}`);
      assert.ok(picture.height >= 0.6 * Math.min(h, w * 3 / 4) - 200, `${name}: a picture of ${picture.height}`);
      const named = { picture, toolbar: parts.toolbar, panel: parts.panel, keys: parts.keys };
      const present = Object.entries(named).filter(([, b]) => b);
      for (const [n, b] of present) {
        assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= w && b.y + b.height <= h, `${name}: the ${n} leaves the page`);
      }
      for (let i = 0; i < present.length; ++i) {
        for (let j = i + 1; j < present.length; ++j) {
          assert.ok(!meets(present[i][1], present[j][1]), `${name}: the ${present[i][0]} meets the ${present[j][0]}`);
        }
      }
    }
  }
});
