// Measures the page (not a test; run it by hand, after make web):
//   node tests/web/measure.mjs
// the page's size, the start-up time to the first instruction page, and the
// whole browser's CPU (every process of the headless Chromium, from /proc)
// with the page open at the menu, in an entry (the cursor blinks), while a
// plot grows, and with a blank page for comparison.
import { statSync } from 'node:fs';

import { treeCpuSeconds } from './Cpu.mjs';
import { findChromium, launchBrowser, openPage, status, typeScript, waitForKeyWait } from './Browser.mjs';
import { pageFile } from './Reference.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));


async function cpuShare(pid, action) {
  const start = treeCpuSeconds(pid);
  const began = performance.now();
  await action();
  const seconds = (performance.now() - began) / 1000;
  return { percent: (100 * (treeCpuSeconds(pid) - start)) / seconds, seconds };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The median share of three windows of five seconds each.
async function idleShare(pid) {
  const shares = [];
  for (let i = 0; i < 3; ++i) shares.push((await cpuShare(pid, () => sleep(5000))).percent);
  return `${median(shares).toFixed(2)}% of a core (${shares.map((p) => p.toFixed(2)).join(', ')})`;
}
const launched = await launchBrowser(findChromium());
const pid = launched.browser.process().pid;
try {
  console.log(`page size: ${statSync(pageFile).size} bytes`);

  const startUps = [];
  for (let i = 0; i < 7; ++i) {
    const { page } = await openPage(launched.browser, pageFile);
    startUps.push((await status(page)).firstPictureMs);
    await page.close();
  }
  console.log(`start-up to the first page: median ${median(startUps).toFixed(0)} ms ` +
              `(${startUps.map((t) => t.toFixed(0)).join(', ')})`);

  const blank = await launched.browser.newPage();
  await blank.goto('about:blank');
  await sleep(2000);  // the closed pages' processes are gone, and their CPU with them
  console.log(`blank page: ${await idleShare(pid)}`);
  await blank.close();

  const { page } = await openPage(launched.browser, pageFile);
  await typeScript(page, 'xx');
  await waitForKeyWait(page);
  await sleep(500);
  console.log(`menu: ${await idleShare(pid)}`);

  await typeScript(page, '1');
  await waitForKeyWait(page);
  await sleep(500);
  console.log(`entry (blinking cursor): ${await idleShare(pid)}`);
  await typeScript(page, '32<Enter>');
  await waitForKeyWait(page);

  for (const [name, key] of [['perspective', '6'], ['four-view', '7']]) {
    const before = (await status(page)).graphicsPresents;
    const plot = await cpuShare(pid, async () => {
      await typeScript(page, key);
      await page.waitForFunction(() => window.boomerang.status().waiting, { polling: 50, timeout: 60000 });
    });
    const drawings = (await status(page)).graphicsPresents - before;
    console.log(`${name} plot growing: ${plot.percent.toFixed(1)}% of a core over ${plot.seconds.toFixed(2)} s ` +
                `(${drawings} drawings, ${(drawings / plot.seconds).toFixed(1)} a second)`);
    await typeScript(page, 'x');
    await waitForKeyWait(page);
  }
} finally {
  await launched.close();
}
