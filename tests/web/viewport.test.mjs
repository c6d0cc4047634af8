// The page on every kind of screen: after the default throw's plot the
// verdict lies wholly inside the page and inside every box that could clip
// it; the toolbar, while shown, meets neither the picture, nor the readout,
// nor the keys; Ctrl+F6 and the toolbar's button hide and show the readout;
// back at the menu the readout shows the menu's values over the last
// throw's, under a heading that names it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { kSuiteTimeoutMs, openPage, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { missing, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};
const verdict = 'Came back to 1.2 m at 6.6 s';

// Where the verdict is, and every box between it and the page that clips what it holds.
function placement(page, text) {
  return page.evaluate((wanted) => {
    const plain = (s) => s.replace(/\u00a0/g, ' ');
    const element = [...document.querySelectorAll('#readout *')]
      .find((e) => e.children.length === 0 && plain(e.textContent) === wanted);
    if (!element) return null;
    const box = (r) => ({ x: r.x, y: r.y, right: r.right, bottom: r.bottom });
    const clips = [{ name: 'the page', x: 0, y: 0, right: window.innerWidth, bottom: window.innerHeight }];
    for (let a = element.parentElement; a; a = a.parentElement) {
      const style = window.getComputedStyle(a);
      if (style.display === 'none' || style.visibility === 'hidden') clips.push({ name: `${a.id} (hidden)`, x: 0, y: 0, right: 0, bottom: 0 });
      if (style.overflowX === 'visible' && style.overflowY === 'visible' && style.clipPath === 'none') continue;
      const r = a.getBoundingClientRect();
      const x = r.x + a.clientLeft, y = r.y + a.clientTop;
      clips.push({ name: a.id || a.tagName, x, y, right: x + a.clientWidth, bottom: y + a.clientHeight, clipPath: style.clipPath });
    }
    return { box: box(element.getBoundingClientRect()), clips };
  }, text);
}

function assertVisible(found, name) {
  assert.ok(found, `${name}: no element holds the verdict`);
  const { box, clips } = found;
  assert.ok(box.right - box.x > 0 && box.bottom - box.y > 0, `${name}: an empty verdict`);
  for (const c of clips) {
    assert.ok(c.clipPath === undefined || c.clipPath === 'none', `${name}: ${c.name} is clipped to nothing`);
    assert.ok(box.x >= c.x - 0.5 && box.y >= c.y - 0.5 && box.right <= c.right + 0.5 && box.bottom <= c.bottom + 0.5,
              `${name}: the verdict ${JSON.stringify(box)} is cut by ${c.name} ${JSON.stringify(c)}`);
  }
}

async function boxes(page) {
  return page.evaluate(() => {
    const of = (selector) => {
      const e = document.querySelector(selector);
      if (!e || e.hidden) return null;
      const r = e.getBoundingClientRect();
      return r.width > 1 && r.height > 1 ? { x: r.x, y: r.y, right: r.right, bottom: r.bottom } : null;
    };
    return { picture: of('#screen'), toolbar: of('#buttons'), readout: of('#readout'), keys: of('#touch-keys'),
             toolbarShown: !document.body.classList.contains('quiet') };
  });
}

function assertToolbarClear(b, name) {
  assert.ok(b.toolbar, `${name}: no toolbar`);
  assert.ok(b.toolbarShown, `${name}: the toolbar is not shown`);
  const meets = (p, q) => p.x < q.right - 0.5 && q.x < p.right - 0.5 && p.y < q.bottom - 0.5 && q.y < p.bottom - 0.5;
  for (const other of ['picture', 'readout', 'keys']) {
    if (b[other]) assert.ok(!meets(b.toolbar, b[other]), `${name}: the toolbar ${JSON.stringify(b.toolbar)} meets the ${other} ${JSON.stringify(b[other])}`);
  }
}

// Until the page has laid itself out for its new size.
async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

async function tapKey(page, name) {
  const selector = `#touch-keys ::-p-aria([name="${name}"][role="button"])`;
  await page.waitForSelector(selector, { visible: true, timeout: 5000 });
  await page.tap(selector);
  await waitForKeyWait(page);
}

