// The page's painter of the study view against the cairo painter's golden
// picture: the same small draw list, at the same size, painted with the
// canvas 2D API must put the same lines and shapes in the same places and
// colours; anti-aliasing may differ by a few levels on the edges.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { kSuiteTimeoutMs, useBrowser, withOpenPage } from './Browser.mjs';
import { readPng } from './Png.mjs';
import { missing, pageFile, root } from './Reference.mjs';

const skip = missing();
const suite = {};

const golden = readPng(path.join(root, 'tests/study/data/painter-fixture.png'));

// Kinds in DrawKind's order.
const kinds = ['path', 'shadow', 'grid', 'launch', 'touch-down', 'highest', 'closest-return', 'now', 'legend'];

// A frame as the page's program hands it over (StudyExports.cpp): width,
// height, background, the number of items, then each item after its tag.
function frame({ width, height, background, items }) {
  const floats = [width, height, ...background, items.length];
  for (const item of items) {
    const head = [kinds.indexOf(item.kind), item.flight];
    if (item.fill) floats.push(2, ...head, item.points.length, ...item.points.flat(), ...item.fill);
    else floats.push(1, ...head, item.width, item.points.length, ...item.points.flat(), item.colours.length, ...item.colours.flat());
  }
  return floats;
}

// This mirrors `fixture()` in tests/study/StudyPainterTest.cpp, which made
// the golden picture: lines with a colour scale and with one colour,
// translucent shapes, no text.
const fixture = {
  width: 96,
  height: 64,
  background: [0.98, 0.98, 0.97, 1],
  items: [
    { kind: 'grid', flight: -1, width: 1, points: [[0, 32], [96, 32]], colours: [[0.8, 0.8, 0.78, 1]] },
    { kind: 'shadow', flight: 0, width: 3, points: [[8, 56], [40, 50], [88, 58]], colours: [[0.3, 0.3, 0.3, 0.3]] },
    { kind: 'path', flight: 0, width: 2.5, points: [[8, 56], [30, 12], [60, 8], [88, 40]],
      colours: [[0.17, 0.2, 0.62, 1], [0.1, 0.55, 0.7, 1], [0.95, 0.45, 0.1, 1], [0.55, 0.75, 0.25, 1]] },
    { kind: 'highest', flight: 0, points: [[60, 2], [65, 8], [60, 14], [55, 8]], fill: [0.1, 0.1, 0.1, 1] },
    { kind: 'legend', flight: -1, points: [[4, 4], [40, 4], [40, 20], [4, 20]], fill: [1, 0, 0, 0.4] },
  ],
};

// The fixture with some of its items changed (each kind is one item).
const changed = (kind, change) => ({
  ...fixture, items: fixture.items.flatMap((item) => (kind === 'every' || item.kind === kind ? change(item) : [item])),
});
const moved = (kind, dx, dy) => changed(kind, (item) => [{ ...item, points: item.points.map(([x, y]) => [x + dx, y + dy]) }]);
const recoloured = (kind, colour) =>
  changed(kind, (item) => [item.fill ? { ...item, fill: colour } : { ...item, colours: item.colours.map(() => colour) }]);

// How far the canvas's RGBA pixels are from the golden RGB ones: the mean
// difference over every channel, and the share of the pixels some channel
// of which is more than 16 levels off, and more than 64.
function difference(rgba) {
  let total = 0, over16 = 0, over64 = 0, first = null;
  const pixels = golden.width * golden.height;
  for (let i = 0; i < pixels; ++i) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(rgba[i * 4 + c] - golden.rgb[i * 3 + c]);
      total += d;
      worst = Math.max(worst, d);
    }
    over16 += worst > 16 ? 1 : 0;
    over64 += worst > 64 ? 1 : 0;
    if (worst > 16 && !first) first = `(${i % golden.width}, ${Math.floor(i / golden.width)})`;
  }
  return { mean: total / (pixels * 3), over16: over16 / pixels, over64: over64 / pixels, first };
}

// Anti-aliasing that differs from cairo's passes; a line or a shape out of
// place, of another width or colour, or left out, does not. Chromium's
// canvas measures a mean of 0.55 levels, 0.2% of the pixels more than 16
// levels off (the edges of the lines) and none more than 64.
const within = (d) => d.mean < 2 && d.over16 < 0.015 && d.over64 < 0.005;
const percent = (share) => `${(100 * share).toFixed(2)}%`;
const describeDifference = (d) =>
  `a mean of ${d.mean.toFixed(2)} levels, ${percent(d.over16)} of the pixels more than 16 levels off ` +
  `(the first at ${d.first}), ${percent(d.over64)} more than 64`;

describe("the page's study painter against the cairo painter's golden picture", { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-study-painter-');

  test('paints the fixture as cairo does, and a fault in it shows', () =>
    withOpenPage(suite.browser, pageFile, { width: 400, height: 300 }, async (page) => {
      assert.equal(`${golden.width} x ${golden.height}`, `${fixture.width} x ${fixture.height}`, 'the golden picture');
      const painted = async (list) => difference(await page.evaluate(
        (f, w, h) => BoomerangStudy.paintCommands(f, [], w, h), frame(list), list.width, list.height));
      const same = await painted(fixture);
      assert.ok(within(same), `the canvas's picture is not the golden one: ${describeDifference(same)}`);
      for (const [what, list] of [
        ['everything 2 pixels to the right', moved('every', 2, 0)],
        ['everything 2 pixels down', moved('every', 0, 2)],
        ['the path a pixel to the right', moved('path', 1, 0)],
        ['the path thinner', changed('path', (item) => [{ ...item, width: 1.5 }])],
        ['the path in one colour', recoloured('path', [0.17, 0.2, 0.62, 1])],
        ['the legend blue', recoloured('legend', [0, 0, 1, 0.4])],
        ['the highest point white', recoloured('highest', [1, 1, 1, 1])],
        ['no grid line', changed('grid', () => [])],
        ['no shadow', changed('shadow', () => [])],
      ]) {
        const d = await painted(list);
        assert.ok(!within(d), `${what} passes for the golden picture: ${describeDifference(d)}`);
      }
    }));
});
