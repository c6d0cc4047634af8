// The page as an installable app: served over HTTP from localhost, Chromium
// finds its manifest (made by the page, with the icon inside the file) and
// reports it installable; the page fetches nothing but itself, so that the
// installed app works offline.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';

import { launchBrowser, waitForKeyWait } from './Browser.mjs';
import { chromium, missing, pageFile } from './Reference.mjs';

const skip = missing();
let launched;
let server;

describe('the page as an app', { skip }, () => {
  before(async () => {
    const html = readFileSync(pageFile);
    server = http.createServer((request, response) => {
      response.writeHead(request.url.startsWith('/boomerang.html') ? 200 : 404, { 'content-type': 'text/html' });
      response.end(request.url.startsWith('/boomerang.html') ? html : '');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    launched = await launchBrowser(chromium);
  });
  after(async () => {
    if (launched) await launched.close();
    if (server) server.close();
  });

  test('Chromium reports the page installable, standalone, with its own icon', async () => {
    const page = await launched.browser.newPage();
    const fetched = [];
    page.on('request', (request) => fetched.push(request.url()));
    try {
      const address = `http://localhost:${server.address().port}/boomerang.html`;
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
      const elsewhere = fetched.filter((url) => !url.startsWith('data:') && !url.startsWith(address));
      assert.deepEqual(elsewhere, [], 'the page fetched more than itself');
    } finally {
      await page.close();
    }
  });
});
