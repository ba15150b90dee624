#!/usr/bin/env python3
"""buttons: push-buttons on the status lines, each between its pin and ground
(pin 18 to 25), reported as they are pressed and released.

    python3 buttons.py         until Ctrl+C
    python3 buttons.py 3       stops after 3 presses

On the shared simulated port, press them in lptlab, or from a shell with
`lptsim set status 0x3F` (pin 10 pressed) and `lptsim set status 0x7F`.
"""
import sys

import lpt

# The status bit of each button's pin, and the bit's value while the button is
# pressed. A pressed button pulls its pin low; the port inverts pin 11 (Busy),
# so that one reads 1 while pressed and the others 0.
BUTTONS = [
    # pin, name,       bit, bit while pressed
    (15, "nError",     3, 0),
    (13, "Select",     4, 0),
    (12, "PaperOut",   5, 0),
    (10, "nAck",       6, 0),
    (11, "Busy",       7, 1),
]


def pressed(status):
    """The pins whose buttons are down in this status value."""
    return {pin for pin, name, bit, down in BUTTONS if (status >> bit) & 1 == down}


presses_wanted = int(sys.argv[1]) if len(sys.argv) > 1 else None  # None: until stopped

with lpt.open() as port:
    print(port.description)
    status = port.status
    down = pressed(status)
    print("waiting for buttons (pins 15, 13, 12, 10 and 11 to ground)", flush=True)
    presses = 0
    try:
        while presses_wanted is None or presses < presses_wanted:
            # Sleeps until the status lines change; a short press is seen too.
            status = port.wait(lpt.STATUS, value=status)
            now = pressed(status)
            for pin, name, bit, _ in BUTTONS:
                if pin in now and pin not in down:
                    presses += 1
                    print("pin %d (%s) pressed" % (pin, name), flush=True)
                elif pin in down and pin not in now:
                    print("pin %d (%s) released" % (pin, name), flush=True)
            down = now
    except KeyboardInterrupt:
        pass
    print("%d presses" % presses)
