// The page in the system's headless Chromium: a write shows on the pins, a status
// button reaches the port, stepdrive's run shows live, two browsers take turns, the
// teacher takes over, a page of another origin is refused.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const { spawn } = require('node:child_process');
const c = require('./common');
const { launch, open } = require('./harness');

const status = () => Number(/status (0x[0-9A-F]{2})/.exec(c.tool('lptsim', 'show'))[1]);
const data = () => Number(/data (0x[0-9A-F]{2})/.exec(c.tool('lptsim', 'show'))[1]);
const bit = (v, b) => (v >> b) & 1;
const mine = (page) => page.$eval('#mine', (e) => ({ place: Number(e.dataset.place), drives: e.dataset.drives === '1' }));
const regs = (page) => page.$eval('#connector', (e) => e.dataset.regs.split(',').map(Number));

(async () => {
  const server = await c.startServer();
  const browser = await launch('en');
  const ann = await open(browser, server.url, 1366, 768);

  await c.check('a write made with lptctl shows on the pins within 200 ms', async () => {
    for (const value of [0xA5, 0x5A, 0xFF]) {
      c.tool('lptctl', 'write', 'data', String(value));
      await c.until(`data ${value} on the page`, async () => (await regs(ann))[0] === value, 5000);
      // Judged on the journal's clock: the write's entry time to the drawing of the pins.
      // The page's estimate of the server's clock is good to half its best round trip.
      const t = await ann.$eval('#connector', (e) => ({ shown: Number(e.dataset.shownNs), entry: Number(e.dataset.entryNs),
        error: Number(e.dataset.clockErrorNs) }));
      const lag = (t.shown - t.entry) / 1e6, error = t.error / 1e6;
      console.log(`     data ${value}: drawn ${lag.toFixed(1)} ms after its journal entry (clock known to ${error.toFixed(1)} ms)`);
      c.assert(t.entry > 0 && lag >= -error - 1 && lag <= 200, `drawn ${lag} ms after the write`);
    }
  });

  await c.check('a status button held on the page shows in lptsim show, and its release too', async () => {
    await ann.type('#name', 'Ann');
    await ann.click('#join');
    await c.until('Ann drives', async () => (await mine(ann)).drives);
    const button = await ann.$('#press-15'); // nAck, status bit 6
    const box = await button.boundingBox();
    await ann.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await ann.mouse.down();
    await c.until('nAck low in lptsim show', () => bit(status(), 6) === 0, 3000);
    await ann.mouse.up();
    await c.until('nAck high again', () => bit(status(), 6) === 1, 3000);
  });

  await c.check('stepdrive started and stopped from the page, its run shown live', async () => {
    const [file, argv] = c.command('/usr/bin/xvfb-run', ['-a', '-s', '-screen 0 1024x768x24', `${process.env.LPT_BIN}/stepdrive`]);
    const stepdrive = spawn(file, argv, { env: { ...c.env, LANG: 'C.UTF-8' }, stdio: 'ignore', detached: true });
    try {
      await c.sleep(1500);
      const start = await ann.$('#press-12'); // nError low starts stepdrive
      const b = await start.boundingBox();
      const before = await ann.$eval('#steps', (e) => e.textContent);
      await ann.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
      await ann.mouse.down();
      await c.sleep(300);
      await ann.mouse.up();
      await c.until('the coils turn on the page', async () => {
        const seen = new Set();
        for (let i = 0; i < 20; ++i) { seen.add((await regs(ann))[0] & 15); await c.sleep(15); }
        return [1, 2, 4, 8].filter((v) => seen.has(v)).length >= 3;
      }, 15000);
      await c.until('the motor turns', async () => (await ann.$eval('#steps', (e) => e.textContent)) !== before, 5000);
      await ann.screenshot({ path: `${c.home}/stepdrive.png` });
      const stop = await ann.$('#press-13'); // Select low stops it
      const s = await stop.boundingBox();
      await ann.mouse.move(s.x + s.width / 2, s.y + s.height / 2);
      await ann.mouse.down(); await c.sleep(300); await ann.mouse.up();
      await c.until('the coils off', () => data() === 0, 5000);
      await c.until('the page shows them off', async () => ((await regs(ann))[0] & 15) === 0, 3000);
    } finally {
      try { process.kill(-stepdrive.pid, 'SIGTERM'); } catch (e) { /* gone */ }
    }
  });

  // Each person in a browser of their own, as in a class (a tab in the background gets no input).
  const bobBrowser = await launch('en');
  const bob = await open(bobBrowser, server.url, 1366, 768);
  await c.check('two browsers take turns: the second cannot drive until the first\'s turn ends', async () => {
    await bob.type('#name', 'Bob');
    await bob.click('#join');
    await c.until('Bob queued first', async () => (await mine(bob)).place === 1);
    c.assert(await bob.$eval('#write-0', (e) => e.disabled), 'Bob\'s Write is enabled while Ann drives');
    c.tool('lptctl', 'write', 'data', '0x11');
    await bob.evaluate(() => send('write data 170'));
    await bob.evaluate(() => send('switch 13 1'));
    await c.sleep(500);
    c.assert(data() === 0x11 && bit(status(), 4) === 1, 'Bob drove out of turn');
    await ann.click('#switch-14'); // PaperOut latched low by Ann
    await c.until('PaperOut low', () => bit(status(), 5) === 0, 3000);
    await ann.click('#leave');
    await c.until('Bob drives', async () => (await mine(bob)).drives);
    await c.until('Ann\'s switch let go at her turn\'s end', () => bit(status(), 5) === 1, 3000);
    c.assert(!(await mine(ann)).drives, 'Ann still drives');
    await bob.type('#value-0', '0x0F');
    await bob.click('#write-0');
    await c.until('Bob\'s write on the port', () => data() === 0x0F, 3000);
  });

  await c.check('the teacher takes over from a phone', async () => {
    const teacherBrowser = await launch('ru');
    const teacher = await open(teacherBrowser, server.url, 390, 844, 'ru');
    await teacher.click('#teacherBox summary');
    await teacher.type('#code', server.code);
    await teacher.click('#codeForm button');
    await c.until('the teacher\'s tools', async () => !(await teacher.$eval('#teacherTools', (e) => e.hidden)));
    await teacher.click('#takeOver');
    await c.until('the teacher drives', async () => (await mine(teacher)).drives);
    await c.until('Bob\'s turn ended', async () => !(await mine(bob)).drives);
    await teacher.click('#bit-0-7');
    await c.until('the teacher\'s write', () => data() === 0x8F, 3000);
    const record = fs.readFileSync(server.record, 'utf8');
    for (const row of [/,Ann,join,/, /,Ann,turn ends,left/, /,Bob,turn starts,300/, /,teacher,take over,Bob/,
      /,teacher,write data,0x8F/, /,Ann,press,nAck/, /,Ann,released,PaperOut/])
      c.assert(row.test(record), `the record has no ${row}`);
    await teacherBrowser.close();
  });

  await c.check('a page of another origin cannot open the bench\'s WebSocket', async () => {
    const P = new URL(server.url).port;
    const foreign = http.createServer((req, res) => {
      res.setHeader('Content-Type', 'text/html');
      res.end(`<script>const w = new WebSocket('ws://127.0.0.1:${P}/ws');
        w.onopen = () => { document.title = 'open'; }; w.onclose = (e) => { document.title = 'closed ' + e.code; };</script>`);
    });
    await new Promise((r) => foreign.listen(0, '127.0.0.1', r));
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${foreign.address().port}/`);
    await c.until('the socket settles', async () => (await page.title()) !== '', 10000);
    const title = await page.title();
    c.assert(title === 'closed 1006', `the foreign page's socket: ${title}`);
    c.assert(/refused 127\.0\.0\.1: Origin http:\/\/127\.0\.0\.1:\d+ is not this page's/.test(server.log()), 'not refused by the gate');
    foreign.close();
  });

  await bobBrowser.close();
  await browser.close();
  await c.stopServer(server);
  c.finish();
})().catch((e) => { console.error(e); c.finish(); });
