// A painting worker that cannot run, or that fails mid-plot, costs the page
// nothing but its thread: the page gives the worker up, paints fresh
// canvases itself, and the default plot ends with the same canvas as on a
// page whose worker paints, and the headless front-end's picture.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { kSuiteTimeoutMs, sourcePicture, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

// How long the default plot may take to end on any page here.
const kPlotTimeoutMs = 60000;

// The page with a policy that forbids every worker.
function pageWithoutWorkers() {
  const file = path.join(suite.scratch, 'no-workers.html');
  const html = readFileSync(pageFile, 'utf8');
  assert.match(html, /<head>/);
  writeFileSync(file, html.replace('<head>', '<head><meta http-equiv="Content-Security-Policy" content="worker-src \'none\'">'));
  return file;
}

// The worker is handed a drawing that it fails on, after the plot's 20th paced drawing.
function breakWorkerMidPlot() {
  const post = Worker.prototype.postMessage;
  let paced = 0;
  Worker.prototype.postMessage = function (message, transfer) {
    post.call(this, message, transfer);
    if (message && message.atFrame && ++paced === 20) post.call(this, { op: 'draw', layer: 'on', rows: null });
  };
}

// Opens `file` (with `beforeLoad` run in the page first), plots the defaults
// and gives what the page shows then, and what it reported as errors.
async function plotDefaults(file, beforeLoad) {
  const page = await suite.browser.newPage();
  const errors = [];
  try {
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    page.on('pageerror', (error) => errors.push(String(error)));
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    await page.goto(pathToFileURL(file).href, { timeout: 30000 });
    await waitForKeyWait(page);
    await typeScript(page, 'xx6');
    await page.waitForFunction(() => {
      const s = window.boomerang.status();
      return s.waiting && s.context === 'plot' && s.keysBuffered === 0;
    }, { timeout: kPlotTimeoutMs, polling: 50 });
    const canvas = await page.evaluate(() => Promise.race([
      window.boomerang.canvasPicture().then((p) => p.rgba),
      new Promise((resolve) => setTimeout(() => resolve('no answer'), 10000)),
    ]));
    const canvases = await page.evaluate(() => ['screen', 'screen-off'].map((id) => document.querySelectorAll(`#${id}`).length));
    return { canvas, canvases, picture: await sourcePicture(page), status: await status(page), errors };
  } finally {
    await page.close();
  }
}

describe('the page without its painting worker', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-fallback-');

  test('the default plot ends and shows what it shows where the worker paints', async () => {
    const expected = nativePicture(suite.scratch, 'xx6');
    const normal = await plotDefaults(pageFile);
    assert.equal(normal.status.paintedAside, true, 'the normal page paints on its own thread');
    assert.deepEqual(normal.errors, []);
    for (const [what, file, beforeLoad, allowed] of [
      ['a policy forbids workers', pageWithoutWorkers(), null, /Content Security Policy/],
      ['the worker fails mid-plot', pageFile, breakWorkerMidPlot, /^$/],
    ]) {
      const shown = await plotDefaults(file, beforeLoad);
      assert.equal(shown.status.paintedAside, false, `${what}: the page still says a worker paints`);
      assert.deepEqual(shown.canvases, [1, 1], `${what}: the picture's canvases`);
      assertSamePicture(shown.picture, expected, what);
      assert.equal(shown.canvas === normal.canvas, true, `${what}: the canvas differs from the normal page's`);
      assert.deepEqual(shown.errors.filter((e) => !allowed.test(e)), [], `${what}: the page reported errors`);
    }
  });
});
