// The page as an installable app: served over HTTP from localhost with its
// service worker beside it, Chromium finds its manifest (made by the page,
// with the icon inside the file) and reports it installable; the page
// fetches nothing but itself and its worker; once loaded, it loads again and
// runs with the network gone; opened from a file it registers no worker.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { kSuiteTimeoutMs, launchBrowser, sourcePicture, typeScript, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, chromium, missing, nativePicture, pageFile } from './Reference.mjs';

const workerFile = path.join(path.dirname(pageFile), 'sw.js');
const skip = missing();

describe('the page as an app', { skip, timeout: kSuiteTimeoutMs }, () => {
  let launched;
  let server;
  let scratch;
  let offline = false;
  let withWorker = true;

  before(async () => {
    scratch = mkdtempSync(path.join(os.tmpdir(), 'boomerang-web-install-'));
    launched = await launchBrowser(chromium);
    const files = { '/boomerang.html': [readFileSync(pageFile), 'text/html'],
                    '/sw.js': [readFileSync(workerFile), 'text/javascript'] };
    server = http.createServer((request, response) => {
      if (offline) {  // the network is gone: the connection drops
        request.socket.destroy();
        return;
      }
      const name = new URL(request.url, 'http://localhost').pathname;
      const file = name === '/sw.js' && !withWorker ? null : files[name];
      response.writeHead(file ? 200 : 404, { 'content-type': file ? file[1] : 'text/plain' });
      response.end(file ? file[0] : '');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  });
  after(async () => {
    if (server) {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    }
    if (launched) await launched.close();
    if (scratch) rmSync(scratch, { recursive: true, force: true });
  });

  // A page in a browser context of its own (that of an installed app, or
  // a private one), so that no worker carries over from another test.
  async function withPage(body, ownContext = true, expectedErrors = []) {
    const context = ownContext ? await launched.browser.createBrowserContext() : null;
    const page = await (context || launched.browser).newPage();
    try {
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
      await body(page, `http://localhost:${server.address().port}/boomerang.html`);
      assert.deepEqual(errors, expectedErrors, 'the page reported errors');
    } finally {
      await page.close();
      if (context) await context.close();
    }
  }

  test('Chromium reports the page installable, standalone, with its own icon', () => withPage(async (page, address) => {
    const fetched = [];
    page.on('request', (request) => fetched.push(request.url()));
    await page.goto(`${address}#velocity=28.5`);
    await waitForKeyWait(page);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.display, 'standalone');
    assert.equal(data.start_url, address);
    assert.match(data.theme_color, /^#[0-9a-f]{6}$/);
    assert.ok(data.icons.length > 0 && data.icons.every((icon) => icon.src.startsWith('data:')), 'an icon outside the file');
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    // The page's painting worker comes from a blob the page made of its own script.
    const own = `blob:${new URL(address).origin}/`;
    const elsewhere = fetched.filter((url) => !url.startsWith('data:') && !url.startsWith(address) && !url.startsWith(own));
    assert.deepEqual(elsewhere, [], 'the page fetched more than itself');
  }, false));

  test('once loaded, the page loads again and runs with the network gone', () => withPage(async (page, address) => {
    await page.goto(address);
    await waitForKeyWait(page);
    // The worker takes the page over and keeps it.
    await page.waitForFunction(async (kept) => navigator.serviceWorker.controller !== null && !!(await caches.match(kept)),
                               { timeout: 20000, polling: 100 }, address);
    offline = true;
    try {
      await page.setOfflineMode(true);
      await page.reload();
      await waitForKeyWait(page);
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture(scratch, 'xx'), 'the menu offline');
    } finally {
      offline = false;
      await page.setOfflineMode(false);
    }
  }));

  test('opened from a file, the page registers no worker', () => withPage(async (page) => {
    await page.evaluateOnNewDocument(() => {
      window.registered = [];
      if (navigator.serviceWorker) navigator.serviceWorker.register = (url) => { window.registered.push(url); return Promise.reject(); };
    });
    await page.goto(pathToFileURL(pageFile).href);
    await waitForKeyWait(page);
    assert.deepEqual(await page.evaluate(() => window.registered), []);
  }));

  test('served alone, without its worker, the page runs all the same', () => withPage(async (page, address) => {
    withWorker = false;
    try {
      await page.goto(address);
      await waitForKeyWait(page);
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture(scratch, 'xx'), 'the menu');
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
    } finally {
      withWorker = true;
    }
    // The browser's own word on the worker that is not there, and nothing else.
  }, true, ['A bad HTTP response code (404) was received when fetching the script.']));
});
