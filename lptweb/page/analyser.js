// The logic analyser: every journal entry the bench sent, kept with its exact time
// (nanoseconds since the server started) in a bounded ring, drawn as the 17 lines.
'use strict';

const TIMEBASES_NS = [1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9];
const DIVISIONS = 10;
// The view ends this long before the server's now: entries reach the page in frames the
// server sends every 10 ms, so the last few milliseconds before now are not all here yet,
// and a window at 100 us a division stopped at now would show them as no edges at all.
const VIEW_DELAY_NS = 30e6;

class EdgeStore {
  constructor(capacity = 1 << 18) {
    this.cap = capacity;
    this.t = new Float64Array(capacity);
    this.regs = new Uint8Array(capacity * 3); // the registers just after each entry
    this.n = 0;       // entries ever stored
    this.current = [0, 0x7f, 0];
  }
  first() { return Math.max(0, this.n - this.cap); }
  time(k) { return this.t[k % this.cap]; }
  regsAt(k) { const i = (k % this.cap) * 3; return [this.regs[i], this.regs[i + 1], this.regs[i + 2]]; }
  push(time, regs) {
    const i = this.n % this.cap;
    this.t[i] = time;
    this.regs.set(regs, i * 3);
    ++this.n;
  }
  // One frame from the bench: the registers before its first entry, then the entries.
  // After a loss those levels differ from ours: the jump is kept at the first entry's time.
  frame(levels, entries) {
    const changed = levels.some((v, r) => v !== this.current[r]);
    if (changed) {
      this.current = levels.slice();
      const t = entries.length ? entries[0].t : (this.n ? this.time(this.n - 1) : 0);
      this.push(t, this.current);
    }
    for (const e of entries) {
      this.current[e.reg] = e.value;
      this.push(e.t, this.current);
    }
  }
  // The first entry at or after time t.
  lowerBound(t) {
    let lo = this.first(), hi = this.n;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.time(mid) < t) lo = mid + 1; else hi = mid;
    }
    return lo;
  }
  regsBefore(k) { return k > this.first() ? this.regsAt(k - 1) : (this.n ? this.regsAt(this.first()) : this.current); }
  last() { return this.n ? this.time(this.n - 1) : 0; }
}

function formatTime(ns, T) {
  const a = Math.abs(ns);
  if (a < 1e6) return (ns / 1e3).toFixed(3) + ' ' + T('us');
  if (a < 1e9) return (ns / 1e6).toFixed(6) + ' ' + T('ms');
  return (ns / 1e9).toFixed(9) + ' ' + T('s');
}

function formatDiv(ns, T) {
  if (ns < 1e6) return (ns / 1e3) + ' ' + T('us');
  if (ns < 1e9) return (ns / 1e6) + ' ' + T('ms');
  return (ns / 1e9) + ' ' + T('s');
}

class Analyser {
  constructor(canvas, store, T) {
    this.canvas = canvas; this.store = store; this.T = T;
    this.divNs = 1e7;
    this.running = true;
    this.endNs = 0;               // the window's right edge while stopped
    this.trigger = { line: 0, rising: true, state: 'off', timeNs: 0, armedAt: 0 };
    this.cursors = { a: null, b: null };
    this.active = 'a';
    this.left = 90; this.top = 8;
  }
  spanNs() { return this.divNs * DIVISIONS; }
  arm(nowNs) {
    this.trigger.state = 'armed';
    this.trigger.armedAt = this.store.last();
    this.running = true;
    void nowNs;
  }
  // Looks for the armed edge among entries after armedAt.
  check(nowNs) {
    const tr = this.trigger;
    if (tr.state === 'armed') {
      const s = this.store;
      let k = s.lowerBound(tr.armedAt + 1);
      let before = wireLevel(tr.line, s.regsBefore(k));
      for (; k < s.n; ++k) {
        const level = wireLevel(tr.line, s.regsAt(k));
        if (level !== before && level === tr.rising) {
          tr.state = 'triggered';
          tr.timeNs = s.time(k);
          break;
        }
        before = level;
      }
      tr.armedAt = s.last();
    }
    if (tr.state === 'triggered' && this.running && nowNs - VIEW_DELAY_NS >= tr.timeNs + this.divNs * 8) {
      this.running = false;
      this.endNs = tr.timeNs + this.divNs * 8;
    }
  }
  windowEnd(nowNs) { return this.running ? nowNs - VIEW_DELAY_NS : this.endNs; }
  stop(nowNs) { this.running = false; this.endNs = nowNs - VIEW_DELAY_NS; }
  xOf(t, t0) { return this.left + (t - t0) / this.spanNs() * (this.canvas.width - this.left - 4); }
  tOf(x, t0) { return t0 + (x - this.left) / (this.canvas.width - this.left - 4) * this.spanNs(); }

