// The study view in the page: the "3D view" button opens the session's
// throws in 3D in place of the picture; a drag, the keys and the "Time"
// slider move it and its replay; the program meanwhile gets no key and its
// plot waits; closing gives back the program's pixels exactly. By mouse on
// a desktop page and by touch on a phone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { kSuiteTimeoutMs, withOpenPage, sourcePicture, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

const desktop = { width: 1067, height: 800 };
const phone = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const studyButton = '#buttons ::-p-aria([name="3D view"][role="button"])';
const timeSlider = '::-p-aria([name="Time"][role="slider"])';

const withPage = (viewport, body) => withOpenPage(suite.browser, pageFile, viewport, body);

const study = (page) => page.evaluate(() => window.boomerang.study());
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The view's canvas as a PNG, once the frame asked for has been drawn.
async function studyPixels(page) {
  await page.waitForFunction(() => !window.boomerang.study().pending, { timeout: 5000, polling: 'raf' });
  return page.$eval('#study-canvas', (c) => c.toDataURL('image/png'));
}

async function centre(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, left: r.x, width: r.width, top: r.y, height: r.height };
  });
}

// The picture as the page shows it, and as the program made it.
async function programPixels(page) {
  const box = await centre(page, '#screen');
  const shown = await page.screenshot({ clip: { x: box.left, y: box.top, width: box.width, height: box.height } });
  return { shown, source: await sourcePicture(page) };
}

async function assertProgramPixels(page, before, what) {
  const after = await programPixels(page);
  assert.ok(after.shown.equals(before.shown), `${what}: the picture on the page differs`);
  assertSamePicture(after.source, before.source, what);
}

async function readoutText(page) {
  return (await page.$eval('#readout-replay', (e) => e.textContent)).replace(/\u00a0/g, ' ');
}

// Ctrl+F7, the window's key for the view, opens and closes it here too.
async function pressCtrlF7(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('F7');
  await page.keyboard.up('Control');
}

async function openStudy(page, how) {
  const before = (await study(page)).frames;
  if (how === 'tap') await page.tap(studyButton);
  else if (how === 'key') await pressCtrlF7(page);
  else await page.click(studyButton);
  await page.waitForFunction((n) => window.boomerang.study().frames > n, { timeout: 5000 }, before);
  assert.equal(await page.$eval('#study-canvas', (c) => c.width > 0 && c.height > 0 && c.checkVisibility()), true,
               'no canvas shows');
}

async function closeStudy(page, how) {
  if (how === 'tap') await page.tap(studyButton);
  else if (how === 'key') await pressCtrlF7(page);
  else await page.click(studyButton);
  assert.equal((await study(page)).open, false);
  assert.equal(await page.$eval('#study', (e) => e.hidden), true);
}

