#!/usr/bin/env python3
"""presses: counts the presses of a push-button on pin 10 (nAck), between the
pin and ground, debounced by the times of the port's events. A contact bounces:
it makes and breaks a few times within a millisecond or two as it closes and
opens. Only a time low of at least DEBOUNCE counts as a press, and it is counted
when the button is let go, from the times of the two edges, however long the
program took to look.

    python3 presses.py         until Ctrl+C
    python3 presses.py 3       stops after 3 presses

On the shared simulated port, press the button in lptlab, or from a shell with
`lptsim set status 0x3F` (pressed) and `lptsim set status 0x7F` (released).
"""
import sys

import lpt

NACK = 0x40       # pin 10 is status bit 6, low while the button is down
DEBOUNCE = 0.010  # seconds

wanted = int(sys.argv[1]) if len(sys.argv) > 1 else None

with lpt.open() as port:
    print(port.description)
    port.watch(lpt.STATUS)
    print("waiting for presses on pin 10", flush=True)
    presses = 0
    down_since = None  # when the pin last went low
    try:
        for event in port.events():
            if event.lost:
                down_since = None  # what happened in between is not known
            if event.previous & NACK and not event.value & NACK:
                down_since = event.time
            elif not event.previous & NACK and event.value & NACK and down_since is not None:
                held = event.time - down_since
                down_since = None
                if held >= DEBOUNCE:
                    presses += 1
                    print("press %d: held %.0f ms" % (presses, held * 1000), flush=True)
                    if wanted is not None and presses >= wanted:
                        break
    except KeyboardInterrupt:
        pass
    print("%d presses" % presses)
