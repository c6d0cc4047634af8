// The page on a touch screen: the on-screen keys follow what the program
// waits for, send the keyboard's keys, and share the page with the picture
// (and the readout) upright and on its side; soft keyboards' edits are keys.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { kSuiteTimeoutMs, withOpenPage, sourcePicture, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

const phone = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const phoneOnItsSide = { ...phone, width: 844, height: 390 };
const menuNames = ['1', '2', '3', '4', '5', '6', '7', '9'];
const entryNames = ['7', '8', '9', '.', 'Backspace', 'Del', 'Esc', '4', '5', '6', '-', 'Left', 'Right', 'Ins',
                    '1', '2', '3', '0', 'E', 'End', 'Enter'];

async function keyNames(page) {
  return page.$$eval('#touch-keys button', (buttons) => buttons.map((b) => b.getAttribute('aria-label')));
}

// Found by its accessible name and role, as a screen reader finds it.
async function tapKey(page, name) {
  const selector = `#touch-keys ::-p-aria([name="${name}"][role="button"])`;
  await page.waitForSelector(selector, { visible: true, timeout: 5000 });
  await page.tap(selector);
  await waitForKeyWait(page);
}

async function box(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right, bottom: r.bottom };
  });
}

const withPage = (viewport, body) => withOpenPage(suite.browser, pageFile, viewport, body);

