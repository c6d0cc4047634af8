// Text that arrives several characters at once (an input method committing a
// number, dictation, dropped text, a paste) reaches the program as the same
// keys typed ahead would: all of them up to the keyboard buffer's 15, the
// first 15 of more; no stream of events stops the program; and should it
// ever stop, the page says so and a key starts it again.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { kSuiteTimeoutMs, openPage, sourcePicture, status, typeScript, useBrowser, waitForKeyWait } from './Browser.mjs';
import { assertSamePicture, missing, nativePicture, pageFile } from './Reference.mjs';

const skip = missing();
const suite = {};

// Ways that text arrives in the page's keyboard field in one go.
const deliveries = {
  // an input method's commit, as the browser's own text insertion
  async insertText(page, text) {
    const session = await page.createCDPSession();
    await session.send('Input.insertText', { text });
    await session.detach();
  },
  // an input method's composition, shown while it grows, then committed
  async composition(page, text) {
    const session = await page.createCDPSession();
    for (let i = 1; i <= text.length; ++i) {
      await session.send('Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
    }
    await session.send('Input.insertText', { text });
    await session.detach();
  },
  // dropped or dictated text: the field's value changes with one input event
  async drop(page, text) {
    await page.evaluate((t) => {
      const field = document.getElementById('keyboard');
      field.value += t;
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertFromDrop', data: t, bubbles: true }));
    }, text);
  },
};

describe('text in one go', { skip, timeout: kSuiteTimeoutMs }, () => {
  useBrowser(suite, 'boomerang-web-text-');

  for (const [how, deliver] of Object.entries(deliveries)) {
    test(`${how} of "28.5" at a number prompt is the entry 28.5`, async () => {
      const { page, errors } = await openPage(suite.browser, pageFile);
      try {
        await typeScript(page, 'xx1');
        await waitForKeyWait(page);
        await deliver(page, '28.5');
        await waitForKeyWait(page);
        assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx128.5'), `${how}: the entry`);
        await typeScript(page, '<Enter>7');
        await waitForKeyWait(page);
        assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx128.5<Enter>7'), `${how}: the plot after it`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  // The same 20 keys at once as the terminal's and the window's tests give
  // (TerminalEndToEnd and RealWindow, KeysAtOnceFillTheKeyboardBuffer): at
  // the menu, "1" opens the velocity's entry and 14 digits follow it; the
  // last five find the buffer full and are dropped.
  for (const how of ['insertText', 'drop']) {
    test(`${how} of twenty keys at once fills the keyboard buffer: the program sees the first 15`, async () => {
      const { page, errors } = await openPage(suite.browser, pageFile);
      try {
        await typeScript(page, 'xx');
        await waitForKeyWait(page);
        await deliveries[how](page, '12345678901234567890');
        await waitForKeyWait(page);
        assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, 'xx123456789012345'), 'the entry');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('20,000 random events leave the program running', async () => {
    // A small page, so that the time goes to the events rather than to painting.
    const { page, errors } = await openPage(suite.browser, pageFile, { width: 320, height: 240 });
    try {
      // Key presses, text of one or more characters, compositions and taps,
      // dispatched inside the page in batches, with time between them for
      // the program's plots and waits.
      const batches = 40, perBatch = 500;
      for (let batch = 0; batch < batches; ++batch) {
        const stopped = await page.evaluate((seed, count) => {
          let state = seed * 2654435761 >>> 0 || 1;
          const next = (n) => {
            state ^= state << 13; state >>>= 0; state ^= state >>> 17; state ^= state << 5; state >>>= 0;
            return state % n;
          };
          const codes = ['Enter', 'Escape', 'Backspace', 'Tab', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Insert',
                         'Delete', 'F1', 'KeyX', 'Digit1', 'Digit7'];
          const alphabet = '0123456789.-Ex1234567 \u00e9\u20ac';
          const field = document.getElementById('keyboard');
          const text = () => Array.from({ length: 1 + next(3) }, () => alphabet[next(alphabet.length)]).join('');
          for (let i = 0; i < count; ++i) {
            const kind = next(10);
            if (kind < 4) {
              const code = codes[next(codes.length)];
              document.dispatchEvent(new KeyboardEvent('keydown', { code, key: code, bubbles: true, cancelable: true }));
            } else if (kind < 8) {
              const t = text();
              field.value += t;
              field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: t, bubbles: true }));
            } else if (kind < 9) {
              const t = text();
              field.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true }));
              field.value += t;
              field.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: t, isComposing: true, bubbles: true }));
              field.dispatchEvent(new CompositionEvent('compositionend', { data: t, bubbles: true }));
            } else {
              document.getElementById('screen').dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true }));
            }
          }
          return window.boomerang.status().stopped;
        }, batch + 1, perBatch);
        assert.equal(stopped, false, `the program stopped in batch ${batch}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      assert.deepEqual(errors, []);
      // Still listening: Esc leaves any entry, 9 ends the program, a key starts it again.
      await page.waitForFunction(() => window.boomerang.status().waiting || window.boomerang.status().ended,
                                 { timeout: 30000 });
      assert.equal((await status(page)).stopped, false);
    } finally {
      await page.close();
    }
  });

  test('a program that stops unexpectedly is reported, and a key starts it again', async () => {
    const { page } = await openPage(suite.browser, pageFile);
    try {
      await typeScript(page, 'xx');
      await waitForKeyWait(page);
      await page.evaluate(() => { try { abort('a test stop'); } catch { /* the stop is reported by the page */ } });
      const notice = await page.$eval('#notice', (n) => ({ hidden: n.hidden, text: n.textContent }));
      assert.equal(notice.hidden, false);
      assert.match(notice.text, /stopped unexpectedly.*Press a key to start it again/);
      assert.equal((await status(page)).stopped, true);
      await Promise.all([page.waitForNavigation(), typeScript(page, 'q')]);
      await waitForKeyWait(page);
      assertSamePicture(await sourcePicture(page), nativePicture(suite.scratch, ''), 'the first page again');
    } finally {
      await page.close();
    }
  });
});
