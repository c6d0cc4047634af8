// What the page's tests compare against: the headless front-end's picture
// after the same keys, and the paths of the page, the native program and
// the browser; `missing` says why the browser tests cannot run, or false.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { findChromium } from './Browser.mjs';
import { readPng } from './Png.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageFile = process.env.BOOMERANG_WEB_PAGE || path.join(root, 'build-web/boomerang.html');
export const executable = process.env.BOOMERANG_EXECUTABLE || path.join(root, 'build/bin/boomerang');
export const chromium = findChromium();

export function missing() {
  if (!existsSync(pageFile)) return `no page ${pageFile} (make web)`;
  if (!existsSync(executable)) return `no ${executable} (make build)`;
  if (!chromium) return 'no chromium (set CHROMIUM or put chromium on PATH)';
  try {
    import.meta.resolve('puppeteer-core');
  } catch {
    return 'no puppeteer-core (npm ci)';
  }
  return false;
}

// The headless front-end's picture after the same keys, through a PNG in
// `folder` (a break ends it with status 130, which is not a failure here).
export function nativePicture(folder, script, options = []) {
  const file = path.join(folder, `native-${Math.random().toString(36).slice(2)}.png`);
  const native = spawnSync(executable, ['--frontend=headless', '--keys', script, ...options, '--png', file],
                           { encoding: 'utf8' });
  assert.ok(native.status === 0 || native.status === 130, `headless '${script}': status ${native.status}: ${native.stderr}`);
  return readPng(file);
}

// Compares two RGB pictures; on a difference, says how many pixels and where the first is.
export function assertSamePicture(actual, expected, what) {
  assert.ok(actual, `${what}: the page shows no picture`);
  assert.equal(`${actual.width} x ${actual.height}`, `${expected.width} x ${expected.height}`, `${what}: size`);
  let differing = 0;
  let first = null;
  for (let i = 0; i < expected.width * expected.height; ++i) {
    const at = i * 3;
    if (actual.rgb[at] !== expected.rgb[at] || actual.rgb[at + 1] !== expected.rgb[at + 1] ||
        actual.rgb[at + 2] !== expected.rgb[at + 2]) {
      ++differing;
      first = first || `(${i % expected.width}, ${Math.floor(i / expected.width)})`;
    }
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels differ from the headless picture, the first at ${first}`);
}
