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

test('the picture, the keys and the readout share the page', () => {
  const { pageLayout } = require('../../src/host/web/PictureLayout.js');
  const r = (x, y, width, height) => ({ x, y, width, height });
  const cases = [
    // page, options, picture area, keys, panel
    [[1067, 800], { panel: true }, r(0, 0, 1067, 800), null, null],
    [[1280, 720], { panel: true }, r(0, 0, 1280, 720), null, r(1120, 0, 160, 720)],
    [[800, 1000], { panel: true }, r(0, 0, 800, 1000), null, r(0, 800, 800, 200)],
    [[800, 1000], { panel: false }, r(0, 0, 800, 1000), null, null],
    // upright: picture across the top, panel between, keys at the bottom
    [[390, 844], { keys: true, panel: true }, r(0, 0, 390, 292), r(0, 472, 390, 372), r(0, 292, 390, 180)],
    [[390, 844], { keys: true }, r(0, 0, 390, 292), r(0, 292, 390, 552), null],
    // too short for the panel: the keys keep their room
    [[390, 480], { keys: true, panel: true }, r(0, 0, 390, 280), r(0, 280, 390, 200), null],
    // on its side: picture on the left, panel over the keys on the right
    [[844, 390], { keys: true, panel: true }, r(0, 0, 520, 390), r(520, 180, 324, 210), r(520, 0, 324, 180)],
    [[1280, 720], { keys: true, panel: true }, r(0, 0, 960, 720), r(960, 180, 320, 540), r(960, 0, 320, 180)],
    // safe-area insets stay clear
    [[390, 844], { keys: true, insets: { top: 47, right: 0, bottom: 34, left: 0 } },
     r(0, 47, 390, 292), r(0, 339, 390, 471), null],
  ];
  for (const [[w, h], options, picture, keys, panel] of cases) {
    assert.deepEqual(pageLayout(w, h, options), { picture, keys, panel }, `${w} x ${h} ${JSON.stringify(options)}`);
  }
});
