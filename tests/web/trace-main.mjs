// Where the renderer's main thread spends a paced default plot, from the
// DevTools protocol's trace (not a test; run it by hand, after make web):
//   node tests/web/trace-main.mjs [hash] [trace.json]
// the main thread's events summed by name (each event's own time, without
// the events inside it), the animation frames and timers run, the frames the
// compositor drew and the plot's drawings.
import { writeFileSync } from 'node:fs';

import { findChromium, launchBrowser, openPage, status, typeScript, waitForKeyWait } from './Browser.mjs';
import { pageFile } from './Reference.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const hash = process.argv[2] || '';
const save = process.argv[3];

const launched = await launchBrowser(findChromium());
try {
  const { page } = await openPage(launched.browser, pageFile, undefined, hash);
  await typeScript(page, 'xx');
  await waitForKeyWait(page);
  await sleep(500);
  const before = (await status(page)).graphicsPresents;
  await page.tracing.start({
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc', 'v8', 'gpu',
                 'viz', 'disabled-by-default-devtools.timeline.frame'],
  });
  const began = performance.now();
  await typeScript(page, '6');
  await page.waitForFunction(() => { const s = window.boomerang.status(); return s.waiting && s.context === 'plot'; },
                             { polling: 100, timeout: 60000 });
  const seconds = (performance.now() - began) / 1000;
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  const drawings = (await status(page)).graphicsPresents - before;
  if (save) writeFileSync(save, JSON.stringify(trace));

  const events = trace.traceEvents;
  const threadName = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') threadName.set(`${e.pid}:${e.tid}`, e.args.name);
  }
  // The page's renderer: the process whose main thread ran the most script.
  const mains = [...threadName].filter(([, name]) => name === 'CrRendererMain').map(([key]) => key);
  const busyOf = (key) => events.filter((e) => `${e.pid}:${e.tid}` === key && e.ph === 'X' && e.name === 'RunTask')
    .reduce((sum, e) => sum + (e.dur || 0), 0);
  const main = mains.sort((a, b) => busyOf(b) - busyOf(a))[0];
  const complete = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X' && e.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  // Each event's own time: its duration less that of the events directly inside it.
  const self = new Map();
  const count = new Map();
  const stack = [];
  const finish = (done) => self.set(done.name, (self.get(done.name) || 0) + done.dur - done.inner);
  for (const e of complete) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) finish(stack.pop());
    if (stack.length) stack[stack.length - 1].inner += e.dur;
    stack.push({ name: e.name, ts: e.ts, dur: e.dur, inner: 0 });
    count.set(e.name, (count.get(e.name) || 0) + 1);
  }
  while (stack.length) finish(stack.pop());

  const runTask = complete.filter((e) => e.name === 'RunTask').reduce((s, e) => s + e.dur, 0) / 1000;
  console.log(`${hash || 'paced'} plot: ${drawings} drawings in ${seconds.toFixed(2)} s; main thread RunTask ` +
              `${runTask.toFixed(1)} ms (${((100 * runTask) / (1000 * seconds)).toFixed(2)}%), ` +
              `${(runTask / drawings).toFixed(3)} ms a drawing`);
  const rows = [...self].sort((a, b) => b[1] - a[1]).slice(0, 40);
  for (const [name, us] of rows) {
    console.log(`  ${(us / 1000).toFixed(1).padStart(8)} ms  ${String(count.get(name)).padStart(6)}x  ${name}`);
  }
  // The main thread's tasks by what runs in them: the name of the first
  // event inside each task.
  const tasks = new Map();
  const top = complete.filter((e) => e.name === 'RunTask');
  for (const task of top) {
    const inner = complete.find((e) => e.ts >= task.ts && e.ts < task.ts + task.dur && e !== task && e.name !== 'RunTask');
    const key = inner ? inner.name : '(nothing)';
    const t = tasks.get(key) || { ms: 0, n: 0 };
    t.ms += task.dur / 1000;
    ++t.n;
    tasks.set(key, t);
  }
  console.log('  tasks by their first event:');
  for (const [name, t] of [...tasks].sort((a, b) => b[1].ms - a[1].ms).slice(0, 15)) {
    console.log(`  ${t.ms.toFixed(1).padStart(8)} ms  ${String(t.n).padStart(6)}x  ${name}`);
  }
  const everywhere = new Map();
  for (const e of events) if (e.ph === 'X' || e.ph === 'I' || e.ph === 'i') everywhere.set(e.name, (everywhere.get(e.name) || 0) + 1);
  for (const name of ['FireAnimationFrame', 'TimerFire', 'BeginFrame', 'DrawFrame', 'Graphics.Pipeline.DrawAndSwap',
                      'Display::DrawAndSwap', 'ProxyMain::BeginMainFrame', 'Scheduler::BeginFrame']) {
    console.log(`  ${name}: ${everywhere.get(name) || 0}`);
  }
  await page.close();
} finally {
  await launched.close();
}
