// "Save GIF" in the page: the run's screens up to the end of a plot, the
// same bytes as the headless front-end's --gif after the same keys; read
// back with ImageMagick: the plot's delays add up to its paced time and the
// last frame is the final screen in the 4:3 shape of 640 x 480.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { openPage, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { readPng } from './Png.mjs';
import { assertSamePicture, executable, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing() || (spawnSync('convert', ['-version']).status !== 0 && 'no ImageMagick (convert)');
const suite = {};

function nativeGif(script) {
  const file = path.join(suite.scratch, `native-${Math.random().toString(36).slice(2)}.gif`);
  const run = spawnSync(executable, ['--frontend=headless', '--keys', script, '--gif', file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return readFileSync(file);
}

async function savedGif(page, folder, click) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await click();
  const file = path.join(folder, 'boomerang-001.gif');
  await page.waitForFunction(() => window.boomerang.status().gifsSaved === 1, { timeout: 30000 });
  for (let i = 0; i < 100 && !existsSync(file); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
  await new Promise((resolve) => setTimeout(resolve, 200));
  return readFileSync(file);
}

describe('flights as GIFs', { skip }, () => {
  useBrowser(suite, 'boomerang-web-gif-');

  test('Save GIF before a four-view plot saves it when drawn, as the headless front-end does', async () => {
    const { page, errors } = await openPage(suite.browser, pageFile);
    try {
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      const folder = mkdtempSync(path.join(suite.scratch, 'downloads-'));
      const gif = await savedGif(page, folder, async () => {
        await page.click('#save-gif');
        await typeScript(page, '7');
      });
      const native = nativeGif('xx7');
      assert.ok(gif.equals(native), `the page's GIF (${gif.length} bytes) differs from the headless one (${native.length})`);
      assert.ok(gif.length < 110000, `${gif.length} bytes`);

      // ImageMagick's reading: two pages and the menu held 0.5 s, then the
      // plot at 60 drawings a second, its last screen held 3 s more.
      const file = path.join(folder, 'boomerang-001.gif');
      const delays = execFileSync('identify', ['-format', '%T\n', file], { encoding: 'utf8' })
        .trim().split('\n').map(Number);
      assert.deepEqual(delays.slice(0, 3), [50, 50, 50]);
      const drawings = (await status(page)).graphicsPresents;
      const plot = delays.slice(3).reduce((a, b) => a + b, 0);
      assert.equal(plot, Math.round(drawings * 100 / 60) + 300, `${drawings} drawings`);
      const last = path.join(suite.scratch, 'last.png');
      execFileSync('convert', [file, '-coalesce', '-delete', '0--2', `PNG24:${last}`]);
      // Each pixel of the GIF is the screen pixel it falls on: a plot's
      // columns twice, its rows two or three times.
      const png = nativePicture(suite.scratch, 'xx7');
      const shaped = { width: 640, height: 480, rgb: Buffer.alloc(640 * 480 * 3) };
      for (let y = 0; y < shaped.height; ++y) {
        for (let x = 0; x < shaped.width; ++x) {
          const from = (Math.floor(y * png.height / shaped.height) * png.width + Math.floor(x * png.width / shaped.width)) * 3;
          png.rgb.copy(shaped.rgb, (y * shaped.width + x) * 3, from, from + 3);
        }
      }
      assertSamePicture(readPng(last), shaped, 'the last frame');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test('Save GIF on a finished plot saves it at once', async () => {
    const { page, errors } = await openPage(suite.browser, pageFile);
    try {
      await typeScript(page, 'xx6');
      await waitForKeyWait(page);
      const folder = mkdtempSync(path.join(suite.scratch, 'downloads-'));
      const gif = await savedGif(page, folder, () => page.click('#save-gif'));
      assert.ok(gif.equals(nativeGif('xx6')), 'the page\'s GIF differs from the headless one');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
