// Links that carry a throw: the page's address gives the launch values on
// the menu (by the command line's names and rules), refuses a bad one with a
// notice beside the screen, follows the menu, and copies as a link that
// opens on the same menu.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { openPage, sourcePicture, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

async function menuOf(hash, keys = 'xx') {
  const { page, errors } = await openPage(suite.browser, pageFile, undefined, hash);
  await typeScript(page, keys);
  await waitForKeyWait(page);
  return { page, errors };
}

describe('links that carry a throw', { skip }, () => {
  useBrowser(suite, 'boomerang-web-link-');

  for (const [hash, options] of [
    ['#velocity=28.5&aim=20', ['--velocity', '28.5', '--aim', '20']],
    ['#tilt=0&lay-down=50&view-angle=90', ['--tilt', '0', '--lay-down', '50', '--view-angle', '90']],
    ['#velocity=1e1&aim=%32%30', ['--velocity', '10', '--aim', '20']],
  ]) {
    test(`${hash} opens on the menu of ${options.join(' ')}`, async () => {
      const { page, errors } = await menuOf(hash);
      try {
        assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx', options), hash);
        assert.equal(await page.$eval('#link-notice', (n) => n.hidden), true);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  for (const [hash, named] of [
    ['#velocity=51', 'velocity: 51 is out of range'],
    ['#aim=abc', 'aim: "abc" is not a number'],
    ['#velocity=28.5&tilt=-1', 'tilt: -1 is out of range'],
    ['#speed=3', '"speed" is no launch value'],
    ['#velocity=', 'velocity: "" is not a number'],
    [`#aim=${'9'.repeat(5000)}`, 'aim: 999'],
  ]) {
    test(`${hash.slice(0, 24)} shows a one-line notice and keeps the defaults`, async () => {
      const { page, errors } = await openPage(suite.browser, pageFile, undefined, hash);
      try {
        const notice = await page.$eval('#link-notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
        assert.equal(notice.hidden, false);
        assert.ok(notice.text.includes(named), `'${notice.text}' does not say ${named}`);
        assert.ok(!notice.text.includes('\n') && notice.text.length < 250, `not one short line: ${notice.text.length}`);
        await typeScript(page, 'xx');
        await waitForKeyWait(page);
        assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx'), 'the menu');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('the address follows the menu, and the copied link opens on the same menu', async () => {
    const { page, errors } = await menuOf('', 'xx11.1<Enter>33.3<Enter>545<Enter>');
    let link;
    try {
      const expected = 'velocity=1.1&aim=15&tilt=3.3&lay-down=7&view-angle=45';
      assert.equal(await page.evaluate(() => window.location.hash), `#${expected}`);
      await page.evaluate(() => {
        window.copied = [];
        navigator.clipboard.writeText = (text) => { window.copied.push(text); return Promise.resolve(); };
      });
      await page.click('#copy-link');
      await page.waitForFunction(() => window.copied.length === 1, { timeout: 5000 });
      link = await page.evaluate(() => window.copied[0]);
      assert.ok(link.endsWith(`boomerang.html#${expected}`), link);
      assert.deepEqual(errors, []);
      const here = await sourcePicture(page);
      const again = await suite.browser.newPage();
      try {
        await again.goto(link);
        await waitForKeyWait(again);
        await typeScript(again, 'xx');
        await waitForKeyWait(again);
        assertSamePicture(await sourcePicture(again), here, 'the menu of the copied link');
      } finally {
        await again.close();
      }
    } finally {
      await page.close();
    }
  });
});
