// The page's key table against the window front-end's: every key and
// modifier combination that the window's table is dumped for (web-key-table)
// must give the same key strings, or the same page action, in the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const BoomerangKeys = require(path.join(root, 'src/host/web/KeyMapping.js'));
const table = process.env.BOOMERANG_WEB_KEY_TABLE || path.join(root, 'build/bin/web-key-table');

test('every key down means what it means in the window', { skip: !existsSync(table) && `no ${table}` }, () => {
  const cases = execFileSync(table, { encoding: 'utf8', maxBuffer: 64 << 20 })
    .split('\n').filter(Boolean).map((line) => JSON.parse(line)).filter((c) => c.type === 'key');
  assert.ok(cases.length > 1000, `only ${cases.length} key cases`);
  const differences = [];
  for (const c of cases) {
    const action = BoomerangKeys.translateKeyDown(c);
    const got = JSON.stringify({ kind: action.kind, keys: action.keys });
    const expected = JSON.stringify({ kind: c.kind, keys: c.keys });
    if (got !== expected) {
      const mods = ['ctrlKey', 'altKey', 'shiftKey', 'numLock', 'repeat'].filter((m) => c[m]).join('+');
      differences.push(`${c.code} '${c.key}' ${mods || 'plain'}: page ${got}, window ${expected}`);
    }
  }
  assert.deepEqual(differences, []);
});

test('text becomes one key per character that code page 437 has', () => {
  const table437 = { 0xe9: 130, 0xbd: 171, 0x263a: 1 };
  const toCp437 = (c) => (c < 0x80 ? c : table437[c] ?? -1);
  assert.deepEqual(BoomerangKeys.keysFromText('a\u00e9\u20ac\u00bd', toCp437), [[97], [130], [171]]);
  // Characters beyond the 16-bit range are one character, not two halves.
  assert.deepEqual(BoomerangKeys.keysFromText('\u{1F600}x', toCp437), [[120]]);
});
