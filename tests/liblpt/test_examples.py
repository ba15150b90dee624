"""The examples as a user runs them, each on a private simulated port, checked
from the port's journal (lptsim log) and from what they print.

    LPTSIM=build/bin/lptsim BLINK=build/examples/blink EXAMPLES=examples \
        PYTHONPATH=build/python python3 test_examples.py
"""
import os
import signal
import subprocess
import sys
import time
import unittest

LPTSIM = os.environ["LPTSIM"]
BLINK = os.environ["BLINK"]
EXAMPLES = os.environ["EXAMPLES"]

# The blink in each language, as a user starts it.
BLINKS = {
    "C": [BLINK],
    "Python": [sys.executable, os.path.join(EXAMPLES, "blink.py")],
}
STEPPER = [sys.executable, os.path.join(EXAMPLES, "stepper.py")]
BUTTONS = [sys.executable, os.path.join(EXAMPLES, "buttons.py")]
PRESSES = [sys.executable, os.path.join(EXAMPLES, "presses.py")]
BLINK_WATCH = [sys.executable, os.path.join(EXAMPLES, "blink_watch.py")]


class PrivatePort:
    """A simulated port of the test's own, removed afterwards."""

    count = 0

    def __init__(self):
        PrivatePort.count += 1
        self.name = "example-%d-%d" % (os.getpid(), PrivatePort.count)
        self.env = dict(os.environ, LPT_PORT="sim:" + self.name)
        self.lptsim("reset")

    def lptsim(self, *args):
        return subprocess.run([LPTSIM, *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def journal(self, register="data"):
        """(time in seconds, value) of each write to the register, oldest first."""
        entries = []
        for line in self.lptsim("log").splitlines():
            when, reg, value = line.split()
            if reg == register:
                entries.append((float(when), int(value, 16)))
        return entries

    def values(self, register="data"):
        return [value for _, value in self.journal(register)]

    def start(self, command, *args):
        return subprocess.Popen([*command, *args], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)

    def remove(self):
        subprocess.run([LPTSIM, "remove", self.name], env=self.env, capture_output=True)


class ExampleTest(unittest.TestCase):
    def setUp(self):
        self.port = PrivatePort()
        self.addCleanup(self.port.remove)

    def run_to_end(self, command, *args, timeout=60):
        done = subprocess.run([*command, *args], env=self.port.env, capture_output=True, text=True, timeout=timeout)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("simulated port '%s'" % self.port.name, done.stdout)
        return done.stdout

    def stop_after_first_write(self, program, signum, settle=0.3):
        """Waits for the program's first write to the port, lets it run `settle` seconds
        more, then stops it with `signum`; returns its exit status."""
        deadline = time.monotonic() + 30
        while not self.port.journal() and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertTrue(self.port.journal(), "the program wrote nothing in 30 s")
        time.sleep(settle)
        program.send_signal(signum)
        try:
            return program.wait(timeout=30)
        finally:
            program.kill()
            program.communicate()


class Blink(ExampleTest):
    def test_pin_2_at_1_hz_then_off(self):
        for language, command in BLINKS.items():
            with self.subTest(language=language):
                self.port.lptsim("reset")
                self.run_to_end(command, "3")
                journal = self.port.journal()
                self.assertEqual([v for _, v in journal], [1, 0, 1, 0, 1, 0, 0][:len(journal)])
                self.assertGreaterEqual(len(journal), 6)
                self.assertEqual(journal[-1][1], 0)
                # Each rise a second after the one before it, each fall half a second after its
                # rise, on the program's own clock: loose bounds for a loaded machine.
                rises = [t for t, v in journal if v == 1]
                falls = [t for t, v in journal[:6] if v == 0]
                for k, rise in enumerate(rises):
                    self.assertAlmostEqual(rise - rises[0], k, delta=0.25)
                    self.assertAlmostEqual(falls[k] - rise, 0.5, delta=0.25)

    def test_pin_2_is_left_off_however_it_is_stopped(self):
        for language, command in BLINKS.items():
            for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(language=language, signal=signum.name):
                    self.port.lptsim("reset")
                    # Stopped while pin 2 is on.
                    status = self.stop_after_first_write(self.port.start(command), signum, settle=0.2)
                    self.assertEqual(status, 0)
                    values = self.port.values()
                    self.assertEqual(values[0], 1)
                    self.assertEqual(values[-1], 0, values)


class Stepper(ExampleTest):
    def test_four_phases_in_turn_then_coils_off(self):
        self.run_to_end(STEPPER, "50", "10")
        journal = self.port.journal()
        self.assertEqual([v for _, v in journal], [1, 2, 4, 8, 1, 2, 4, 8, 1, 2, 0])
        # 50 steps a second: the ten steps span nine intervals of 20 ms.
        span = journal[9][0] - journal[0][0]
        self.assertGreater(span, 0.17)
        self.assertLess(span, 1.0)

    def test_backwards_and_the_other_pins_kept(self):
        self.port.lptsim("set", "data", "0xA0")
        self.run_to_end(STEPPER, "-100", "5")
        self.assertEqual(self.port.values(), [0xA0, 0xA1, 0xA8, 0xA4, 0xA2, 0xA1, 0xA0])

    def test_coils_off_however_it_is_stopped(self):
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signum.name):
                self.port.lptsim("reset")
                status = self.stop_after_first_write(self.port.start(STEPPER, "200"), signum)
                self.assertEqual(status, 0)
                values = self.port.values()
                self.assertGreater(len(values), 10)  # it was stepping
                self.assertTrue(all(v in (1, 2, 4, 8) for v in values[:-1]), values)
                self.assertEqual(values[-1], 0)

    def test_a_speed_of_0_is_refused_before_the_port_is_touched(self):
        done = subprocess.run([*STEPPER, "0"], env=self.port.env, capture_output=True, text=True, timeout=60)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("speed", done.stderr)
        self.assertEqual(self.port.values(), [])


class Buttons(ExampleTest):
    def test_reports_presses_and_releases(self):
        program = self.port.start(BUTTONS, "3")
        self.addCleanup(program.kill)
        self.assertIn("simulated port", program.stdout.readline())
        self.assertIn("waiting for buttons", program.stdout.readline())
        # As lptlab's buttons or a wire to ground would put them: pin 10, then pin 11
        # (Busy, inverted), then pins 15 and 13 at once.
        for status in ("0x3F", "0x7F", "0xFF", "0x7F", "0x67"):
            self.port.lptsim("set", "status", status)
            time.sleep(0.05)
        out, err = program.communicate(timeout=30)
        self.assertEqual(program.returncode, 0, err)
        self.assertEqual(out.splitlines(), [
            "pin 10 (nAck) pressed",
            "pin 10 (nAck) released",
            "pin 11 (Busy) pressed",
            "pin 11 (Busy) released",
            "pin 15 (nError) pressed",
            "pin 13 (Select) pressed",
            "4 presses",
        ])
        self.assertEqual(self.port.values(), [])  # it only reads


class Presses(ExampleTest):
    def test_counts_presses_held_long_enough_by_the_journals_times(self):
        program = self.port.start(PRESSES, "3")
        self.addCleanup(program.kill)
        self.assertIn("simulated port", program.stdout.readline())
        self.assertIn("waiting for presses", program.stdout.readline())
        # Bounces (lows as short as a shell can make them) around held presses.
        for status, hold in (("0x3F", 0), ("0x7F", 0), ("0x3F", 0.06), ("0x7F", 0), ("0x3F", 0), ("0x7F", 0.03),
                             ("0x3F", 0.04), ("0x7F", 0.03), ("0x3F", 0), ("0x7F", 0.03), ("0x3F", 0.05), ("0x7F", 0)):
            self.port.lptsim("set", "status", status)
            time.sleep(hold)
        out, err = program.communicate(timeout=30)
        self.assertEqual(program.returncode, 0, err)
        # What should count, from the journal's own times: each low of 10 ms or more.
        held, fell = [], None
        for when, value in self.port.journal("status"):
            if not value & 0x40:
                fell = when
            elif fell is not None:
                if when - fell >= 0.010:
                    held.append(when - fell)
                fell = None
        held = held[:3]
        self.assertEqual(len(held), 3, "the journal has fewer than 3 held presses: %s" % self.port.journal("status"))
        lines = out.splitlines()
        self.assertEqual(lines[:-1], ["press %d: held %.0f ms" % (i + 1, h * 1000) for i, h in enumerate(held)])
        self.assertEqual(lines[-1], "3 presses")


class BlinkWatch(ExampleTest):
    def test_blinks_while_it_reports_the_status_lines(self):
        program = self.port.start(BLINK_WATCH, "4")
        self.addCleanup(program.kill)
        self.assertIn("simulated port", program.stdout.readline())
        time.sleep(0.3)
        self.port.lptsim("set", "status", "0x3F")
        time.sleep(0.3)
        self.port.lptsim("set", "status", "0x7F")
        out, err = program.communicate(timeout=30)
        self.assertEqual(program.returncode, 0, err)
        self.assertEqual(self.port.values(), [0x01, 0x00] * 4 + [0x00])  # and off once more on its way out
        status = self.port.journal("status")
        self.assertEqual([line.split()[1:] for line in out.splitlines()],
                         [["status", "0x3f", "(was", "0x7f)"], ["status", "0x7f", "(was", "0x3f)"]])
        # Each line's time is the journal's, to the microsecond it prints.
        for line, (when, _) in zip(out.splitlines(), status):
            self.assertAlmostEqual(float(line.split()[0]), when, delta=1.1e-6)
        # The blinks kept their pace while the changes came: 4 at 2 Hz, by the journal's clock.
        writes = self.port.journal()
        self.assertAlmostEqual(writes[-1][0] - writes[0][0], 1.75, delta=0.5)


if __name__ == "__main__":
    unittest.main(verbosity=2)
