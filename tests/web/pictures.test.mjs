// The README's picture of the page on a phone is the page as now built:
// phone-picture.mjs made anew equals the committed picture byte for byte
// (`make pictures` makes both of the README's pictures anew).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { kSuiteTimeoutMs } from './Browser.mjs';
import { missing, root } from './Reference.mjs';

const skip = missing();

describe("the README's pictures", { skip, timeout: kSuiteTimeoutMs }, () => {
  test('the picture of the page on a phone is the page as built', async () => {
    const scratch = mkdtempSync(path.join(os.tmpdir(), 'boomerang-web-pictures-'));
    try {
      const fresh = path.join(scratch, 'page-phone.png');
      await promisify(execFile)(process.execPath, [path.join(root, 'tests/web/phone-picture.mjs'), fresh],
                                { timeout: 120000 });
      const committed = path.join(root, 'docs/pictures/page-phone.png');
      assert.ok(readFileSync(fresh).equals(readFileSync(committed)),
                'docs/pictures/page-phone.png is not the page as built: make pictures makes it anew');
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
  });
});
