// The page in a real browser: after each key script, the picture the page's
// program shows (its own pixels, before any scaling) must equal the headless
// front-end's picture after the same keys, pixel for pixel; the page must
// report no error; the end of the program and the start again must work.
// Needs the page (make web), the native build (headless reference, key
// table), Chromium and puppeteer-core (npm ci); skips when one is missing.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import path from 'node:path';

import { kSuiteTimeoutMs, openPage, sourcePicture, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { readPng } from './Png.mjs';
import { assertSamePicture, executable, missing, nativePicture as nativePictureIn, pageFile, root } from './Reference.mjs';

const keyTable = process.env.BOOMERANG_WEB_KEY_TABLE || path.join(root, 'build/bin/web-key-table');
const skip = missing();

const suite = {};

function nativePicture(script, options = []) {
  return nativePictureIn(suite.scratch, script, options);
}

// Whether the headless front-end saves the display's 4:3 picture (--png-size display).
function nativeHasDisplayPictures() {
  return spawnSync(executable, ['--help'], { encoding: 'utf8' }).stdout.includes('--png-size');
}

// Inside every area of one colour a scaled picture shows that colour: the
// blending of the smooth step is only at the edges.
function assertUniformAreasKept(shot, source) {
  let compared = 0;
  const same = (a, b) => source.rgb.compare(source.rgb, a * 3, a * 3 + 3, b * 3, b * 3 + 3) === 0;
  for (let y = 1; y < source.height - 1; ++y) {
    for (let x = 1; x < source.width - 1; ++x) {
      const centre = y * source.width + x;
      let uniform = true;
      for (let dy = -1; dy <= 1 && uniform; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) if (!same(centre, centre + dy * source.width + dx)) uniform = false;
      }
      if (!uniform) continue;
      const sx = Math.floor((x + 0.5) * shot.width / source.width);
      const sy = Math.floor((y + 0.5) * shot.height / source.height);
      const at = (sy * shot.width + sx) * 3;
      assert.deepEqual([...shot.rgb.subarray(at, at + 3)], [...source.rgb.subarray(centre * 3, centre * 3 + 3)],
                       `the screenshot at (${sx}, ${sy}) for the picture's (${x}, ${y})`);
      ++compared;
    }
  }
  assert.ok(compared > 10000, `only ${compared} pixels compared`);
}

async function run(script, check) {
  const { page, errors } = await openPage(suite.browser, pageFile);
  try {
    await typeScript(page, script);
    await waitForKeyWait(page);
    if (check) await check(page);
    assert.deepEqual(errors, [], 'the page reported errors');
  } finally {
    await page.close();
  }
}

