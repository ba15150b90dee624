#!/usr/bin/env python3
"""blink_watch: two things at once in one asyncio loop, without a thread: a LED
on pin 2 blinks at 2 Hz while every change of the status lines (the
push-buttons) is printed as it comes.

    python3 blink_watch.py         until Ctrl+C
    python3 blink_watch.py 3       stops after 3 blinks

Pin 2 is left off when it stops.
"""
import asyncio
import sys

import lpt


async def blink(port, times):
    n = 0
    while times is None or n < times:
        port.set_pin(2, True)
        await asyncio.sleep(0.25)
        port.set_pin(2, False)
        await asyncio.sleep(0.25)
        n += 1


async def watch(port):
    # The loop wakes on the port's descriptor (port.fileno()): no polling.
    async for event in port.aevents():
        if event.register == lpt.STATUS:
            print("%.6f status 0x%02x (was 0x%02x)" % (event.time, event.value, event.previous), flush=True)


async def main(times):
    with lpt.open() as port:
        print(port.description, flush=True)
        port.watch(lpt.STATUS)
        watcher = asyncio.ensure_future(watch(port))
        try:
            await blink(port, times)
        finally:
            watcher.cancel()
            port.set_pin(2, False)


try:
    asyncio.run(main(int(sys.argv[1]) if len(sys.argv) > 1 else None))
except KeyboardInterrupt:
    pass
