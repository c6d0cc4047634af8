// The page's readout data: every state of a flight reaches the page as a
// "boomerang-readout" event whose detail is {lines, verdict, finished}, with
// the very texts of the headless front-end's --report for the same keys.
// Needs the page (make web), the native build, Chromium and puppeteer-core.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { launchBrowser, openPage, typeScript, waitForKeyWait } from './Browser.mjs';
import { chromium, executable, missing, pageFile } from './Reference.mjs';

const skip = missing();

// The finished flights of a headless run of the keys, from --report -.
function nativeReports(script) {
  const run = spawnSync(executable, ['--frontend=headless', '--keys', script, '--report', '-'], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

describe('the readout in Chromium', { skip }, () => {
  let launched;
  before(async () => { launched = await launchBrowser(chromium); });
  after(async () => { if (launched) await launched.close(); });

  test('each state of a flight comes as an event, the last with the verdict of the headless report', async () => {
    const { page, errors } = await openPage(launched.browser, pageFile);
    try {
      await page.evaluate(() => {
        window.readouts = [];
        window.addEventListener('boomerang-readout', (e) => window.readouts.push(e.detail));
      });
      // Each part typed once the program waits, so no key cuts a flight short.
      const parts = ['xx6', 'x1 0<Enter>7'];
      for (const part of parts) {
        await typeScript(page, part);
        await waitForKeyWait(page);
      }
      const script = parts.join('');
      const readouts = await page.evaluate(() => window.readouts);
      const native = nativeReports(`${script}x`);
      assert.equal(native.length, 2);

      // The default throw: the launch state and 74 steps, then the failed one's launch.
      const finished = readouts.filter((r) => r.finished);
      assert.equal(finished.length, 2);
      const first = readouts.indexOf(finished[0]);
      assert.equal(first, 74, 'one event for the launch and one for each step');
      for (const r of readouts.slice(0, first)) {
        assert.equal(r.verdict, null);
        assert.deepEqual(r.lines.slice(0, 5), native[0].lines.slice(0, 5));
      }
      for (let i = 0; i < 2; ++i) {
        assert.deepEqual(finished[i].lines, native[i].lines);
        assert.equal(finished[i].verdict, native[i].verdict);
      }
      assert.equal(finished[0].verdict, 'Came back to 1.2 m at 6.6 s');
      assert.ok(finished[0].lines.includes('Flight time 7.4 s'), finished[0].lines.join(' | '));
      assert.ok(finished[0].lines.includes('Touch-down 5.4 m away at 7.3 s'), finished[0].lines.join(' | '));
      assert.equal(finished[1].verdict, 'Stopped at 0.0 s by a division by zero');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