describe('the page on every kind of screen', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-viewport-');

  test('on a desktop of any shape the verdict shows whole, clear of the toolbar', async () => {
    const { page, errors } = await openPage(suite.browser, pageFile, { width: 1280, height: 800 });
    try {
      await typeScript(page, 'xx6');
      await waitForKeyWait(page);
      for (const [width, height] of [[1280, 800], [1440, 900], [1680, 1050], [1067, 800], [1024, 768], [1920, 1080],
                                     [2560, 1440], [800, 1000], [768, 1024], [360, 640], [640, 360], [1440, 2560]]) {
        const name = `${width} x ${height}`;
        await page.setViewport({ width, height });
        await settle(page);
        await page.mouse.move(width / 2, height / 2);
        await page.mouse.move(width / 3, height / 3);
        assertVisible(await placement(page, verdict), name);
        const b = await boxes(page);
        assertToolbarClear(b, name);
        assert.ok(Math.abs((b.picture.right - b.picture.x) * 3 - (b.picture.bottom - b.picture.y) * 4) <= 4, `${name}: not 4:3`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  for (const [width, height] of [[390, 844], [844, 390], [375, 667], [667, 375], [360, 640], [640, 360], [768, 1024]]) {
    test(`on a touch screen of ${width} x ${height} the verdict shows whole, clear of the toolbar and the keys`, async () => {
      const viewport = { width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
      const { page, errors } = await openPage(suite.browser, pageFile, viewport);
      try {
        for (const key of ['Continue', 'Continue', '6']) await tapKey(page, key);
        await page.tap('#readout');  // a touch shows the toolbar
        assertVisible(await placement(page, verdict), `${width} x ${height}`);
        assertToolbarClear(await boxes(page), `${width} x ${height}`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('Ctrl+F6 and the button hide and show the readout; hidden, screen readers still have the verdict', async () => {
    const { page, errors } = await openPage(suite.browser, pageFile, { width: 1280, height: 800 });
    try {
      await typeScript(page, 'xx6');
      await waitForKeyWait(page);
      const shown = await boxes(page);
      await page.keyboard.down('Control');
      await page.keyboard.press('F6');
      await page.keyboard.up('Control');
      await settle(page);
      const hidden = await boxes(page);
      assert.equal(hidden.readout, null, 'the readout still shows');
      assert.ok(hidden.picture.bottom - hidden.picture.y > shown.picture.bottom - shown.picture.y, 'the picture did not grow');
      assert.equal(await page.$eval('#readout-verdict', (e) => e.getAttribute('aria-live')), 'polite');
      assert.equal(await page.$eval('#readout-verdict', (e) => e.textContent.replace(/\u00a0/g, ' ')), verdict);
      assert.equal(await page.$eval('#readout-toggle', (e) => e.getAttribute('aria-pressed')), 'false');
      assert.equal((await page.evaluate(() => window.boomerang.status())).keysBuffered, 0, 'Ctrl+F6 reached the program');
      await page.mouse.move(10, 10);
      await page.click('#readout-toggle');
      await settle(page);
      assert.deepEqual(await boxes(page), { ...shown, toolbarShown: true });
      assertVisible(await placement(page, verdict), 'shown again');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  for (const [name, viewport, tap] of [
    ['on a desktop', { width: 1067, height: 800 }, false],
    ['on a phone', { width: 375, height: 667, hasTouch: true, isMobile: true }, true],
  ]) {
    test(`back at the menu ${name} the readout shows its values over the last throw's, named by its heading`, async () => {
      const { page, errors } = await openPage(suite.browser, pageFile, viewport);
      try {
        if (tap) {
          for (const key of ['Continue', 'Continue', '6', 'Continue', '1', '2', '5', 'Enter']) await tapKey(page, key);
        } else {
          await typeScript(page, 'xx6');
          await waitForKeyWait(page);
          await typeScript(page, 'x125<Enter>');
          await waitForKeyWait(page);
        }
        const shown = await page.evaluate(() => {
          const lines = (id) => [...document.getElementById(id).children].map((e) => e.textContent.replace(/\u00a0/g, ' '));
          const heading = document.getElementById('readout-heading');
          return { launch: lines('readout-launch'), heading: heading.textContent.replace(/\u00a0/g, ' '),
                   flight: lines('readout-flight'),
                   colours: [getComputedStyle(heading).color, getComputedStyle(document.getElementById('readout-launch')).color] };
        });
        assert.deepEqual(shown.launch, ['Velocity 25 m/s', 'Aim 15\u00b0', 'Tilt 10\u00b0', 'Lay-down 7\u00b0', 'View 30\u00b0']);
        assert.equal(shown.heading, 'Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0');
        assert.deepEqual(shown.flight, ['Flight time 7.4 s', 'Highest 7.8 m at 1.2 s', 'Closest return 1.2 m at 6.6 s',
                                        'Touch-down 5.4 m away at 7.3 s']);
        assert.notEqual(shown.colours[0], shown.colours[1], 'the heading looks like the values');
        // The heading comes before the verdict it names, wherever the verdict goes.
        const order = await page.evaluate(() => {
          const top = (id) => document.getElementById(id).getBoundingClientRect().top;
          return top('readout-heading') < top('readout-verdict');
        });
        assert.ok(order, 'the verdict is above its heading');
        assertVisible(await placement(page, verdict), name);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }
});
