// Measures the page's main thread through the DevTools protocol (not a
// test; run it by hand, after make web):
//   node tests/web/measure-main.mjs
// the share of the renderer's main thread that the page takes at the menu,
// in an entry and while a default plot grows (paced, and at once), the
// main-thread time of one drawing and how soon a plot at once is shown; and
// for comparison a blank page that changes one word every animation frame,
// the least that anything drawn at 60 frames a second costs.
import { findChromium, launchBrowser, openPage, status, typeScript, waitForKeyWait } from './Browser.mjs';
import { pageFile } from './Reference.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The main thread's busy seconds so far (the protocol's TaskDuration).
async function busy(page) {
  return (await page.metrics()).TaskDuration;
}

async function share(page, action) {
  const start = await busy(page);
  const began = performance.now();
  await action();
  const seconds = (performance.now() - began) / 1000;
  const used = (await busy(page)) - start;
  return { percent: (100 * used) / seconds, used, seconds };
}

const plotDone = (page) =>
  page.waitForFunction(() => { const s = window.boomerang.status(); return s.waiting && s.context === 'plot'; },
                       { polling: 100, timeout: 60000 });

async function idle(page) {
  const shares = [];
  for (let i = 0; i < 3; ++i) shares.push((await share(page, () => sleep(3000))).percent);
  return `${median(shares).toFixed(2)}% (${shares.map((p) => p.toFixed(2)).join(', ')})`;
}

const launched = await launchBrowser(findChromium());
try {
  {
    const page = await launched.browser.newPage();
    await page.goto('about:blank');
    await page.evaluate(() => {
      document.body.textContent = '0';
      const frame = () => { document.body.textContent = String(Number(document.body.textContent) + 1); requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
    });
    const blank = await share(page, () => sleep(3000));
    console.log(`blank page changing a word every frame: ${blank.percent.toFixed(2)}% of the main thread, ` +
                `${((1000 * blank.used) / (60 * blank.seconds)).toFixed(3)} ms a frame`);
    await page.close();
  }
  {
    const { page } = await openPage(launched.browser, pageFile);
    await typeScript(page, 'xx1');
    await waitForKeyWait(page);
    await sleep(500);
    console.log(`entry: ${await idle(page)} of the main thread`);
    await page.close();
  }
  for (const hash of ['', '#speed=instant']) {
    const { page } = await openPage(launched.browser, pageFile, undefined, hash);
    await typeScript(page, 'xx');
    await waitForKeyWait(page);
    await sleep(500);
    if (!hash) console.log(`menu: ${await idle(page)} of the main thread`);
    const runs = [];
    for (let i = 0; i < 5; ++i) {
      const before = (await status(page)).graphicsPresents;
      // From the key's event to the plot's wait, timed inside the page.
      await page.evaluate(() => {
        window.__plotStart = -1;
        window.addEventListener('keydown', () => { window.__plotStart = performance.now(); }, { once: true, capture: true });
      });
      const plot = await share(page, async () => {
        await typeScript(page, '6');
        await plotDone(page);
      });
      const ms = await page.evaluate(() => window.boomerang.status().lastPaintMs - window.__plotStart);
      const drawings = (await status(page)).graphicsPresents - before;
      runs.push({ ...plot, drawings, ms });
      await typeScript(page, 'x');
      await waitForKeyWait(page);
      await sleep(300);
    }
    const m = (f) => median(runs.map(f));
    console.log(`${hash || 'paced'} plot: ${m((r) => r.percent).toFixed(2)}% of the main thread, ` +
                `${m((r) => (1000 * r.used) / r.drawings).toFixed(3)} ms a drawing, ${m((r) => r.drawings)} drawings, ` +
                `whole plot shown ${m((r) => r.ms).toFixed(1)} ms after the key (main thread ${(1000 * m((r) => r.used)).toFixed(1)} ms)`);
    await page.close();
  }
} finally {
  await launched.close();
}
