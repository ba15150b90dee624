// lptweb's defences, item by item, against a client that means harm: where it listens,
// Host and Origin, the teacher's code, the files it serves, bad messages, a browser
// that stops reading, TLS, root.
'use strict';
const http = require('node:http');
const https = require('node:https');
const net = require('node:net');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const WebSocket = require('ws');
const c = require('./common');

function get(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const u = new URL(url);
    const req = (u.protocol === 'https:' ? https : http).request(
      { host: u.hostname, port: u.port, path: u.pathname, method, headers, rejectUnauthorized: false },
      (res) => { let body = ''; res.on('data', (d) => { body += d; }); res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body })); });
    req.on('error', reject);
    req.end();
  });
}

// A raw request line and headers, for what an HTTP client would not send.
function raw(port, text) {
  return new Promise((resolve) => {
    const s = net.connect(port, '127.0.0.1');
    let got = '';
    s.on('data', (d) => { got += d; });
    s.on('close', () => resolve(got));
    s.on('error', () => resolve(got));
    s.write(text);
    setTimeout(() => s.destroy(), 3000);
  });
}

// A WebSocket client; resolves once open (with its first messages collected) or refused.
function socket(url, origin, opts = {}) {
  return new Promise((resolve) => {
    const ws = new WebSocket(url.replace(/^http/, 'ws') + 'ws', { origin, rejectUnauthorized: false, ...opts });
    ws.got = []; ws.entries = 0; ws.lost = 0; ws.closedWith = null;
    ws.on('message', (data, binary) => {
      if (binary) { ws.entries += data.readUInt32LE(4); ws.lastFrame = data; return; }
      const m = JSON.parse(data.toString());
      ws.got.push(m);
      if (m.t === 'lost') ws.lost += m.n;
    });
    ws.on('close', (code) => { ws.closedWith = code; });
    ws.on('open', () => resolve({ ws, status: 101 }));
    ws.on('unexpected-response', (req, res) => resolve({ ws: null, status: res.statusCode }));
    ws.on('error', (e) => resolve({ ws: null, status: 0, error: e }));
  });
}

const port = (url) => Number(new URL(url).port);

