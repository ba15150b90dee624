"""A C reader (poll on lpt_fd) and a Python reader (selectors on port.fileno())
see every write of a 10 kHz writer in another process, in order, none lost: each
event's time and value are the journal's own entry's.

    LPTSIM=... EVERY_WRITE=... WRITER=... READER_PY=... PYTHONPATH=build/python python3 test_every_write.py
"""
import os
import subprocess
import sys
import unittest

LPTSIM = os.environ["LPTSIM"]
WRITES = 5000
PERIOD_US = 100


class EveryWrite(unittest.TestCase):
    def setUp(self):
        self.name = "every-write-%d" % os.getpid()
        self.env = dict(os.environ, LPT_PORT="sim:" + self.name)
        subprocess.run([LPTSIM, "reset"], env=self.env, check=True, capture_output=True)
        self.addCleanup(subprocess.run, [LPTSIM, "remove", self.name], env=self.env, capture_output=True)

    def journal(self):
        """(time in ns, value) of each data write, from lptsim log."""
        entries = []
        for line in subprocess.run([LPTSIM, "log"], env=self.env, check=True, capture_output=True,
                                   text=True).stdout.splitlines():
            when, reg, value = line.split()
            seconds, fraction = when.split(".")
            if reg == "data":
                entries.append((int(seconds) * 10**9 + int(fraction.ljust(9, "0")), int(value, 16)))
        return entries

    def test_both_readers_see_every_write_in_order(self):
        readers = {
            "C through poll": [os.environ["EVERY_WRITE"], str(WRITES)],
            "Python through selectors": [sys.executable, os.environ["READER_PY"], str(WRITES)],
        }
        running = {}
        for name, command in readers.items():
            running[name] = subprocess.Popen(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                             text=True)
            self.assertEqual(running[name].stdout.readline().strip(), "ready", name)
        subprocess.run([os.environ["WRITER"], str(WRITES), str(PERIOD_US)], env=self.env, check=True, timeout=60)
        journal = self.journal()
        kept = len(journal)
        self.assertEqual(kept, WRITES, "the journal kept %d of %d writes: %d lost" % (kept, WRITES, WRITES - kept))
        gaps = sorted(b[0] - a[0] for a, b in zip(journal, journal[1:]))
        median_us = gaps[len(gaps) // 2] / 1000
        # The writer's own pace, by the journal's clock: a loaded machine may slow it, not to a crawl.
        self.assertLess(median_us, 1000, "the writer wrote every %.0f µs, not about every %d" % (median_us, PERIOD_US))
        want = [(t, v, journal[i - 1][1] if i else 0, 0) for i, (t, v) in enumerate(journal)]
        for name, reader in running.items():
            out, err = reader.communicate(timeout=60)
            self.assertEqual(reader.returncode, 0, "%s: %s" % (name, err))
            got = [tuple(int(x) for x in line.split()) for line in out.splitlines() if line]
            lost = sum(g[3] for g in got)
            self.assertEqual(lost, 0, "%s: %d writes lost" % (name, lost))
            missing = [w for w in want if w not in set(got)]
            self.assertEqual(len(got), len(want),
                             "%s saw %d of %d writes; the first missed: %s" % (name, len(got), len(want), missing[:3]))
            self.assertEqual(got, want, "%s: not the journal's writes in order" % name)
            print("%s: all %d writes seen in order (the writer's median interval %.0f µs)" % (name, len(got), median_us))


if __name__ == "__main__":
    unittest.main()
