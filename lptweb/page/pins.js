// The connector's lines (as lpt/PortPins has them), their wire levels from the
// registers, and the drawings of the connector and the motor.
'use strict';

const LINES = [
  ['D0', 2, 0, 0, false], ['D1', 3, 0, 1, false], ['D2', 4, 0, 2, false], ['D3', 5, 0, 3, false],
  ['D4', 6, 0, 4, false], ['D5', 7, 0, 5, false], ['D6', 8, 0, 6, false], ['D7', 9, 0, 7, false],
  ['nStrobe', 1, 2, 0, true], ['nAutoFd', 14, 2, 1, true], ['nInit', 16, 2, 2, false], ['nSelectIn', 17, 2, 3, true],
  ['nError', 15, 1, 3, false], ['Select', 13, 1, 4, false], ['PaperOut', 12, 1, 5, false], ['nAck', 10, 1, 6, false],
  ['Busy', 11, 1, 7, true],
].map(([name, pin, reg, bit, inverted]) => ({ name, pin, reg, bit, inverted }));

// The wire level of line i (true: high) for registers [data, status, control].
function wireLevel(i, regs) {
  const l = LINES[i];
  return (((regs[l.reg] >> l.bit) & 1) === 1) !== l.inverted;
}

function lineOnPin(pin) { return LINES.findIndex((l) => l.pin === pin); }

function drawConnector(canvas, regs, T) {
  const g = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height;
  g.clearRect(0, 0, w, h);
  const top = 52, bottom = 100, step = (w - 80) / 12;
  g.fillStyle = '#c9ced6';
  g.strokeStyle = '#6b7280';
  g.lineWidth = 2;
  g.beginPath();
  g.moveTo(20, top - 22); g.lineTo(w - 20, top - 22); g.lineTo(w - 20 - step / 2, bottom + 22); g.lineTo(20 + step / 2, bottom + 22);
  g.closePath(); g.fill(); g.stroke();
  g.font = '11px "DejaVu Sans", sans-serif';
  g.textAlign = 'center';
  for (let pin = 1; pin <= 25; ++pin) {
    const upper = pin <= 13;
    const x = upper ? 40 + (pin - 1) * step : 40 + step / 2 + (pin - 14) * step;
    const y = upper ? top : bottom;
    const line = lineOnPin(pin);
    let fill = '#8a8f98', label = T('ground');
    if (line >= 0) {
      const high = wireLevel(line, regs);
      fill = high ? '#1aa34a' : '#333a44';
      label = LINES[line].name;
    }
    g.beginPath(); g.arc(x, y, 10, 0, 2 * Math.PI); g.fillStyle = fill; g.fill();
    g.strokeStyle = '#222'; g.lineWidth = 1; g.stroke();
    g.fillStyle = '#fff'; g.fillText(String(pin), x, y + 4);
    g.fillStyle = '#1d2330';
    if (line >= 0) g.fillText(label.replace(/^n/, '/'), x, upper ? y - 15 : y + 24);
  }
  g.textAlign = 'left';
}

// A 4-phase unipolar stepper on D0-D3: one coil on holds a full step, two neighbours
// the half step between; the rotor follows a change of at most one full step.
const HALF_STEP_OF = { 1: 0, 3: 1, 2: 2, 6: 3, 4: 4, 12: 5, 8: 6, 9: 7 };
class Motor {
  constructor() { this.half = 0; this.phase = null; }
  feed(coils) {
    const p = HALF_STEP_OF[coils & 15];
    if (p === undefined) return;
    if (this.phase !== null) {
      let d = (p - this.phase + 8) % 8;
      if (d > 4) d -= 8;
      if (Math.abs(d) <= 2) this.half += d;
    }
    this.phase = p;
  }
  steps() { return this.half / 2; }
}

function drawMotor(canvas, motor, coils) {
  const g = canvas.getContext('2d');
  const w = canvas.width, c = w / 2, r = w / 2 - 8;
  g.clearRect(0, 0, w, w);
  for (let k = 0; k < 4; ++k) {
    const a = -Math.PI / 2 + k * Math.PI / 2;
    g.fillStyle = (coils >> k) & 1 ? '#f6c343' : '#9aa1ab';
    g.beginPath(); g.arc(c + Math.cos(a) * r * 0.82, c + Math.sin(a) * r * 0.82, r * 0.16, 0, 2 * Math.PI); g.fill();
  }
  g.strokeStyle = '#333a44'; g.lineWidth = 3;
  g.beginPath(); g.arc(c, c, r * 0.6, 0, 2 * Math.PI); g.stroke();
  // Each full step turns the drawn rotor a quarter, as the four coils stand.
  const angle = -Math.PI / 2 + motor.steps() * Math.PI / 2;
  g.strokeStyle = '#d9480f'; g.lineWidth = 6;
  g.beginPath(); g.moveTo(c, c); g.lineTo(c + Math.cos(angle) * r * 0.55, c + Math.sin(angle) * r * 0.55); g.stroke();
  g.fillStyle = '#1d2330'; g.beginPath(); g.arc(c, c, 6, 0, 2 * Math.PI); g.fill();
}
