// The page: the bench's state from its WebSocket, the turns, the controls.
'use strict';

let TEXTS = {};
function T(key, ...args) {
  let s = TEXTS[key] || key;
  args.forEach((a, i) => { s = s.split('%' + (i + 1)).join(String(a)); });
  return s;
}
const $ = (id) => document.getElementById(id);

const bench = {
  socket: null, regs: [0, 0x7f, 0], epochNs: 0, offsetNs: null, state: null,
  store: new EdgeStore(), motor: new Motor(), dirty: true, switches: {}, teacher: false,
};
let analyser = null;

// The server's clock (ns since it started), from the lowest offset seen: the one least delayed.
function nowNs() {
  return bench.offsetNs === null ? bench.store.last() : performance.now() * 1e6 + bench.offsetNs;
}

function send(text) { if (bench.socket && bench.socket.readyState === 1) bench.socket.send(text); }

function notice(text) {
  const n = $('notice');
  n.textContent = text;
  n.hidden = !text;
}

function minSec(ms) {
  const s = Math.ceil(ms / 1000);
  return T('minSec', Math.floor(s / 60), s % 60);
}

function buildRegisters() {
  const box = $('registers');
  ['data', 'status', 'control'].forEach((name, r) => {
    const row = document.createElement('div');
    row.className = 'reg';
    const label = document.createElement('span');
    label.className = 'label'; label.textContent = T(name);
    row.appendChild(label);
    const bits = document.createElement('span');
    bits.className = 'bits';
    row.appendChild(bits);
    for (let bit = 7; bit >= 0; --bit) {
      const lamp = document.createElement('button');
      lamp.type = 'button'; lamp.className = 'lamp'; lamp.textContent = bit;
      lamp.id = `bit-${r}-${bit}`;
      if (r !== 1) lamp.addEventListener('click', () => send(`write ${name} ${bench.regs[r] ^ (1 << bit)}`));
      bits.appendChild(lamp);
    }
    const hex = document.createElement('span');
    hex.className = 'hex'; hex.id = `hex-${r}`;
    row.appendChild(hex);
    if (r !== 1) {
      const input = document.createElement('input');
      input.id = `value-${r}`; input.placeholder = '0x55'; input.maxLength = 4;
      const write = document.createElement('button');
      write.type = 'button'; write.textContent = T('write'); write.id = `write-${r}`; write.className = 'drive';
      write.addEventListener('click', () => {
        const v = input.value.trim();
        if (/^(0x[0-9a-f]{1,2}|[0-9]{1,3})$/i.test(v) && Number(v) <= 255) send(`write ${name} ${Number(v)}`);
      });
      row.appendChild(input); row.appendChild(write);
    }
    box.appendChild(row);
  });
}

function buildInputs() {
  for (let line = 12; line <= 16; ++line) {
    const b = document.createElement('button');
    b.type = 'button'; b.className = 'line drive'; b.id = `press-${line}`;
    const pin = document.createElement('small');
    pin.textContent = T('pin', LINES[line].pin);
    b.append(LINES[line].name, pin);
    const up = () => { if (b.classList.contains('held')) { b.classList.remove('held'); send(`press ${line} 0`); } };
    b.addEventListener('pointerdown', (e) => { e.preventDefault(); b.classList.add('held'); send(`press ${line} 1`); });
    b.addEventListener('pointerup', up); b.addEventListener('pointerleave', up); b.addEventListener('pointercancel', up);
    $('buttons').appendChild(b);
    const s = document.createElement('button');
    s.type = 'button'; s.className = 'line drive'; s.id = `switch-${line}`;
    s.textContent = LINES[line].name;
    s.addEventListener('click', () => {
      bench.switches[line] = !bench.switches[line];
      s.classList.toggle('on', bench.switches[line]);
      send(`switch ${line} ${bench.switches[line] ? 1 : 0}`);
    });
    $('switches').appendChild(s);
  }
  for (let k = 0; k < 4; ++k) {
    const lamp = document.createElement('span');
    lamp.className = 'lamp'; lamp.textContent = 'D' + k; lamp.id = `coil-${k}`;
    $('coils').appendChild(lamp);
  }
}

