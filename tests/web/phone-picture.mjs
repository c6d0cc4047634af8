// The README's picture of the page on a phone (`make pictures` runs it,
// pictures.test.mjs holds the committed one to it):
//   node tests/web/phone-picture.mjs [FILE]
// The built page in headless Chromium as a phone of 390 x 844 shows it,
// after the default throw's plot reached by taps on its own keys, written
// to FILE (build/docs/page-phone.png unless given), so that the picture
// never shows an older page than the one built.
import { mkdirSync, renameSync } from 'node:fs';
import path from 'node:path';

import { findChromium, launchBrowser, openPage, waitForKeyWait } from './Browser.mjs';
import { pageFile, root } from './Reference.mjs';

const file = path.resolve(process.argv[2] || path.join(root, 'build/docs/page-phone.png'));
const chromium = findChromium();
if (!chromium) {
  console.error('phone-picture: no chromium (set CHROMIUM or put chromium on PATH)');
  process.exit(1);
}
const launched = await launchBrowser(chromium);
try {
  const { page, errors } = await openPage(launched.browser, pageFile,
                                          { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  for (const name of ['Continue', 'Continue', '6']) {
    const selector = `#touch-keys ::-p-aria([name="${name}"][role="button"])`;
    await page.waitForSelector(selector, { visible: true, timeout: 5000 });
    await page.tap(selector);
    await waitForKeyWait(page);
  }
  // The buttons at rest, as they are when nobody touches the phone.
  await page.evaluate(() => document.body.classList.add('quiet'));
  await new Promise((resolve) => setTimeout(resolve, 300));
  if (errors.length > 0) throw new Error(`the page reported errors: ${errors.join('; ')}`);
  mkdirSync(path.dirname(file), { recursive: true });
  const temporary = path.join(path.dirname(file), `.${path.basename(file)}.${process.pid}.png`);
  await page.screenshot({ path: temporary });
  renameSync(temporary, file);
  console.log(`phone-picture: ${file}`);
} finally {
  await launched.close();
}
