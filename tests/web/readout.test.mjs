// The page's readout data: a flight's states reach the page as
// "boomerang-readout" events whose detail is {launch, heading, flight,
// verdict, finished}, at most five a second while it is flown and its end at
// once, with the very texts of the headless front-end's --report for the
// same keys; each time the menu is drawn, its own values, and after a throw
// that throw's figures under a heading with its values.
// Needs the page (make web), the native build, Chromium and puppeteer-core.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

import { kSuiteTimeoutMs, launchBrowser, openPage, typeScript, waitForKeyWait } from './Browser.mjs';
import { chromium, executable, missing, pageFile } from './Reference.mjs';

const skip = missing();

// The finished flights of a headless run of the keys, from --report -.
function nativeReports(script) {
  const run = spawnSync(executable, ['--frontend=headless', '--keys', script, '--report', '-'], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

describe('the readout in Chromium', { skip, timeout: kSuiteTimeoutMs }, () => {
  let launched;
  before(async () => { launched = await launchBrowser(chromium); });
  after(async () => { if (launched) await launched.close(); });

  test('each state of a flight comes as an event, the last with the verdict of the headless report', async () => {
    const { page, errors } = await openPage(launched.browser, pageFile);
    try {
      await page.evaluate(() => {
        window.readouts = [];
        window.readoutTimes = [];
        window.addEventListener('boomerang-readout', (e) => {
          window.readouts.push(e.detail);
          window.readoutTimes.push(performance.now());
        });
      });
      // Each part typed once the program waits, so no key cuts a flight short.
      const parts = ['xx6', 'x1 0<Enter>7'];
      for (const part of parts) {
        await typeScript(page, part);
        await waitForKeyWait(page);
      }
      const script = parts.join('');
      const readouts = await page.evaluate(() => window.readouts);
      const times = await page.evaluate(() => window.readoutTimes);
      const native = nativeReports(`${script}x`);
      assert.equal(native.length, 2);
      const launch = (r) => r.lines.slice(0, 5), flight = (r) => r.lines.slice(5);

      // The menu's, then the default throw's states as it grows (about 2.4 s
      // at 30 steps a second): a new one at most every 200 ms, yet enough
      // of them that the figures move, and its end.
      const plotted = readouts.filter((r) => r.heading === null && r.flight.length > 0);
      const finished = plotted.filter((r) => r.finished);
      assert.equal(finished.length, 2);
      const flying = plotted.slice(0, plotted.indexOf(finished[0]));
      assert.ok(flying.length >= 6 && flying.length <= 14, `${flying.length} states shown during the flight`);
      assert.equal(new Set(flying.map((r) => JSON.stringify(r.flight))).size, flying.length, 'a state shown twice');
      const at = flying.map((r) => times[readouts.indexOf(r)]);
      for (let i = 1; i < at.length; ++i) assert.ok(at[i] - at[i - 1] >= 180, `states ${(at[i] - at[i - 1]).toFixed(1)} ms apart`);
      for (const r of flying) {
        assert.equal(r.verdict, null);
        assert.deepEqual(r.launch, launch(native[0]));
      }
      for (let i = 0; i < 2; ++i) {
        assert.deepEqual([finished[i].launch, finished[i].flight], [launch(native[i]), flight(native[i])]);
        assert.equal(finished[i].verdict, native[i].verdict);
      }
      assert.equal(finished[0].verdict, 'Came back to 1.2 m at 6.6 s');
      assert.ok(finished[0].flight.includes('Flight time 7.4 s'), finished[0].flight.join(' | '));
      assert.ok(finished[0].flight.includes('Touch-down 5.4 m away at 7.3 s'), finished[0].flight.join(' | '));
      assert.equal(finished[1].verdict, 'Stopped at 0.0 s by a division by zero');

      // The menu: first with no throw; then, after the first, with velocity 0
      // typed, the menu's values over the last throw's figures.
      const menus = readouts.filter((r) => r.heading !== null || r.flight.length === 0);
      assert.deepEqual(menus[0], { launch: launch(native[0]), heading: null, flight: [], verdict: null, finished: false });
      const changed = menus.find((r) => r.launch[0] === 'Velocity 0 m/s');
      assert.ok(changed, 'no menu readout with the new velocity');
      assert.deepEqual(changed, {
        launch: launch(native[1]),
        heading: 'Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0',
        flight: flight(native[0]), verdict: native[0].verdict, finished: true,
      });
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});