function buildAnalyser() {
  analyser = new Analyser($('scope'), bench.store, T);
  TIMEBASES_NS.forEach((ns) => {
    const o = document.createElement('option');
    o.value = ns; o.textContent = T('perDiv', formatDiv(ns, T));
    if (ns === analyser.divNs) o.selected = true;
    $('timebase').appendChild(o);
  });
  LINES.forEach((l, i) => {
    const o = document.createElement('option');
    o.value = i; o.textContent = l.name;
    $('trigLine').appendChild(o);
  });
  [['rising', true], ['falling', false]].forEach(([k, v]) => {
    const o = document.createElement('option');
    o.value = v ? '1' : '0'; o.textContent = T(k);
    $('trigEdge').appendChild(o);
  });
  $('timebase').addEventListener('change', () => { analyser.divNs = Number($('timebase').value); bench.dirty = true; });
  $('trigLine').addEventListener('change', () => { analyser.trigger.line = Number($('trigLine').value); });
  $('trigEdge').addEventListener('change', () => { analyser.trigger.rising = $('trigEdge').value === '1'; });
  $('runStop').addEventListener('click', () => {
    if (analyser.running) analyser.stop(nowNs());
    else { analyser.running = true; analyser.trigger.state = 'off'; }
    bench.dirty = true;
  });
  $('single').addEventListener('click', () => { analyser.arm(nowNs()); bench.dirty = true; });
  const choose = (which) => {
    analyser.active = which;
    $('cursorA').classList.toggle('active', which === 'a');
    $('cursorB').classList.toggle('active', which === 'b');
  };
  $('cursorA').addEventListener('click', () => choose('a'));
  $('cursorB').addEventListener('click', () => choose('b'));
  choose('a');
  $('scope').addEventListener('click', (e) => {
    const r = $('scope').getBoundingClientRect();
    if (e.shiftKey) choose('b');
    analyser.place(e.clientX - r.left, nowNs());
    bench.dirty = true;
  });
}

function showRegisters() {
  for (let r = 0; r < 3; ++r) {
    for (let bit = 0; bit < 8; ++bit) $(`bit-${r}-${bit}`).classList.toggle('lit', ((bench.regs[r] >> bit) & 1) === 1);
    $(`hex-${r}`).textContent = '0x' + bench.regs[r].toString(16).toUpperCase().padStart(2, '0');
  }
  for (let k = 0; k < 4; ++k) $(`coil-${k}`).classList.toggle('lit', ((bench.regs[0] >> k) & 1) === 1);
  $('steps').textContent = T('steps', bench.motor.steps());
  const c = $('connector');
  drawConnector(c, bench.regs, T);
  c.dataset.regs = bench.regs.join(',');
  // When the pins were drawn, on the server's clock, beside the newest entry they show.
  c.dataset.shownNs = String(Math.round(nowNs()));
  c.dataset.entryNs = String(bench.lastEntryNs || 0);
  c.dataset.clockErrorNs = String(Math.round((bench.tripNs || 0) / 2));
  drawMotor($('motor'), bench.motor, bench.regs[0] & 15);
}

function showState(s) {
  bench.state = s;
  bench.teacher = s.teacher;
  $('browsers').textContent = T('browsers', s.browsers);
  let driver;
  if (s.driver === null) driver = T('nobody');
  else if (s.teacherDrives) driver = T('teacherDrives');
  else driver = T('driving', s.driver, minSec(s.leftMs));
  $('driver').textContent = (s.locked ? T('locked') + '. ' : '') + driver;
  let mine = T('watching');
  if (s.drives) mine = s.teacherDrives ? T('teacherTurn') : T('yourTurn', minSec(s.leftMs));
  else if (s.place > 0) mine = T('place', s.place, minSec(s.waitMs));
  $('mine').textContent = mine;
  $('mine').dataset.place = s.place;
  $('mine').dataset.drives = s.drives ? '1' : '0';
  $('joinForm').hidden = s.drives || s.place > 0 || s.teacher;
  $('leave').hidden = !(s.drives || s.place > 0);
  $('leave').textContent = s.drives ? (s.teacher ? T('handBack') : T('endMine')) : T('leave');
  $('queue').textContent = s.queue.length ? T('queue', s.queue.join(', ')) : T('queueEmpty');
  document.querySelectorAll('.drive, #registers .lamp').forEach((b) => {
    if (!b.id.startsWith('bit-1-')) b.disabled = !s.drives;
  });
  if (!s.drives) {
    bench.switches = {};
    document.querySelectorAll('.line').forEach((b) => b.classList.remove('on', 'held'));
  }
  $('teacherTools').hidden = !s.teacher;
  $('codeForm').hidden = s.teacher;
  $('lock').textContent = s.locked ? T('unlock') : T('lock');
  $('lock').dataset.locked = s.locked ? '1' : '0';
  if (document.activeElement !== $('length')) $('length').value = Math.round(s.lengthS / 60 * 10) / 10;
}