describe('the study view in the page', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-study-');

  test('opens on the throws, turns, replays, holds the program and gives its picture back', () =>
    withPage(desktop, async (page) => {
      await waitForKeyWait(page);
      assert.equal(await page.$eval(studyButton, (b) => b.disabled), true, 'the button is there before any throw');
      await typeScript(page, 'xx6');
      await waitForKeyWait(page);
      const program = await programPixels(page);
      await openStudy(page, 'click');
      const opened = await studyPixels(page);

      // A drag turns the view; Home goes back to the view it opened with.
      const c = await centre(page, '#study-canvas');
      await page.mouse.move(c.x, c.y);
      await page.mouse.down();
      await page.mouse.move(c.x + 80, c.y + 30, { steps: 4 });
      await page.mouse.up();
      const turned = await studyPixels(page);
      assert.notEqual(turned, opened, 'a drag left the view as it was');
      await page.keyboard.press('Home');
      assert.equal(await studyPixels(page), opened, 'Home did not return to the opening view');

      // Each way of moving it changes the picture.
      for (const [what, move] of [
        ['a right drag', async () => {
          await page.mouse.move(c.x, c.y);
          await page.mouse.down({ button: 'right' });
          await page.mouse.move(c.x - 60, c.y + 40, { steps: 3 });
          await page.mouse.up({ button: 'right' });
        }],
        ['the wheel', () => page.mouse.wheel({ deltaY: -240 })],
        ['an arrow key', () => page.keyboard.press('ArrowLeft')],
        ['Shift and an arrow key', async () => {
          await page.keyboard.down('Shift');
          await page.keyboard.press('ArrowUp');
          await page.keyboard.up('Shift');
        }],
        ['+', () => page.keyboard.press('+')],
        ['-', () => page.keyboard.press('-')],
        ['the top view (1)', () => page.keyboard.press('1')],
        ['the front view (2)', () => page.keyboard.press('2')],
        ['the side view (3)', () => page.keyboard.press('3')],
        ["the program's view (the button)", () => page.click('#study-controls ::-p-aria([name="Program"][role="button"])')],
      ]) {
        const before = await studyPixels(page);
        await move();
        assert.notEqual(await studyPixels(page), before, `${what} left the view as it was`);
      }

      // No key reaches the program, and nothing is drawn while nothing moves.
      await page.keyboard.type('x7');
      await page.keyboard.press('Enter');
      await sleep(300);
      const idle = (await study(page)).frames;
      await sleep(400);
      assert.equal((await study(page)).frames, idle, 'frames drawn while nothing moved');
      assert.equal((await status(page)).context, 'plot', 'a key reached the program');
      assert.equal((await status(page)).keysBuffered, 0, 'keys were kept for the program');

      // The slider moves the replay's moment: the mark, the readout.
      await page.keyboard.press('Home');
      const atStart = await studyPixels(page);
      assert.match(await readoutText(page), /^time 0\.00 s/);
      const slider = await centre(page, timeSlider);
      await page.mouse.click(slider.x, slider.y);
      const moved = await study(page);
      assert.ok(moved.time > 0.3 * moved.duration && moved.time < 0.7 * moved.duration, `the slider gave ${moved.time} s`);
      assert.notEqual(await studyPixels(page), atStart, 'the slider left the view as it was');
      const text = await readoutText(page);
      assert.match(text, new RegExp(`^time ${moved.time.toFixed(2)} s`), text);
      assert.match(text, /height [\d.]+ m.*speed [\d.]+ m\/s.*[\d.]+ m from the thrower.*interpolated between steps \d+ and \d+/s);

      // Space plays at real time and pauses.
      await page.keyboard.press('Space');
      await sleep(500);
      await page.keyboard.press('Space');
      const played = await study(page);
      assert.equal(played.playing, false);
      assert.ok(played.time - moved.time > 0.3 && played.time - moved.time < 1.5,
                `half a second played ${played.time - moved.time} s`);

      await closeStudy(page, 'click');
      await assertProgramPixels(page, program, 'after the study view');
      await openStudy(page, 'key');
      await closeStudy(page, 'key');
      await assertProgramPixels(page, program, 'after the study view by Ctrl+F7');
      // The program takes keys again.
      await typeScript(page, 'x');
      await waitForKeyWait(page);
      assert.equal((await status(page)).context, 'menu');
    }));

  test('a growing plot waits while the view is open and ends as it would have; throws can be hidden', () =>
    withPage(desktop, async (page) => {
      await typeScript(page, 'xx6');
      await waitForKeyWait(page);
      await typeScript(page, 'x115.5<Enter>6');
      await waitForKeyWait(page);
      await typeScript(page, 'x120<Enter>');
      await waitForKeyWait(page);
      const drawings = (await status(page)).graphicsPresents;
      await typeScript(page, '6');
      await page.waitForFunction((n) => window.boomerang.status().graphicsPresents > n + 10, { timeout: 10000 }, drawings);
      await openStudy(page, 'click');
      const held = (await status(page)).graphicsPresents;
      await sleep(500);
      assert.equal((await status(page)).graphicsPresents, held, 'the plot went on under the study view');
      assert.equal((await study(page)).heldFrames, 1);

      // The two earlier throws, each in the panel with a box that hides it.
      const throws = await page.$$eval('#readout-throws label', (labels) => labels.map((l) => l.textContent));
      assert.equal(throws.length, 2, JSON.stringify(throws));
      assert.match(throws[0].replace(/\u00a0/g, ' '), /^32 m\/s/);
      assert.match(throws[1].replace(/\u00a0/g, ' '), /^15\.5 m\/s.*\(this throw\)$/);
      const both = await studyPixels(page);
      await page.click('#readout-throws label:first-child input');
      const one = await studyPixels(page);
      assert.notEqual(one, both, 'hiding a throw left the view as it was');
      await page.click('#readout-throws label:first-child input');
      assert.equal(await studyPixels(page), both, 'showing it again did not give the view back');

      await closeStudy(page, 'click');
      await waitForKeyWait(page, 30000);
      assert.equal((await status(page)).context, 'plot');
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx6x115.5<Enter>6x120<Enter>6'), 'the plot');
    }));

  test('by touch on a phone: a tap opens it, a drag turns it, the slider replays, a tap closes it', () =>
    withPage(phone, async (page) => {
      for (const key of ['Continue', 'Continue', '6']) {
        await page.tap(`#touch-keys ::-p-aria([name="${key}"][role="button"])`);
        await waitForKeyWait(page);
      }
      assert.equal((await status(page)).context, 'plot');
      const program = await programPixels(page);
      await openStudy(page, 'tap');
      const canvas = await centre(page, '#study-canvas');
      const screen = await centre(page, '#screen');
      assert.ok(Math.abs(canvas.left - screen.left) < 1 && Math.abs(canvas.top - screen.top) < 1 &&
                Math.abs(canvas.width - screen.width) < 1 && canvas.height <= screen.height,
                `the view ${JSON.stringify(canvas)} is not in the picture's place ${JSON.stringify(screen)}`);
      const opened = await studyPixels(page);

      await page.touchscreen.touchStart(canvas.x, canvas.y);
      await page.touchscreen.touchMove(canvas.x + 40, canvas.y + 10);
      await page.touchscreen.touchMove(canvas.x + 80, canvas.y + 20);
      await page.touchscreen.touchEnd();
      const turned = await studyPixels(page);
      assert.notEqual(turned, opened, 'a one-finger drag left the view as it was');

      // Two fingers apart zoom in.
      const session = await page.createCDPSession();
      const fingers = (spread) => [{ x: canvas.x - spread, y: canvas.y, id: 1 }, { x: canvas.x + spread, y: canvas.y, id: 2 }];
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
      for (const spread of [30, 45, 60]) await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(spread) });
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await session.detach();
      assert.notEqual(await studyPixels(page), turned, 'a pinch left the view as it was');

      // A double tap goes back to the opening view.
      await page.touchscreen.tap(canvas.x, canvas.y);
      await page.touchscreen.tap(canvas.x, canvas.y);
      assert.equal(await studyPixels(page), opened, 'a double tap did not return to the opening view');

      const slider = await centre(page, timeSlider);
      await page.touchscreen.tap(slider.x, slider.y);
      assert.ok((await study(page)).time > 0, 'a tap on the slider did not move the replay');
      assert.notEqual(await studyPixels(page), opened, 'the slider left the view as it was');
      assert.match(await readoutText(page), /^time [1-9][\d.]* s/);

      await closeStudy(page, 'tap');
      await assertProgramPixels(page, program, 'after the study view');
    }));
});