  // A tap places the active cursor on the journal entry nearest to it (within 10 px).
  place(xCss, nowNs) {
    const scale = this.canvas.width / this.canvas.getBoundingClientRect().width;
    const x = xCss * scale, t1 = this.windowEnd(nowNs), t0 = t1 - this.spanNs();
    const t = this.tOf(x, t0), s = this.store;
    const k = s.lowerBound(t);
    let best = null;
    for (const j of [k - 1, k]) {
      if (j < s.first() || j >= s.n) continue;
      if (best === null || Math.abs(s.time(j) - t) < Math.abs(s.time(best) - t)) best = j;
    }
    const snap = best !== null && Math.abs(this.xOf(s.time(best), t0) - x) <= 10;
    this.cursors[this.active] = snap ? s.time(best) : Math.round(t);
  }

  draw(nowNs) {
    const g = this.canvas.getContext('2d'), w = this.canvas.width, h = this.canvas.height;
    const t1 = this.windowEnd(nowNs), t0 = t1 - this.spanNs();
    const laneH = (h - this.top - 4) / LINES.length;
    g.fillStyle = '#10151d'; g.fillRect(0, 0, w, h);
    g.strokeStyle = '#2a3340'; g.lineWidth = 1;
    for (let d = 0; d <= DIVISIONS; ++d) {
      const x = this.left + d * (w - this.left - 4) / DIVISIONS;
      g.beginPath(); g.moveTo(x, this.top); g.lineTo(x, h - 4); g.stroke();
    }
    g.font = '13px "DejaVu Sans Mono", monospace';
    const s = this.store;
    const k0 = s.lowerBound(t0), k1 = s.lowerBound(t1 + 1);
    for (let i = 0; i < LINES.length; ++i) {
      const yHi = this.top + i * laneH + laneH * 0.3, yLo = this.top + (i + 1) * laneH - laneH * 0.12;
      g.strokeStyle = '#1f2732'; g.lineWidth = 1;
      g.beginPath(); g.moveTo(0, this.top + i * laneH); g.lineTo(w, this.top + i * laneH); g.stroke();
      g.fillStyle = i < 8 ? '#7dd3fc' : i < 12 ? '#fcd34d' : '#86efac';
      g.fillText(LINES[i].name, 6, yLo - 2);
      g.strokeStyle = g.fillStyle; g.lineWidth = 2;
      let level = wireLevel(i, s.regsBefore(k0));
      let x = this.left;
      g.beginPath(); g.moveTo(x, level ? yHi : yLo);
      for (let k = k0; k < k1; ++k) {
        const next = wireLevel(i, s.regsAt(k));
        if (next === level) continue;
        x = Math.max(this.left, this.xOf(s.time(k), t0));
        g.lineTo(x, level ? yHi : yLo); g.lineTo(x, next ? yHi : yLo);
        level = next;
      }
      const xEnd = Math.min(w - 4, this.xOf(Math.min(t1, Math.max(s.last(), nowNs)), t0));
      g.lineTo(Math.max(x, xEnd), level ? yHi : yLo);
      g.stroke();
    }
    if (this.trigger.state === 'triggered') this.mark(g, this.trigger.timeNs, t0, '#e5e7eb', 'T');
    if (this.cursors.a !== null) this.mark(g, this.cursors.a, t0, '#ff7a45', 'A');
    if (this.cursors.b !== null) this.mark(g, this.cursors.b, t0, '#4dabf7', 'B');
  }
  mark(g, t, t0, colour, label) {
    const x = this.xOf(t, t0);
    if (x < this.left || x > this.canvas.width) return;
    g.strokeStyle = colour; g.lineWidth = 1.5; g.setLineDash([5, 4]);
    g.beginPath(); g.moveTo(x, this.top); g.lineTo(x, this.canvas.height - 4); g.stroke();
    g.setLineDash([]); g.fillStyle = colour; g.fillText(label, x + 3, this.top + 12);
  }
  readout() {
    const T = this.T, a = this.cursors.a, b = this.cursors.b;
    const parts = [];
    if (a !== null) parts.push('A ' + formatTime(a, T));
    if (b !== null) parts.push('B ' + formatTime(b, T));
    if (a !== null && b !== null) parts.push(T('deltaT', formatTime(b - a, T)));
    return parts.join(' · ');
  }
}