function received(e) {
  if (typeof e.data !== 'string') {
    const view = new DataView(e.data);
    const count = view.getUint32(4, true), levels = [view.getUint8(1), view.getUint8(2), view.getUint8(3)];
    const entries = [];
    for (let k = 0; k < count; ++k) {
      const at = 8 + 12 * k;
      const t = view.getUint32(at + 4, true) * 4294967296 + view.getUint32(at, true);
      entries.push({ t, reg: view.getUint8(at + 8), value: view.getUint8(at + 9) });
    }
    bench.store.frame(levels, entries);
    for (const en of entries) if (en.reg === 0) bench.motor.feed(en.value);
    if (entries.length) bench.lastEntryNs = entries[entries.length - 1].t;
    bench.regs = bench.store.current.slice();
    if (analyser) analyser.check(nowNs());
    bench.dirty = true;
    return;
  }
  const m = JSON.parse(e.data);
  if (m.t === 'hello') {
    bench.epochNs = m.epochNs; // the journal's time of the page's zero, as a decimal string
    bench.regs = m.levels.slice();
    bench.store.current = m.levels.slice();
    bench.motor.feed(m.levels[0]);
    $('port').textContent = T('port', m.port);
    bench.dirty = true;
  } else if (m.t === 'pong') {
    // The server's clock from the quickest round trip: wrong by at most half of it.
    const now = performance.now(), trip = (now - bench.pingAt) * 1e6;
    if (bench.tripNs === undefined || trip < bench.tripNs) {
      bench.tripNs = trip;
      bench.offsetNs = m.nowNs - (bench.pingAt * 1e6 + trip / 2);
    }
  } else if (m.t === 'state') {
    showState(m);
  } else if (m.t === 'lost') {
    notice(T('lost', m.n));
  } else if (m.t === 'refused') {
    notice(m.why === 'turn' ? T('refusedTurn') : T('refusedTeacher'));
  } else if (m.t === 'teacher') {
    $('codeNote').textContent = m.ok ? '' : m.waitMs > 0 ? T('waitCode', Math.ceil(m.waitMs / 1000)) : T('wrongCode');
  } else if (m.t === 'record') {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([m.csv], { type: 'text/csv' }));
    a.download = 'lptweb-record.csv';
    document.body.appendChild(a); a.click(); a.remove();
  }
}

function connect() {
  const socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
  socket.binaryType = 'arraybuffer';
  bench.socket = socket;
  socket.addEventListener('open', () => {
    $('link').textContent = T('live'); $('link').className = 'link live';
    const ping = () => { bench.pingAt = performance.now(); send('ping'); };
    for (let k = 0; k < 8; ++k) setTimeout(ping, 150 * k);
    setInterval(ping, 5000);
  });
  socket.addEventListener('message', received);
  socket.addEventListener('close', (e) => {
    $('link').textContent = e.reason ? T('closed', e.reason) : T('disconnected');
    $('link').className = 'link down';
  });
}

function wire() {
  $('joinForm').addEventListener('submit', (e) => { e.preventDefault(); send('join ' + $('name').value.trim()); });
  $('leave').addEventListener('click', () => send('leave'));
  $('codeForm').addEventListener('submit', (e) => { e.preventDefault(); send('teacher ' + $('code').value.trim()); });
  $('takeOver').addEventListener('click', () => send('takeover'));
  $('endTurn').addEventListener('click', () => send('endturn'));
  $('lock').addEventListener('click', () => send('lock ' + ($('lock').dataset.locked === '1' ? 0 : 1)));
  $('setLength').addEventListener('click', () => {
    const s = Math.round(Number($('length').value) * 60);
    if (s >= 30 && s <= 7200) send('length ' + s);
  });
  $('record').addEventListener('click', () => send('record'));
}

// The analyser's canvas in CSS pixels, drawn at that size: on a wide screen as wide as
// its panel and as tall as the window leaves below its top (at least 300 px); on a
// narrow one 720 px wide, in a strip that scrolls sideways, 440 px tall.
function fitScope() {
  const c = $('scope');
  const wide = window.matchMedia('(min-width: 1000px)').matches;
  const w = wide ? c.parentElement.clientWidth : Math.max(720, c.parentElement.clientWidth);
  const h = wide ? Math.max(300, Math.floor(window.innerHeight - c.getBoundingClientRect().top - window.scrollY - 14)) : 440;
  if (c.width === w && c.height === h) return;
  c.width = w; c.height = h;
  c.style.width = w + 'px'; c.style.height = h + 'px';
  bench.dirty = true;
}

function frame() {
  fitScope();
  if (analyser) {
    analyser.check(nowNs());
    if (bench.dirty || analyser.running) {
      analyser.draw(nowNs());
      $('readout').textContent = analyser.readout();
      const tr = analyser.trigger;
      $('scopeState').textContent = tr.state === 'armed' ? T('armed') : tr.state === 'triggered'
        ? T('triggered', formatTime(tr.timeNs, T)) : analyser.running ? T('running') : T('stopped');
      $('runStop').textContent = analyser.running ? T('stop') : T('run');
    }
  }
  if (bench.dirty) showRegisters();
  bench.dirty = false;
  requestAnimationFrame(frame);
}

async function start() {
  const russian = (navigator.languages && navigator.languages[0] || navigator.language || '').toLowerCase().startsWith('ru');
  document.documentElement.lang = russian ? 'ru' : 'en';
  TEXTS = await (await fetch(russian ? 'texts-ru.json' : 'texts-en.json')).json();
  document.title = T('title');
  document.querySelectorAll('[data-t]').forEach((el) => { el.textContent = T(el.dataset.t); });
  $('name').placeholder = T('name');
  $('code').placeholder = T('code');
  buildRegisters(); buildInputs(); buildAnalyser(); wire();
  connect();
  requestAnimationFrame(frame);
}

start();