(async () => {
  const server = await c.startServer();
  const P = port(server.url), own = `http://127.0.0.1:${P}`;

  await c.check('listens only on the address it was told', async () => {
    for (const host of ['127.0.0.2', '::1']) {
      const refused = await new Promise((r) => {
        const s = net.connect(P, host);
        s.on('connect', () => { s.destroy(); r(false); });
        s.on('error', () => r(true));
      });
      c.assert(refused, `${host}:${P} answered`);
    }
    c.assert((await get(server.url)).status === 200, 'its own address does not serve the page');
  });

  await c.check('a foreign Host is refused (no DNS rebinding)', async () => {
    for (const host of [`attacker.example:${P}`, `127.0.0.1:${P + 1}`, 'localhost']) {
      const r = await get(server.url, { Host: host });
      c.assert(r.status === 403, `Host ${host}: ${r.status}`);
      c.assert(!r.body.includes('<html'), 'the page came with a foreign Host');
    }
    const twice = await raw(P, `GET / HTTP/1.1\r\nHost: 127.0.0.1:${P}\r\nHost: evil:1\r\n\r\n`);
    c.assert(twice.startsWith('HTTP/1.1 403'), 'two Hosts: ' + twice.slice(0, 30));
    const later = await raw(P, `GET / HTTP/1.1\r\nHost: 127.0.0.1:${P}\r\n\r\nGET /app.js HTTP/1.1\r\nHost: evil:1\r\n\r\n`);
    c.assert(/HTTP\/1.1 200[\s\S]*HTTP\/1.1 403/.test(later), 'a second request on a kept connection was not checked: ' + later.slice(0, 80));
  });

  await c.check('a foreign Origin is refused before the WebSocket handshake', async () => {
    for (const origin of ['http://attacker.example', `http://127.0.0.1:${P + 1}`, 'null', undefined]) {
      const r = await socket(server.url, origin);
      c.assert(r.status === 403, `Origin ${origin}: ${r.status}`);
    }
    const h = await raw(P, `GET /ws HTTP/1.1\r\nHost: attacker.example:${P}\r\nOrigin: http://attacker.example:${P}\r\n` +
      'Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n');
    c.assert(h.startsWith('HTTP/1.1 403') && !h.includes('101'), 'rebinding upgrade: ' + h.slice(0, 40));
    const other = await raw(P, `GET /other HTTP/1.1\r\nHost: 127.0.0.1:${P}\r\nOrigin: ${own}\r\n` +
      'Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n');
    c.assert(other.startsWith('HTTP/1.1 403'), 'an upgrade on another path: ' + other.slice(0, 40));
    const ok = await socket(server.url, own);
    c.assert(ok.status === 101, 'its own page\'s Origin was refused');
    await c.until('hello', () => ok.ws.got.some((m) => m.t === 'hello'));
    ok.ws.close();
  });

  await c.check('only the page\'s own files, each with a content security policy', async () => {
    for (const p of ['/', '/app.js', '/pins.js', '/analyser.js', '/style.css', '/texts-en.json', '/texts-ru.json']) {
      const r = await get(own + p);
      c.assert(r.status === 200, `${p}: ${r.status}`);
      c.assert(/script-src 'self'/.test(r.headers['content-security-policy'] || '') &&
        /default-src 'none'/.test(r.headers['content-security-policy']), `${p} has no policy`);
      c.assert(r.headers['x-content-type-options'] === 'nosniff', `${p} may be sniffed`);
    }
    for (const p of ['/../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/page.qrc', '/index.html', '/lptweb/app.js',
      '/app.js/', '/.git/config', '/texts-de.json']) {
      const r = await raw(P, `GET ${p} HTTP/1.1\r\nHost: 127.0.0.1:${P}\r\n\r\n`);
      c.assert(/^HTTP\/1.1 40[34]/.test(r) && !r.includes('root:'), `${p}: ${r.slice(0, 20)}`);
    }
    c.assert((await get(own + '/', {}, 'POST')).status === 403, 'POST was taken');
    c.assert((await raw(P, 'GET / HTTP/1.1\r\nHost: 127.0.0.1:' + P + '\r\nX: ' + 'a'.repeat(9000))).startsWith('HTTP/1.1 400'),
      'a head over 8 KiB was not refused');
  });

  await c.check('the teacher\'s code is new at each start and guesses are slowed', async () => {
    const second = await c.startServer();
    c.assert(second.code !== server.code && /^[A-Z2-9]{4}-[A-Z2-9]{4}$/.test(second.code), `${server.code} ${second.code}`);
    const { ws } = await socket(second.url, `http://127.0.0.1:${port(second.url)}`);
    const answer = async (code) => {
      const before = ws.got.length;
      ws.send('teacher ' + code);
      return c.until('an answer', () => ws.got.slice(before).find((m) => m.t === 'teacher'));
    };
    for (let i = 0; i < 3; ++i) c.assert(!(await answer('AAAA-AAAA')).ok, 'a wrong code was taken');
    const slowed = await answer(second.code);
    c.assert(!slowed.ok && slowed.waitMs > 0, 'the fourth try, right code or not, was compared at once');
    await c.sleep(slowed.waitMs + 100);
    c.assert((await answer(second.code)).ok, 'the right code after the wait was refused');
    ws.close();
    await c.stopServer(second);
  });

  await c.check('a bad message closes that browser only', async () => {
    const keeper = (await socket(server.url, own)).ws;
    const bad = ['write data 999', 'x'.repeat(300), 'join \u0007bell', 'takeover now'];
    for (const text of bad) {
      const { ws } = await socket(server.url, own);
      ws.send(text);
      await c.until(`closing after ${JSON.stringify(text.slice(0, 20))}`, () => ws.closedWith !== null, 5000);
      c.assert([1008, 1009].includes(ws.closedWith), `closed with ${ws.closedWith}`);
    }
    const { ws: binary } = await socket(server.url, own);
    binary.send(Buffer.from([1, 2, 3]));
    await c.until('closing after a binary message', () => binary.closedWith !== null, 5000);
    const { ws: flood } = await socket(server.url, own);
    for (let i = 0; i < 150; ++i) flood.send('ping');
    await c.until('closing a flood of 150 messages', () => flood.closedWith !== null, 5000);
    const before = keeper.entries;
    c.tool('lptctl', 'write', 'data', '0x3C');
    await c.until('the other browser still sees writes', () => keeper.entries > before, 5000);
    c.assert(keeper.closedWith === null, 'the good browser was closed too');
    keeper.close();
  });

  await c.check('a write that changes no register is no edge and is not sent', async () => {
    const { ws } = await socket(server.url, own);
    c.tool('lptctl', 'write', 'data', '0x11');
    await c.sleep(300);
    const before = ws.entries;
    for (const v of ['0x22', '0x22', '0x22', '0x33', '0x33']) c.tool('lptctl', 'write', 'data', v);
    await c.until('two edges', () => ws.entries >= before + 2, 5000);
    await c.sleep(300);
    c.assert(ws.entries === before + 2, `${ws.entries - before} entries for the writes 0x22 0x22 0x22 0x33 0x33`);
    const f = ws.lastFrame, n = f.readUInt32LE(4);
    c.assert(f[8 + 12 * (n - 1) + 9] === 0x33, `the last entry's value ${f[8 + 12 * (n - 1) + 9]}`);
    ws.close();
  });

  await c.check('a browser that falls behind is told how many it lost; one that stops reading is dropped', async () => {
    c.tool('lptctl', 'write', 'data', '0xFF'); // the writer's first value, 0, is then an edge
    const reader = (await socket(server.url, own)).ws;
    const pauser = (await socket(server.url, own)).ws;
    const stuck = (await socket(server.url, own)).ws;
    await c.sleep(300);
    // What came before the writer (the 0xFF above, if it was sent after these opened) is not counted.
    const r0 = reader.entries, p0 = pauser.entries + pauser.lost;
    const rss = () => Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${server.proc.pid}/status`, 'utf8'))[1]);
    const rssBefore = rss();
    stuck._socket.pause();
    pauser._socket.pause();
    const [file, argv] = c.command('../tests/web_writer', [c.portName, '1000000', '200000']);
    const writer = require('node:child_process').spawn(file, argv, { env: c.env });
    setTimeout(() => pauser._socket.resume(), 4000);
    const written = await new Promise((r) => writer.on('exit', r));
    c.assert(written === 0, 'the writer failed');
    await c.until('the reader has every entry', () => reader.entries - r0 >= 1000000, 20000);
    c.assert(reader.entries - r0 === 1000000 && reader.lost === 0, `reader: ${reader.entries - r0} entries, ${reader.lost} lost`);
    await c.until('the paused browser accounts for every entry', () => pauser.entries + pauser.lost - p0 >= 1000000, 20000);
    c.assert(pauser.lost > 0 && pauser.entries + pauser.lost - p0 === 1000000,
      `paused browser: ${pauser.entries} received + ${pauser.lost} lost, ${p0} of them before the writer`);
    const growth = rss() - rssBefore;
    c.assert(growth < 64 * 1024, `lptweb grew by ${growth} KiB with a browser not reading`);
    // Dropped once it has been stuck past the bound (10 s) while entries keep coming.
    const more = require('node:child_process').spawn(file, [...argv.slice(0, -2), '150000', '10000'], { env: c.env });
    await c.until('the stuck browser dropped', () => stuck._socket.destroyed || stuck.readyState === 3 ||
      /stopped reading/.test(server.log()), 20000);
    more.kill();
    c.assert(reader.readyState === 1, 'the reading browser was dropped too');
    reader.close(); pauser.close(); stuck.terminate();
  });

  await c.check('TLS from a given certificate and key', async () => {
    const dir = fs.mkdtempSync(path.join(c.home, 'tls-'));
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', `${dir}/key.pem`, '-out',
      `${dir}/cert.pem`, '-days', '1', '-subj', '/CN=127.0.0.1'], { stdio: 'ignore' });
    fs.chmodSync(dir, 0o755); fs.chmodSync(`${dir}/key.pem`, 0o644);
    const tls = await c.startServer(['--tls', `${dir}/cert.pem`, `${dir}/key.pem`]);
    c.assert(tls.url.startsWith('https://'), tls.url);
    const r = await get(tls.url);
    c.assert(r.status === 200 && r.body.includes('<html'), 'no page over TLS');
    const plain = await raw(port(tls.url), `GET / HTTP/1.1\r\nHost: 127.0.0.1:${port(tls.url)}\r\n\r\n`);
    c.assert(!plain.includes('<html'), 'the page came over plain HTTP');
    const s = await socket(tls.url, `https://127.0.0.1:${port(tls.url)}`);
    c.assert(s.status === 101, 'no WebSocket over TLS');
    await c.until('hello over TLS', () => s.ws.got.some((m) => m.t === 'hello'));
    s.ws.close();
    await c.stopServer(tls);
  });

  await c.check('it refuses to run as root', async () => {
    if (process.getuid() !== 0) {
      const r = spawnSync(path.join(process.env.LPT_BIN, 'lptweb'), ['--listen', '127.0.0.1:0'], { env: c.env, timeout: 3000 });
      c.assert(r.status !== 1 || !/root/.test(r.stderr), 'it refused an ordinary user');
      return;
    }
    const r = spawnSync(path.join(process.env.LPT_BIN, 'lptweb'), ['--listen', '127.0.0.1:0'], { env: c.env, encoding: 'utf8', timeout: 10000 });
    c.assert(r.status === 1 && /refuses to run as root/.test(r.stderr), `as root: ${r.status} ${r.stderr}`);
  });

  await c.stopServer(server);
  c.finish();
})().catch((e) => { console.error(e); c.finish(); });
