// The page's analyser against the port's journal, in headless Chromium: a single trigger
// on an edge stops on that edge's own journal entry, and two cursors on two edges give the
// difference of their journal times to the nanosecond.
'use strict';
const c = require('./common');
const { launch, open } = require('./harness');

// The port's writes of REGISTER as lptsim log gives them, each with its journal time in ns.
function journal(register) {
  return c.tool('lptsim', 'log').trim().split('\n').map((l) => l.split(' '))
    .filter((f) => f[1] === register && /^\d+\.\d{9}$/.test(f[0]))
    .map(([t, , v]) => ({ ns: BigInt(t.replace('.', '')), value: Number(v) }));
}

// A page time (ns since the page's zero) as a journal time.
const journalNs = (epoch, t) => BigInt(epoch) + BigInt(Math.round(t));

// What the readout's "Δt 12.345678 ms" says, in ns.
function deltaNs(readout) {
  const m = /Δt (-?[\d.]+) (µs|ms|s)/.exec(readout);
  if (!m) throw new Error(`no Δt in "${readout}"`);
  const [whole, frac = ''] = m[1].split('.');
  const places = { 'µs': 3, ms: 6, s: 9 }[m[2]];
  if (frac.length > places) throw new Error(`more places than ns in "${readout}"`);
  return BigInt(whole + frac.padEnd(places, '0'));
}

const state = (page) => page.evaluate(() => ({ running: analyser.running, trigger: { ...analyser.trigger },
  endNs: analyser.endNs, divNs: analyser.divNs, epoch: bench.epochNs }));

(async () => {
  const server = await c.startServer();
  const browser = await launch('en');
  const page = await open(browser, server.url, 1366, 768);
  await page.select('#timebase', '50000000'); // 50 ms a division: 400 ms after the trigger in view

  // Each case: the line and edge armed, the writes made after arming, and which of them
  // (by its place among the register's writes) is the edge the trigger must stop on.
  const cases = [
    { name: 'D5 rising', line: 5, rising: true, reg: 'data', writes: ['0x01', '0x21', '0x01', '0x21'], edge: 1 },
    { name: 'D5 falling', line: 5, rising: false, reg: 'data', writes: ['0x21', '0x23', '0x03', '0x23'], edge: 2 },
    // nStrobe is inverted: its wire rises as control bit 0 goes from 1 to 0.
    { name: 'nStrobe rising (control bit 0 cleared)', line: 8, rising: true, reg: 'control', writes: ['0x01', '0x00', '0x01'], edge: 1 },
  ];
  for (const k of cases) {
    await c.check(`a single trigger on ${k.name} stops on that edge's journal entry`, async () => {
      c.tool('lptctl', 'write', k.reg, k.reg === 'control' ? '0x04' : '0x00');
      await c.sleep(300);
      await page.select('#trigLine', String(k.line));
      await page.select('#trigEdge', k.rising ? '1' : '0');
      await page.click('#single');
      const before = journal(k.reg).length;
      for (const v of k.writes) { c.tool('lptctl', 'write', k.reg, v); await c.sleep(20); }
      await c.until('the analyser stopped on its trigger', async () => !(await state(page)).running, 10000);
      const s = await state(page);
      const writes = journal(k.reg);
      c.assert(writes.length === before + k.writes.length, `the journal holds ${writes.length - before} of the ${k.writes.length} writes (lost?)`);
      const want = writes[before + k.edge].ns;
      const got = journalNs(s.epoch, s.trigger.timeNs);
      c.assert(s.trigger.state === 'triggered' && got === want, `triggered at ${got}, the edge's journal entry is at ${want}`);
      c.assert(s.endNs === s.trigger.timeNs + 8 * s.divNs, `the view ends at ${s.endNs}, not 8 divisions after the trigger`);
    });
  }

  await c.check('two cursors on two edges give the difference of their journal times exactly', async () => {
    // The last case's view holds its writes: put A on the rising edge of nStrobe and B on the next write (its fall).
    const s = await state(page);
    const writes = journal('control').slice(-2);
    const at = (w) => Number(w.ns - BigInt(s.epoch));
    for (const [button, w] of [['#cursorA', writes[0]], ['#cursorB', writes[1]]]) {
      await page.click(button);
      const p = await page.evaluate((t) => {
        const cv = document.getElementById('scope'), r = cv.getBoundingClientRect();
        const t1 = analyser.endNs, x = analyser.xOf(t, t1 - analyser.spanNs());
        return { x: r.left + x * r.width / cv.width, y: r.top + r.height / 2 };
      }, at(w));
      await page.mouse.click(p.x + 3, p.y); // a little off: the cursor snaps to the entry
    }
    const cursors = await page.evaluate(() => ({ a: analyser.cursors.a, b: analyser.cursors.b }));
    c.assert(journalNs(s.epoch, cursors.a) === writes[0].ns && journalNs(s.epoch, cursors.b) === writes[1].ns,
      `cursors at ${journalNs(s.epoch, cursors.a)} and ${journalNs(s.epoch, cursors.b)}, the entries at ${writes[0].ns} and ${writes[1].ns}`);
    await c.until('the readout drawn', async () => /Δt/.test(await page.$eval('#readout', (e) => e.textContent)), 3000);
    const readout = await page.$eval('#readout', (e) => e.textContent);
    const want = writes[1].ns - writes[0].ns;
    c.assert(deltaNs(readout) === want, `the readout "${readout}" against the journal's ${want} ns`);
  });

  await browser.close();
  await c.stopServer(server);
  c.finish();
})().catch((e) => { console.error(e); c.finish(); });
