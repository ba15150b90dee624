#!/usr/bin/env python3
"""stepper: a 4-phase stepper motor on data bits 0 to 3 (pins 2 to 5), one coil
on at a time, at a given speed.

    python3 stepper.py                 100 steps a second until Ctrl+C
    python3 stepper.py 50              50 steps a second
    python3 stepper.py 50 200          200 steps at 50 steps a second, then stops
    python3 stepper.py -50 200         the same, turning the other way

Every coil is switched off at the end, however the program ends: the last step,
Ctrl+C, kill, a closed terminal or an error.
"""
import signal
import sys
import time

import lpt

PHASES = [0b0001, 0b0010, 0b0100, 0b1000]  # coil A, B, C, D: pins 2, 3, 4, 5
COILS = 0b1111                              # the data bits the motor uses


def stop(signum, frame):
    raise KeyboardInterrupt  # kill and a closed terminal end the program as Ctrl+C does


signal.signal(signal.SIGTERM, stop)
signal.signal(signal.SIGHUP, stop)

speed = float(sys.argv[1]) if len(sys.argv) > 1 else 100.0  # steps a second; below 0 turns back
steps = int(sys.argv[2]) if len(sys.argv) > 2 else None    # None: until stopped
if speed == 0:
    sys.exit("stepper: the speed must not be 0")
direction = 1 if speed > 0 else -1
period = 1.0 / abs(speed)

with lpt.open() as port:
    print(port.description, flush=True)
    others = port.data & ~COILS  # the other data pins are left as they are
    phase = 0
    step = 0
    start = time.monotonic()
    try:
        while steps is None or step < steps:
            port.data = others | PHASES[phase]
            phase = (phase + direction) % len(PHASES)
            step += 1
            # Each step at its own time from the start: a late step does not slow the rest.
            time.sleep(max(0, start + step * period - time.monotonic()))
    except KeyboardInterrupt:
        pass
    finally:
        port.data = others  # every coil off
    print("%d steps" % step)
