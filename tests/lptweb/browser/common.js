// lptweb and the suite's tools for a test: on a simulated port of the test's own, run
// as an ordinary user. lptweb refuses root, and these tests run as root in CI: there
// every program here is started under setpriv as 'nobody' (the port is per user, so
// lptctl and lptsim run as nobody too), with a state folder of the test's own.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const BIN = process.env.LPT_BIN;
if (!BIN) throw new Error('LPT_BIN (the build\'s bin/) is not set');
const asRoot = process.getuid() === 0;
const home = fs.mkdtempSync(path.join(os.tmpdir(), 'lptweb-test-'));
fs.chmodSync(home, 0o700);
if (asRoot) execFileSync('chown', ['nobody:nogroup', home]);
const portName = `web-${process.pid}-${path.basename(process.argv[1], '.js')}`;
const env = { PATH: `${BIN}:/usr/bin:/bin`, HOME: home, XDG_RUNTIME_DIR: home, XDG_STATE_HOME: path.join(home, 'state'),
  LANG: 'C.UTF-8', LPT_PORT: `sim:${portName}` };
// Under the sanitizers (./run test --sanitize) their settings reach every program, and
// freed memory is held back only a little: a quarantine of hundreds of megabytes would
// read as lptweb's own memory in the check that a browser not reading costs a bounded amount.
for (const name of ['ASAN_OPTIONS', 'UBSAN_OPTIONS', 'LSAN_OPTIONS'])
  if (process.env[name]) env[name] = process.env[name];
if (env.ASAN_OPTIONS) env.ASAN_OPTIONS += ':quarantine_size_mb=8';

function command(program, args) {
  const file = path.isAbsolute(program) ? program : path.join(BIN, program);
  return asRoot ? ['setpriv', ['--reuid=nobody', '--regid=nogroup', '--clear-groups', file, ...args]] : [file, args];
}

function tool(program, ...args) {
  const [file, argv] = command(program, args);
  return execFileSync(file, argv, { env, encoding: 'utf8' });
}

// Starts lptweb; resolves to { url, code, record, proc, out } once it has printed its address.
function startServer(extra = [], { listen = '127.0.0.1:0' } = {}) {
  const [file, argv] = command('lptweb', ['--listen', listen, ...extra]);
  const proc = spawn(file, argv, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', err = '';
  proc.stdout.on('data', (d) => { out += d; });
  proc.stderr.on('data', (d) => { err += d; });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`lptweb printed no address in 20 s: ${out}${err}`)), 20000);
    proc.on('exit', (code) => { clearTimeout(timer); reject(new Error(`lptweb ended (${code}): ${out}${err}`)); });
    const look = () => {
      const url = /at (https?:\/\/\S+)/.exec(out), code = /code[^:]*: (\S{4}-\S{4})/.exec(out);
      const record = /record: (\S+\.csv)/.exec(out);
      if (url && code && record) {
        clearTimeout(timer);
        proc.removeAllListeners('exit');
        resolve({ url: url[1], code: code[1], record: record[1], proc, log: () => out + err });
      }
    };
    proc.stdout.on('data', look);
  });
}

async function stopServer(server) {
  if (server.proc.exitCode !== null) return;
  const ended = new Promise((r) => server.proc.on('exit', r));
  server.proc.kill('SIGTERM');
  await ended;
}

function cleanUp() {
  const uid = asRoot ? Number(execFileSync('id', ['-u', 'nobody'], { encoding: 'utf8' })) : process.getuid();
  fs.rmSync(`/dev/shm/lptsim.${uid}.${portName}`, { force: true });
  fs.rmSync(home, { recursive: true, force: true, maxRetries: 5 });
}

// Named checks: each says what it found; the run fails when any failed.
const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${e && e.stack || e}`);
  }
}
function assert(cond, what) { if (!cond) throw new Error(what); }
function finish() {
  const failed = results.filter(([, ok]) => !ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  cleanUp();
  process.exit(failed || results.length === 0 ? 1 : 0);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, test, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms`);
    await sleep(20);
  }
}

module.exports = { tool, startServer, stopServer, check, assert, finish, sleep, until, env, home, command, portName };
