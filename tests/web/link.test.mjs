// Links that carry a throw: the page's address gives the launch values on
// the menu (by the command line's names and rules), refuses a bad one with a
// notice beside the screen, follows the menu, copies as a link that opens
// on the same menu, and, changed on the open page, sets the menu to its
// values as loading it does (elsewhere than the menu, when the menu is next
// drawn).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { kSuiteTimeoutMs, openPage, sourcePicture, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

async function menuOf(hash, keys = 'xx') {
  const { page, errors } = await openPage(suite.browser, pageFile, undefined, hash);
  await typeScript(page, keys);
  await waitForKeyWait(page);
  return { page, errors };
}

describe('links that carry a throw', { skip, timeout: kSuiteTimeoutMs }, () => {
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
    ['#speed=3', 'speed: "3" is no plot speed, expected paced or instant'],
    ['#pace=3', '"pace" is no launch value'],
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

  const setHash = (page, hash) => page.evaluate((h) => { window.location.hash = h; }, hash);

  test('a new address at the menu sets the menu to its values, the others to their defaults', async () => {
    const { page, errors } = await menuOf('', 'xx35<Enter>');
    try {
      await setHash(page, '#velocity=28.5&aim=20');
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx', ['--velocity', '28.5', '--aim', '20']),
                        'the menu of the new address');
      assert.equal(await page.evaluate(() => window.location.hash), '#velocity=28.5&aim=20&tilt=10&lay-down=7&view-angle=30');
      const launch = await page.$eval('#readout-launch', (e) => e.textContent.replace(/\u00a0/g, ' '));
      assert.ok(launch.startsWith('Velocity 28.5 m/sAim 20\u00b0'), launch);
      // A value that the menu shows rounded still flies as the address gives it.
      await setHash(page, '#velocity=33.389652&aim=0.000038146973');
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page),
                        nativePicture(suite.scratch, 'xx', ['--velocity', '33.389652', '--aim', '0.000038146973']), 'exact values');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test('a new address during a plot sets the menu when it is next drawn', async () => {
    const { page, errors } = await menuOf('', 'xx6');
    try {
      await setHash(page, '#tilt=20');
      await new Promise((resolve) => setTimeout(resolve, 200));
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx6'), 'the plot, unchanged');
      assert.equal(await page.evaluate(() => window.location.hash), '#tilt=20', 'the address does not stay as given');
      await typeScript(page, 'x');
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx', ['--tilt', '20']), 'the menu after it');
      assert.equal(await page.evaluate(() => window.location.hash), '#velocity=32&aim=15&tilt=20&lay-down=7&view-angle=30');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test('a bad new address shows the notice and the menu keeps its values and its address', async () => {
    const { page, errors } = await menuOf('', 'xx225<Enter>');
    try {
      await setHash(page, '#velocity=99');
      await waitForKeyWait(page);
      const notice = await page.$eval('#link-notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
      assert.equal(notice.hidden, false);
      assert.ok(notice.text.includes('velocity: 99 is out of range') && notice.text.includes('keeps its values'), notice.text);
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx225<Enter>'), 'the menu, unchanged');
      assert.equal(await page.evaluate(() => window.location.hash), '#velocity=32&aim=25&tilt=10&lay-down=7&view-angle=30');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
