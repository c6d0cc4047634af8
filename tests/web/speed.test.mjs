// Plots at once: "#speed=instant" in the address, or the "Instant plots"
// button, draws a whole plot without pacing its drawings to the animation
// frames. The program's own run is the same as at its pace: the same final
// picture (the program's and the canvas's), the same readout and the same
// GIF; only the frames it takes differ. The button and the address follow
// each other.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';

import { kSuiteTimeoutMs, openPage, sourcePicture, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

// Types the plot's key and counts the animation frames until the plot waits
// for a key; then what the page shows.
async function plot(page, key) {
  const frames = page.evaluate(() => new Promise((resolve) => {
    let counted = 0;
    const frame = () => {
      const s = window.boomerang.status();
      if (s.waiting && s.context === 'plot') {
        resolve(counted);
        return;
      }
      ++counted;
      window.requestAnimationFrame(frame);
    };
    window.requestAnimationFrame(frame);
  }));
  await typeScript(page, key);
  const counted = await frames;
  await waitForKeyWait(page);
  const shown = await page.evaluate(async () => ({
    canvas: (await window.boomerang.canvasPicture()).rgba,
    readout: document.getElementById('readout').textContent, gif: window.boomerang.gif(),
  }));
  return { frames: counted, picture: await sourcePicture(page), ...shown };
}

const pressed = (page) => page.$eval('#instant-plots', (b) => b.getAttribute('aria-pressed'));
const address = (page) => page.evaluate(() => decodeURIComponent(window.location.hash));

describe('plots at once', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-speed-');

  test('an instant plot shows what the paced one does, in far fewer frames', async () => {
    for (const [menu, key, script] of [['xx', '6', 'xx6'], ['xx245<Enter>345<Enter>450<Enter>', '7', 'xx245<Enter>345<Enter>450<Enter>7']]) {
      const runs = {};
      for (const hash of ['', '#speed=instant']) {
        const { page, errors } = await openPage(suite.browser, pageFile, undefined, hash);
        try {
          await typeScript(page, menu);
          await waitForKeyWait(page);
          runs[hash || 'paced'] = await plot(page, key);
          assert.deepEqual(errors, [], `${script} ${hash}: the page reported errors`);
        } finally {
          await page.close();
        }
      }
      const paced = runs.paced, instant = runs['#speed=instant'];
      assertSamePicture(instant.picture, nativePicture(suite.scratch, script), `${script} at once`);
      assert.equal(instant.canvas === paced.canvas, true, `${script}: the canvases differ`);
      assert.equal(instant.readout, paced.readout, `${script}: the readouts differ`);
      assert.equal(instant.gif === paced.gif, true, `${script}: the GIFs differ`);
      assert.ok(paced.frames > 100, `${script}: the paced plot took only ${paced.frames} frames`);
      assert.ok(instant.frames <= 3, `${script}: the instant plot took ${instant.frames} frames`);
    }
  });

  test("the page's thread asks for no animation frame while the program waits, nor one a drawing while a plot grows", async () => {
    const page = await suite.browser.newPage();
    try {
      await page.evaluateOnNewDocument(() => {
        window.__frameRequests = 0;
        const request = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => { ++window.__frameRequests; return request(callback); };
      });
      await page.goto(pathToFileURL(pageFile).href);
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      const requests = () => page.evaluate(() => window.__frameRequests);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const atMenu = await requests();
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.equal(await requests(), atMenu, 'animation frames asked for at the menu');
      assert.equal((await status(page)).paintedAside, true, 'the page paints on its own thread');
      const before = await status(page);
      const { frames } = await plot(page, '6');
      const drawings = (await status(page)).graphicsPresents - before.graphicsPresents;
      assert.ok(frames > 100 && drawings > 100, `the plot took ${frames} frames for ${drawings} drawings`);
      const asked = (await requests()) - atMenu - frames - 1;  // less the counting's own
      assert.ok(asked < 10, `the page asked for ${asked} animation frames for ${drawings} drawings`);
    } finally {
      await page.close();
    }
  });

  test('the button and the address switch plots at once, and follow each other', async () => {
    const { page, errors } = await openPage(suite.browser, pageFile, undefined, '#aim=20&speed=instant');
    try {
      assert.equal(await page.$eval('#instant-plots', (b) => b.textContent), 'Instant plots');
      assert.equal(await pressed(page), 'true', 'the address\'s speed is not the button\'s');
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      assert.match(await address(page), /^#velocity=32&aim=20&.*&speed=instant$/);
      assert.match(await page.evaluate(() => window.boomerang.link()), /&speed=instant$/);

      await page.click('#instant-plots');
      assert.equal(await pressed(page), 'false');
      assert.doesNotMatch(await address(page), /speed/);
      assert.ok((await plot(page, '6')).frames > 100, 'a plot after the button is still at once');
      await typeScript(page, 'x');
      await waitForKeyWait(page);

      await page.click('#instant-plots');
      assert.equal(await pressed(page), 'true');
      assert.match(await address(page), /&speed=instant$/);
      assert.ok((await plot(page, '6')).frames <= 3, 'a plot after the button is not at once');
      await typeScript(page, 'x');
      await waitForKeyWait(page);

      // A new address without a speed is paced again, as loading it is.
      await page.evaluate(() => { window.location.hash = '#aim=25'; });
      await page.waitForFunction(() => /aim=25&/.test(window.location.hash), { timeout: 10000 });
      assert.equal(await pressed(page), 'false');
      assert.doesNotMatch(await address(page), /speed/);
      await page.evaluate(() => { window.location.hash = '#aim=25&speed=instant'; });
      await page.waitForFunction(() => /speed=instant/.test(window.location.hash) && /aim=25&/.test(window.location.hash),
                                 { timeout: 10000 });
      assert.equal(await pressed(page), 'true');
      assert.equal((await status(page)).keysBuffered, 0);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