describe('the page in Chromium', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-test-');

  // Each script ends where the program waits for the next key; the browser
  // types the same keys (characters as text input, named keys as key presses),
  // and the native run takes them as they are unless its script is given.
  const screens = [
    ['the first instruction page', ''],
    ['the second instruction page', 'x'],
    ['the menu', 'xx'],
    ['an entry, overwrite cursor', 'xx241<Left>'],
    ['an entry, insert cursor', 'xx241<Left><Ins>'],
    ['an entry redone after a bad value', 'xx3abc<Enter>1E39<Enter>'],
    ['a code page 437 character in an entry', 'xx3ab<text \u00e9>', 'xx3ab<code 130>'],
    ['the menu after entries', 'xx112.5<Enter>2-1<Enter>0<Enter>5<Enter>'],
    ['the perspective plot', 'xx6'],
    ['the four-view plot', 'xx245<Enter>345<Enter>450<Enter>7'],
    ['the stopped-flight notice', 'xx10<Enter>6'],
    ['the menu after a plot', 'xx6x'],
  ];
  for (const [name, keys, script = keys] of screens) {
    test(name, () => run(keys, async (page) => {
      assertSamePicture(await sourcePicture(page), nativePicture(script), name);
    }));
  }

  test('a key abandons a flight, and the menu takes the next key', async () => {
    let fullFlight = 0;
    await run('xx7', async (page) => { fullFlight = (await status(page)).graphicsPresents; });
    await run('', async (page) => {
      await typeScript(page, 'xx7');
      await page.waitForFunction(() => window.boomerang.status().graphicsPresents >= 10);
      await typeScript(page, 'x');
      await waitForKeyWait(page);
      const abandoned = (await status(page)).graphicsPresents;
      assert.ok(abandoned < fullFlight / 2, `the flight went on: ${abandoned} of ${fullFlight} drawings`);
      assertSamePicture(await sourcePicture(page), nativePicture('xx7<poll 5>x'), 'the menu after the flight');
    });
  });

  test('the cursor blinks in both shapes, and nothing is painted at the menu', async () => {
    const underline = [6, 7], lowerHalf = [4, 5, 6, 7];
    for (const [keys, rows] of [['xx241<Left>', underline], ['xx241<Left><Ins>', lowerHalf]]) {
      await run(keys, async (page) => {
        const on = await sourcePicture(page, 'on');
        const off = await sourcePicture(page, 'off');
        assert.ok(off, `${keys}: no blink phase`);
        // Only the cursor's cell changes, in the pixel rows of its shape.
        const cells = new Set(), changed = new Set();
        for (let i = 0; i < on.width * on.height; ++i) {
          if (on.rgb.compare(off.rgb, i * 3, i * 3 + 3, i * 3, i * 3 + 3) !== 0) {
            const x = i % on.width, y = Math.floor(i / on.width);
            cells.add(`${Math.floor(x / 8)},${Math.floor(y / 8)}`);
            changed.add(y % 8);
          }
        }
        assert.equal(cells.size, 1, `${keys}: the blink changes cells ${[...cells].join(' ')}`);
        assert.deepEqual([...changed].sort(), rows, `${keys}: the cursor's pixel rows`);
        const phases = new Set();
        for (let i = 0; i < 8; ++i) {
          phases.add((await status(page)).blinkOn);
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.equal(phases.size, 2, `${keys}: the cursor does not blink`);
      });
    }
    await run('xx', async (page) => {
      const before = (await status(page)).paints;
      await new Promise((resolve) => setTimeout(resolve, 700));
      assert.equal((await status(page)).paints, before, 'the menu is painted again while nothing changes');
    });
  });

  for (const [how, keys, script, report] of [
    ['9', 'xx9', 'xx9', ''],
    ['a break', 'xx13<CtrlC>', 'xx13<CtrlC>', '(*Break*)'],
    ['Ctrl-Break', 'xx13<CtrlBreak>', 'xx13<CtrlBreak>', '(*Break*)'],
  ]) {
    test(`after ${how} the last screen stays with a notice, and a key starts again`, () => run(keys, async (page) => {
      const ended = await status(page);
      assert.equal(ended.ended, true, 'the page does not show that the program ended');
      const notice = await page.$eval('#notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
      assert.equal(notice.hidden, false);
      assert.match(notice.text, /Press a key to start it again/);
      assert.equal(notice.text.includes(report), true, `the notice '${notice.text}' does not say ${report}`);
      assertSamePicture(await sourcePicture(page), nativePicture(script), `the last screen after ${how}`);
      await typeScript(page, 'q');
      await waitForKeyWait(page);
      assert.equal((await status(page)).ended, false);
      assert.equal(await page.$eval('#notice', (n) => n.hidden), true);
      // The restarting key is not passed on: the program is at its first page.
      assertSamePicture(await sourcePicture(page), nativePicture(''), 'the first page again');
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture('xx'), 'the menu again');
    }));
  }

  test('typed text becomes the same keys as in the window', { skip: !existsSync(keyTable) && `no ${keyTable}` }, () =>
    run('', async (page) => {
      const cases = execFileSync(keyTable, { encoding: 'utf8', maxBuffer: 64 << 20 })
        .split('\n').filter(Boolean).map((line) => JSON.parse(line)).filter((c) => c.type === 'text');
      const got = await page.evaluate((points) => points.map((p) => window.boomerang.keysFromText(String.fromCodePoint(p))),
                                      cases.map((c) => c.codePoint));
      const differences = cases.filter((c, i) => JSON.stringify(got[i]) !== JSON.stringify(c.keys))
        .map((c, i) => `U+${c.codePoint.toString(16)}: window ${JSON.stringify(c.keys)}`);
      assert.deepEqual(differences, []);
    }));

  test('the picture fills the page at 4:3, beside or below the toolbar, and follows its size', () => run('xx', async (page) => {
    // page, device pixel ratio, the picture's height: the full height where
    // the toolbar has room beside the picture, else the rest below its strip
    for (const [width, height, ratio, pictureHeight] of [[1280, 720, 1, 720], [700, 300, 1, 300], [800, 1000, 1, 600],
                                                         [640, 480, 2, 440], [1280, 800, 1, 800]]) {
      const name = `${width} x ${height} at ${ratio}`;
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      // The page lays itself out again at the resize event that follows.
      await page.waitForFunction((h) => Math.round(document.getElementById('screen').getBoundingClientRect().height) === h,
                                 { timeout: 5000 }, pictureHeight).catch(() => {});
      const [box, bar] = await page.evaluate(() => ['#screen', '#buttons'].map((selector) => {
        const e = document.querySelector(selector);
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right, bottom: r.bottom };
      }));
      box.pixels = (await page.evaluate(() => window.boomerang.canvasSize())).height;
      assert.equal(box.pixels, pictureHeight * ratio, `${name}: the canvas's own pixels`);
      assert.equal(Math.round(box.height), pictureHeight, `${name}: height`);
      assert.ok(Math.abs(box.width - pictureHeight * 4 / 3) <= 1, `${name}: width ${box.width}`);
      assert.ok(box.x >= -0.5 && box.y >= -0.5 && box.right <= width + 0.5 && box.bottom <= height + 0.5, `${name}: off the page`);
      const apart = bar.x >= box.right - 0.5 || bar.right <= box.x + 0.5 || bar.y >= box.bottom - 0.5 || bar.bottom <= box.y + 0.5;
      assert.ok(apart, `${name}: the toolbar ${JSON.stringify(bar)} lies over the picture ${JSON.stringify(box)}`);
    }
  }));

  test('a plot drawn piece by piece leaves the canvas as one whole drawing of it would', async () => {
    for (const viewport of [{ width: 1067, height: 800 }, { width: 640, height: 480, deviceScaleFactor: 2 },
                            { width: 640, height: 480 }, { width: 800, height: 600 }]) {
      const { page, errors } = await openPage(suite.browser, pageFile, viewport);
      try {
        await typeScript(page, 'xx7');
        await waitForKeyWait(page);
        const grab = () => page.evaluate(async () => (await window.boomerang.canvasPicture()).rgba);
        const pieces = await grab();
        await page.evaluate(() => window.dispatchEvent(new Event('resize')));  // one whole drawing
        assert.equal(pieces === (await grab()), true, `${JSON.stringify(viewport)}: the canvases differ`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    }
  });

  test('the screenshot button saves a 4:3 PNG of the picture, and the keys still reach the program', () =>
    run('xx', async (page) => {
      const folder = mkdtempSync(path.join(suite.scratch, 'downloads-'));
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      await page.click('#screenshot');
      const file = path.join(folder, 'boomerang-001.png');
      for (let i = 0; i < 100 && !existsSync(file); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
      await new Promise((resolve) => setTimeout(resolve, 100));
      const shot = readPng(file);
      assert.equal(shot.width * 3, shot.height * 4, `a picture of ${shot.width} x ${shot.height}`);
      if (nativeHasDisplayPictures()) {
        // The window's saved shape, from the same code: the headless front-end's picture of the display.
        const native = nativePicture('xx', ['--png-size', 'display']);
        assertSamePicture(shot, native, 'the screenshot');
      } else {
        assertUniformAreasKept(shot, await sourcePicture(page));
      }
      // Ctrl+F5 saves the next one, and reaches the program no more than the button does.
      await page.keyboard.down('Control');
      await page.keyboard.press('F5');
      await page.keyboard.up('Control');
      const second = path.join(folder, 'boomerang-002.png');
      for (let i = 0; i < 100 && !existsSync(second); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
      await new Promise((resolve) => setTimeout(resolve, 100));
      assert.ok(readPng(second).rgb.equals(shot.rgb), 'Ctrl+F5 saved another picture');
      assert.equal((await status(page)).keysBuffered, 0, 'Ctrl+F5 reached the program');
      await typeScript(page, '1');
      await waitForKeyWait(page);
      assert.ok((await sourcePicture(page, 'off')), 'the 1 did not reach the program (no entry)');
    }));

  test('the buttons show while the mouse moves, and go when it rests or a key is typed', () => run('xx', async (page) => {
    const quiet = () => page.evaluate(() => document.body.classList.contains('quiet'));
    const opacity = () => page.$eval('#buttons', (e) => Number(getComputedStyle(e).opacity));
    await page.mouse.move(100, 100);
    await page.mouse.move(200, 150);
    assert.equal(await quiet(), false);
    await page.waitForFunction(() => document.body.classList.contains('quiet'), { timeout: 5000 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await opacity(), 0, 'the resting buttons still show');
    await page.mouse.move(300, 200);
    assert.equal(await quiet(), false);
    await typeScript(page, 'q');
    assert.equal(await quiet(), true, 'a key leaves the buttons shown');
  }));

  test('a plot grows at 60 drawings a second at the most', () => run('', async (page) => {
    await typeScript(page, 'xx');
    await waitForKeyWait(page);
    const watching = page.evaluate(() => new Promise((resolve) => {
      const seen = [];
      const poll = () => {
        const s = window.boomerang.status();
        seen.push([performance.now(), s.graphicsPresents]);
        if (s.waiting && s.context === 'plot') resolve(seen);
        else setTimeout(poll, 5);
      };
      poll();
    }));
    await typeScript(page, '6');
    const times = await watching;
    const drawn = times.filter(([, n]) => n > 0);
    const [start, first] = drawn[0], [end, last] = drawn[drawn.length - 1];
    const rate = (last - first) / ((end - start) / 1000);
    assert.ok(last > 100, `only ${last} drawings`);
    assert.ok(rate <= 62 && rate >= 20, `${rate.toFixed(1)} drawings a second`);
  }));

  test('the full-screen button and Alt+Enter switch full screen on and off', () => run('xx', async (page) => {
    const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    assert.equal(await fullscreen(), true);
    assert.equal((await status(page)).keysBuffered, 0, 'Alt+Enter reached the program');
  }));

  test('a key that the line editor refuses beeps, and the audio sleeps again after it', () => run('xx1<F1>', async (page) => {
    assert.equal((await status(page)).beeps, 1);
    if (!(await page.evaluate(() => typeof AudioContext !== 'undefined'))) return;
    await page.waitForFunction(() => window.boomerang.status().beepsSounded === 1, { timeout: 5000 });
    await page.waitForFunction(() => window.boomerang.status().audio === 'suspended', { timeout: 10000 });
  }));
});
