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