describe('the page on a touch screen', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-touch-');

  for (const [name, viewport] of [['upright', phone], ['on its side', phoneOnItsSide]]) {
    test(`a session by taps alone, ${name}, ends on the headless picture`, () => withPage(viewport, async (page) => {
      assert.deepEqual(await keyNames(page), ['Continue'], 'the keys of an instruction page');
      await tapKey(page, 'Continue');
      await tapKey(page, 'Continue');
      assert.deepEqual(await keyNames(page), menuNames, 'the keys of the menu');
      await tapKey(page, '1');
      assert.deepEqual(await keyNames(page), entryNames, 'the keys of number entry');
      for (const key of ['2', '8', '.', '5', 'Enter']) await tapKey(page, key);
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx128.5<Enter>'), 'the menu');
      await tapKey(page, '7');
      assert.deepEqual(await keyNames(page), ['Continue'], 'the keys of a plot');
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx128.5<Enter>7'), 'the plot');

      // The picture, whole and 4:3, and the keys share the page without overlapping.
      const picture = await box(page, '#screen');
      const keys = await box(page, '#touch-keys');
      assert.ok(Math.abs(picture.width * 3 - picture.height * 4) <= 4, `a picture of ${picture.width} x ${picture.height}`);
      // The buttons have a strip of their own, clear of the picture and the keys.
      const bar = await box(page, '#buttons');
      for (const b of [picture, keys]) {
        assert.ok(bar.x >= b.right - 0.5 || bar.right <= b.x + 0.5 || bar.y >= b.bottom - 0.5 || bar.bottom <= b.y + 0.5,
                  `the buttons ${JSON.stringify(bar)} meet ${JSON.stringify(b)}`);
      }
      for (const b of [picture, keys, bar]) {
        assert.ok(b.x >= 0 && b.y >= 0 && b.right <= viewport.width + 0.5 && b.bottom <= viewport.height + 0.5,
                  `${JSON.stringify(b)} leaves the page`);
      }
      if (viewport.height > viewport.width) {
        assert.equal(picture.y, bar.bottom, 'the picture is not right under the buttons');
        assert.ok(Math.abs(picture.width - viewport.width) <= 1, 'the picture is not across the full width');
        assert.ok(keys.y >= picture.bottom - 0.5, 'the keys are not below the picture');
      } else {
        assert.ok(keys.x >= picture.right - 0.5, 'the keys are not beside the picture');
        assert.ok(Math.abs(picture.height - viewport.height) <= 1, 'the picture is not the full height');
      }
    }));
  }

  test('a tap on the picture goes on from a page and a plot, and shows the buttons', () => withPage(phone, async (page) => {
    await page.evaluate(() => document.body.classList.add('quiet'));
    await page.tap('#screen');
    await waitForKeyWait(page);
    assert.equal(await page.evaluate(() => document.body.classList.contains('quiet')), false, 'the buttons stay hidden');
    await page.tap('#screen');
    await waitForKeyWait(page);
    assert.equal((await status(page)).context, 'menu');
    await page.tap('#screen');  // no key on the menu
    await waitForKeyWait(page);
    assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx'), 'the menu');
  }));

  test("a soft keyboard's Enter and Backspace end and edit an entry", () => withPage(phone, async (page) => {
    await typeScript(page, 'xx1');
    await waitForKeyWait(page);
    const session = await page.createCDPSession();
    // What such a keyboard sends: key downs that name no key, then the edit.
    const softKey = async (inputType, text) => {
      await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
      await page.evaluate((type, t) => {
        const field = document.getElementById('keyboard');
        const e = new InputEvent('beforeinput', { inputType: type, data: t, bubbles: true, cancelable: true });
        if (field.dispatchEvent(e) && t) {
          field.value += t;
          field.dispatchEvent(new InputEvent('input', { inputType: type, data: t, bubbles: true }));
        }
      }, inputType, text);
      await session.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
      await waitForKeyWait(page);
    };
    await softKey('insertText', '29');
    await softKey('deleteContentBackward', null);
    await softKey('insertText', '8.5');
    await softKey('insertLineBreak', null);
    await session.detach();
    assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx128.5<Enter>'), 'the menu after the entry');
  }));

  test('a keyboard puts the keys away and the picture takes the page; a touch brings them back', () =>
    withPage(phone, async (page) => {
      await page.keyboard.press('x');
      await waitForKeyWait(page);
      assert.equal((await status(page)).touch, false);
      assert.equal(await page.$eval('#touch-keys', (k) => k.hidden), true);
      const picture = await box(page, '#screen');
      const bar = await box(page, '#buttons');
      assert.ok(Math.abs(picture.y - (bar.bottom + phone.height - picture.height) / 2) <= 1 &&
                Math.abs(picture.width - phone.width) <= 1, 'the picture is not across the page under the buttons');
      await page.tap('#screen');
      await waitForKeyWait(page);
      assert.equal((await status(page)).touch, true);
      assert.deepEqual(await keyNames(page), menuNames);
    }));

  // The readout's data as the program's run hands it to the page.
  const report = { launch: ['Velocity 32 m/s', 'Aim 15\u00b0'], heading: null,
                   flight: ['Flight time 7.4 s', 'Touch-down 6.1 m away at 7.3 s'],
                   verdict: 'Landed 6.1 m away', finished: true };
  for (const [name, viewport, where] of [
    ['beside the picture on a wide page', { width: 1280, height: 720 }, 'right'],
    ['below the picture on a 4:3 page', { width: 1067, height: 800 }, 'below'],
    ['between the picture and the keys upright', phone, 'between'],
    ['beside the picture over the keys on its side', phoneOnItsSide, 'right'],
    ['for screen readers only when it is hidden', { width: 1067, height: 800 }, 'none'],
  ]) {
    test(`the readout shows as text ${name}`, () => withPage(viewport, async (page) => {
      await page.evaluate((detail) => window.dispatchEvent(new CustomEvent('boomerang-readout', { detail })), report);
      if (where === 'none') await page.click('#readout-toggle');
      const panel = await page.$eval('#readout', (e) => ({ text: e.innerText, hidden: e.hidden }));
      assert.equal(panel.hidden, false);
      const verdict = await page.$eval('#readout-verdict', (e) => ({ text: e.textContent, live: e.getAttribute('aria-live') }));
      assert.deepEqual(verdict, { text: report.verdict.replace(/ (?=m\b)/g, '\u00a0'), live: 'polite' });
      const text = (await page.$eval('#readout', (e) => e.textContent)).replace(/\u00a0/g, ' ');
      for (const line of [...report.launch, ...report.flight]) assert.ok(text.includes(line), `no '${line}' in '${text}'`);
      const picture = await box(page, '#screen');
      const readout = await box(page, '#readout');
      if (where === 'none') {
        assert.ok(readout.width <= 1 && readout.height <= 1, `the readout covers ${JSON.stringify(readout)}`);
        return;
      }
      assert.ok(readout.width >= 100 && readout.height >= 60, `a readout of ${readout.width} x ${readout.height}`);
      if (where === 'right') assert.ok(readout.x >= picture.right - 0.5, 'the readout is not beside the picture');
      if (where === 'below') assert.ok(readout.y >= picture.bottom - 0.5, 'the readout is not below the picture');
      if (where === 'between') {
        const keys = await box(page, '#touch-keys');
        assert.ok(readout.y >= picture.bottom - 0.5 && readout.bottom <= keys.y + 0.5, 'the readout is not between');
      }
      assert.ok(readout.right <= viewport.width + 0.5 && readout.bottom <= viewport.height + 0.5, 'the readout leaves the page');
    }));
  }
});
