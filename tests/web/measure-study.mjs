// Measures the page's study view (not a test; run it by hand, after make web):
//   node tests/web/measure-study.mjs [WIDTHxHEIGHT]
// eight throws flown in the page, then the median time to build a frame of
// them (1600x1200 unless given) in the program's code and to paint it with
// the canvas (read back, so that the browser has drawn it), each frame
// turned a little from the last; then the frames drawn while the mouse
// drags the open view, and while it is left alone, with the browser's CPU.
import { treeCpuSeconds } from './Cpu.mjs';
import { findChromium, launchBrowser, openPage, typeScript, waitForKeyWait } from './Browser.mjs';
import { pageFile } from './Reference.mjs';

const [width, height] = (process.argv[2] || '1600x1200').split('x').map(Number);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const velocities = [32, 30, 28, 26, 24, 22, 20, 18];

const launched = await launchBrowser(findChromium());
const pid = launched.browser.process().pid;
try {
  const { page } = await openPage(launched.browser, pageFile, { width: 1280, height: 900 });
  await typeScript(page, 'xx');
  await waitForKeyWait(page);
  for (const v of velocities) {
    // Each plot runs to its end before the key that leaves it.
    await typeScript(page, `1${v}<Enter>6`);
    await waitForKeyWait(page, 60000);
    await typeScript(page, 'x');
    await waitForKeyWait(page);
  }
  await page.click('#study-toggle');
  await page.waitForFunction(() => window.boomerang.study().frames > 0, { timeout: 10000 });

  const shown = await page.$$eval('#readout-throws label', (labels) => labels.length);
  if (shown !== velocities.length) throw new Error(`the view shows ${shown} throws, not ${velocities.length}`);
  const runs = [];
  for (let i = 0; i < 5; ++i) runs.push(await page.evaluate((w, h) => window.boomerang.measureStudy(w, h, 40), width, height));
  const best = runs.reduce((a, b) => (a.buildMs + a.paintMs <= b.buildMs + b.paintMs ? a : b));
  console.log(`${velocities.length} throws at ${width}x${height}, ${best.items} items: build ${best.buildMs.toFixed(2)} ms, ` +
              `paint ${best.paintMs.toFixed(2)} ms, frame ${(best.buildMs + best.paintMs).toFixed(2)} ms ` +
              `(medians of 40 frames; per run: ${runs.map((r) => (r.buildMs + r.paintMs).toFixed(2)).join(', ')} ms)`);

  const box = await page.$eval('#study-canvas', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, width: e.width, height: e.height };
  });
  const frames = async () => (await page.evaluate(() => window.boomerang.study())).frames;
  const before = await frames();
  const began = performance.now();
  await page.mouse.move(box.x, box.y);
  await page.mouse.down();
  for (let i = 0; i < 60; ++i) await page.mouse.move(box.x + 4 * i, box.y + i);
  await page.mouse.up();
  const seconds = (performance.now() - began) / 1000;
  console.log(`dragging the ${box.width}x${box.height} view for ${seconds.toFixed(2)} s (60 moves): ` +
              `${(await frames()) - before} frames`);

  await sleep(500);
  const idleFrames = await frames();
  const cpu = treeCpuSeconds(pid);
  await sleep(5000);
  console.log(`left alone for 5 s: ${(await frames()) - idleFrames} frames, ` +
              `the browser ${((100 * (treeCpuSeconds(pid) - cpu)) / 5).toFixed(2)}% of a core`);
} finally {
  await launched.close();
}
