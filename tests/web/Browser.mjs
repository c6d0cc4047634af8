// Headless Chromium for the page tests: the installed browser (CHROMIUM, or
// chromium on PATH) in a temporary profile and home of its own, with no
// display; pages opened from file://; keys typed from key scripts written
// as for the headless front-end; the program's own pictures read back.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

export function findChromium() {
  if (process.env.CHROMIUM) return existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' });
  return found.status === 0 ? found.stdout.trim() : null;
}

const kLaunchTimeoutMs = 30000;
const kProtocolTimeoutMs = 60000;

// How long one browser suite may take at most, whatever the browser does.
export const kSuiteTimeoutMs = 300000;

export async function launchBrowser(executablePath) {
  const { default: puppeteer } = await import('puppeteer-core');
  const home = mkdtempSync(path.join(os.tmpdir(), 'boomerang-web-'));
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, 'config'),
                XDG_CACHE_HOME: path.join(home, 'cache'), XDG_DATA_HOME: path.join(home, 'data') };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--mute-audio'];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    // A browser that does not start, or stops answering, fails the suite in
    // bounded time instead of holding it.
    browser = await puppeteer.launch({
      executablePath, headless: true, userDataDir: path.join(home, 'profile'), args, env,
      defaultViewport: { width: 1067, height: 800 }, timeout: kLaunchTimeoutMs, protocolTimeout: kProtocolTimeoutMs,
    });
  } catch (error) {
    rmSync(home, { recursive: true, force: true });
    throw new Error(`Chromium (${executablePath}) did not start: ${error.message.split('\n')[0]}`);
  }
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// For one suite: a browser and a scratch folder (named from `prefix`) made
// before its tests and removed after them, put into `suite` as `browser`
// and `scratch`. Called inside the suite, so that a skipped suite starts no
// browser.
export function useBrowser(suite, prefix) {
  let launched;
  before(async () => {
    suite.scratch = mkdtempSync(path.join(os.tmpdir(), prefix));
    launched = await launchBrowser(findChromium());
    suite.browser = launched.browser;
  });
  after(async () => {
    if (launched) await launched.close();
    if (suite.scratch) rmSync(suite.scratch, { recursive: true, force: true });
  });
}

// Opens the page (with `hash` in its address) and collects whatever it
// reports as an error.
export async function openPage(browser, file, viewport, hash = '') {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  await page.goto(pathToFileURL(file).href + hash);
  await waitForKeyWait(page);
  return { page, errors };
}

// Runs `body` on a page of its own, which reports no error, and closes it.
export async function withOpenPage(browser, file, viewport, body) {
  const { page, errors } = await openPage(browser, file, viewport);
  try {
    await body(page);
    assert.deepEqual(errors, [], 'the page reported errors');
  } finally {
    await page.close();
  }
}

export async function status(page) {
  return page.evaluate(() => window.boomerang.status());
}

// Until the program waits for a key with nothing left in the buffer.
export async function waitForKeyWait(page, timeout = 30000) {
  await page.waitForFunction(() => {
    const s = window.boomerang && window.boomerang.status();
    return s && (s.waiting || s.ended || s.stopped) && s.keysBuffered === 0;
  }, { timeout, polling: 20 });
}

const namedKeys = {
  Enter: ['Enter'], Esc: ['Escape'], Backspace: ['Backspace'], Tab: ['Tab'],
  CtrlC: ['Control', 'c'], CtrlBreak: ['Control', 'Pause'],
  Left: ['ArrowLeft'], Right: ['ArrowRight'], Up: ['ArrowUp'], Down: ['ArrowDown'],
  Home: ['Home'], End: ['End'], Ins: ['Insert'], Del: ['Delete'], PgUp: ['PageUp'], PgDn: ['PageDown'],
  CtrlLeft: ['Control', 'ArrowLeft'], CtrlRight: ['Control', 'ArrowRight'], CtrlHome: ['Control', 'Home'],
  CtrlEnd: ['Control', 'End'], CtrlPgDn: ['Control', 'PageDown'], lt: null,
};
for (let i = 1; i <= 10; ++i) namedKeys[`F${i}`] = [`F${i}`];

// Types a key script: characters as text, named keys as key presses.
// "<text X>" types the text X (a character the script writes as a code).
export async function typeScript(page, script) {
  for (const token of script.match(/<[^>]*>|[^<]/gs) || []) {
    if (!token.startsWith('<') || token === '<lt>') {
      await page.keyboard.type(token === '<lt>' ? '<' : token);
      continue;
    }
    const name = token.slice(1, -1);
    if (name.startsWith('text ')) {
      await page.keyboard.sendCharacter(name.slice(5));
      continue;
    }
    const keys = namedKeys[name];
    if (!keys) throw new Error(`no browser key for ${token}`);
    for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
    await page.keyboard.press(keys[keys.length - 1]);
    for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
  }
}

// The program's last picture (blink phase on, or off), as RGB.
export async function sourcePicture(page, phase = 'on') {
  const picture = await page.evaluate((p) => window.boomerang.sourcePicture(p), phase);
  if (!picture) return null;
  const rgba = Buffer.from(picture.rgba, 'base64');
  const rgb = Buffer.alloc(picture.width * picture.height * 3);
  for (let i = 0; i < picture.width * picture.height; ++i) rgba.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width: picture.width, height: picture.height, rgb };
}
