"""Every change of the data register, through selectors on port.fileno(), as
docs/programming.md shows it: prints "TIME_NS VALUE PREVIOUS LOST" a line, and ends
after COUNT events or a second without any.   python3 every_write.py COUNT"""
import selectors
import sys

import lpt

count = int(sys.argv[1])
seen = 0
with lpt.open() as port:
    port.watch(lpt.DATA)
    selector = selectors.DefaultSelector()
    selector.register(port, selectors.EVENT_READ)
    print("ready", flush=True)
    lines = []
    while seen < count and selector.select(timeout=1):
        for event in port.events(timeout=0):
            lines.append("%d %d %d %d" % (event.time_ns, event.value, event.previous, event.lost))
            seen += 1
    print("\n".join(lines))
