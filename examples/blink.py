#!/usr/bin/env python3
"""blink: a LED on pin 2 (data bit 0) blinks at 1 Hz, half a second on, half off.

    python3 blink.py        blinks until Ctrl+C
    python3 blink.py 5      blinks 5 times

The port is the one LPT_PORT names (unset: the parallel port, else the shared
simulated port that lptlab shows). Pin 2 is left off however the program is
stopped by Ctrl+C, kill or a closed terminal.
"""
import signal
import sys
import time

import lpt


def stop(signum, frame):
    raise KeyboardInterrupt  # kill and a closed terminal end the program as Ctrl+C does


signal.signal(signal.SIGTERM, stop)
signal.signal(signal.SIGHUP, stop)

blinks = int(sys.argv[1]) if len(sys.argv) > 1 else None  # None: until stopped

with lpt.open() as port:
    print(port.description, flush=True)
    start = time.monotonic()
    n = 0
    try:
        while blinks is None or n < blinks:
            port.data = 0x01  # pin 2 high: LED on
            time.sleep(max(0, start + n + 0.5 - time.monotonic()))
            port.data = 0x00  # pin 2 low: LED off
            n += 1
            time.sleep(max(0, start + n - time.monotonic()))  # on time, even if a blink started late
    except KeyboardInterrupt:
        pass
    finally:
        port.data = 0x00  # off, however we got here
