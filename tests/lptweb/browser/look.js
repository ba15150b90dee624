// The guide's pictures of the page: node look.js URL OUTDIR writes OUTDIR/lptweb-WIDTHxHEIGHT.png
// (English) and OUTDIR/lptweb-WIDTHxHEIGHT.ru.png (Russian), at a laptop's size and a phone's.
// With a run going on the port (tools/screenshots.sh starts stepdrive's), the analyser is at
// 1 ms a division, stopped, cursors A and B on D0's last two rising edges in view.
// FULL=1 takes the whole page, for a look at what lies below the window.
'use strict';
const path = require('node:path');
const { launch, open } = require('./harness');

async function shoot(browser, url, w, h, lang, file) {
  const page = await open(browser, url, w, h, lang);
  await page.select('#timebase', '1000000');
  await new Promise((r) => setTimeout(r, 1500));
  await page.click('#runStop');
  const found = await page.evaluate(() => {
    const s = analyser.store, t1 = analyser.endNs, t0 = t1 - analyser.spanNs();
    const rising = [];
    for (let k = Math.max(s.lowerBound(t0), s.first() + 1); k < s.n && s.time(k) <= t1; ++k)
      if (wireLevel(0, s.regsAt(k)) && !wireLevel(0, s.regsAt(k - 1))) rising.push(s.time(k));
    if (rising.length >= 2) {
      analyser.cursors.a = rising[rising.length - 2];
      analyser.cursors.b = rising[rising.length - 1];
    }
    bench.dirty = true;
    return rising.length;
  });
  if (found < 2) throw new Error(`${file}: ${found} rising edges of D0 in view, not two (is a run going on the port?)`);
  // A phone's picture from the status lines down: the finger-sized buttons and the analyser's strip.
  if (w < 700) await page.evaluate(() => document.getElementById('inputsPanel').scrollIntoView());
  await new Promise((r) => setTimeout(r, 300));
  await page.screenshot({ path: file, fullPage: process.env.FULL === '1' });
  await page.close();
  console.log(`wrote ${file}`);
}

(async () => {
  const [url, dir] = process.argv.slice(2);
  for (const lang of ['en', 'ru']) {
    const browser = await launch(lang);
    for (const [w, h] of [[1366, 768], [390, 844]])
      await shoot(browser, url, w, h, lang, path.join(dir, `lptweb-${w}x${h}${lang === 'ru' ? '.ru' : ''}.png`));
    await browser.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
