// Screenshots of the page: node look.js URL OUT_PREFIX (writes OUT_PREFIX-WIDTHxHEIGHT-LANG.png).
'use strict';
const { launch, open } = require('./harness');

(async () => {
  const [url, prefix] = process.argv.slice(2);
  for (const lang of ['en', 'ru']) {
    const browser = await launch(lang);
    for (const [w, h] of [[1366, 768], [390, 844]]) {
      const page = await open(browser, url, w, h, lang);
      await new Promise((r) => setTimeout(r, 1500));
      await page.screenshot({ path: `${prefix}-${w}x${h}-${lang}.png`, fullPage: process.env.FULL === '1' });
      await page.close();
    }
    await browser.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
