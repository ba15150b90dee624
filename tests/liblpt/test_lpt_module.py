"""The lpt Python module as a user's script uses it, each test on a private
simulated port; what reached the port is read back with lptsim, as another
program on the machine would see it.

    LPTSIM=build/bin/lptsim LPTCTL=build/bin/lptctl PYTHONPATH=build/python python3 test_lpt_module.py
"""
import os
import pydoc
import signal
import subprocess
import time
import unittest

import lpt

LPTSIM = os.environ["LPTSIM"]
LPTCTL = os.environ["LPTCTL"]


class PrivatePort:
    """A simulated port of the test's own, removed afterwards."""

    count = 0

    def __init__(self):
        PrivatePort.count += 1
        self.name = "pytest-%d-%d" % (os.getpid(), PrivatePort.count)
        self.port_name = "sim:" + self.name
        self.env = dict(os.environ, LPT_PORT=self.port_name)
        self.lptsim("reset")

    def lptsim(self, *args):
        return subprocess.run([LPTSIM, *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def writes(self, register):
        """The values written to the register, oldest first, from the journal."""
        values = []
        for line in self.lptsim("log").splitlines():
            _, reg, value = line.split()
            if reg == register:
                values.append(int(value, 16))
        return values

    def remove(self):
        subprocess.run([LPTSIM, "remove", self.name], env=self.env, capture_output=True)


class PortTest(unittest.TestCase):
    def setUp(self):
        self.sim = PrivatePort()
        self.addCleanup(self.sim.remove)
        self.port = lpt.open(self.sim.port_name)
        self.addCleanup(self.port.close)


class Attributes(PortTest):
    def test_data_and_control_write_the_port_in_order_and_read_back(self):
        for value in (0x01, 0x00, 0xFF):
            self.port.data = value
        self.port.control = 0x0B
        self.assertEqual(self.sim.writes("data"), [0x01, 0x00, 0xFF])
        self.assertEqual(self.sim.writes("control"), [0x0B])
        self.assertEqual((self.port.data, self.port.control), (0xFF, 0x0B))
        self.assertEqual(self.sim.lptsim("show").split()[:2], ["data", "0xFF"])

    def test_status_reads_what_another_program_sets(self):
        self.assertEqual(self.port.status, 0x7F)
        self.sim.lptsim("set", "status", "0x3F")
        self.assertEqual(self.port.status, 0x3F)
        self.assertEqual(self.port.read(lpt.STATUS), 0x3F)
        self.assertEqual(self.port.read("status"), 0x3F)

    def test_read_and_write_by_register(self):
        self.port.write(lpt.DATA, 0x42)
        self.port.write("control", 0x04)
        self.assertEqual((self.port.read(lpt.DATA), self.port.read("control")), (0x42, 0x04))
        self.assertEqual(self.sim.writes("data"), [0x42])

    def test_refused_values_raise_and_reach_nothing(self):
        cases = [
            (lambda: setattr(self.port, "status", 0), AttributeError, "input lines"),
            (lambda: self.port.write(lpt.STATUS, 0), AttributeError, "input lines"),
            (lambda: setattr(self.port, "data", 256), ValueError, "256 is not 0 to 255"),
            (lambda: setattr(self.port, "data", -1), ValueError, "-1 is not 0 to 255"),
            (lambda: setattr(self.port, "data", 1 << 80), ValueError, "not 0 to 255"),
            (lambda: setattr(self.port, "control", "1"), TypeError, "int"),
            (lambda: setattr(self.port, "data", 1.0), TypeError, "int"),
            (lambda: delattr(self.port, "data"), AttributeError, "deleted"),
            (lambda: self.port.read(7), ValueError, "no register 7"),
            (lambda: self.port.read("pins"), ValueError, "no register 'pins'"),
            (lambda: self.port.read(None), TypeError, "lpt.DATA"),
            (lambda: self.port.wait(lpt.STATUS, -1), ValueError, "timeout"),
        ]
        for call, error, text in cases:
            with self.subTest(text=text), self.assertRaises(error) as caught:
                call()
            self.assertIn(text, str(caught.exception))
        self.assertEqual(self.sim.writes("data") + self.sim.writes("control"), [])

    def test_description_is_the_programs_line(self):
        said = subprocess.run([LPTCTL, "show"], env=self.sim.env, check=True, capture_output=True, text=True)
        self.assertEqual(self.port.description, said.stderr.strip())
        self.assertIn(self.sim.name, repr(self.port))


class Exceptions(unittest.TestCase):
    def test_refusals_raise_port_error_with_the_programs_text(self):
        self.assertTrue(issubclass(lpt.PortError, OSError))
        for port_name in ("bogus", "sim:bad/name", "/dev/no-such-parport", "io:zz", "gpio:no-such-chip"):
            with self.subTest(port=port_name):
                with self.assertRaises(lpt.PortError) as caught:
                    lpt.open(port_name)
                # lptctl, one of the programs, says the same line for the same LPT_PORT.
                said = subprocess.run([LPTCTL, "show"], env=dict(os.environ, LPT_PORT=port_name),
                                      capture_output=True, text=True)
                self.assertNotEqual(said.returncode, 0)
                self.assertEqual(str(caught.exception), said.stderr.strip())
                self.assertTrue(str(caught.exception).startswith("LPT port: LPT_PORT="))

    def test_none_takes_lpt_port(self):
        sim = PrivatePort()
        self.addCleanup(sim.remove)
        saved = os.environ.get("LPT_PORT")
        self.addCleanup(lambda: os.environ.__setitem__("LPT_PORT", saved) if saved is not None
                        else os.environ.pop("LPT_PORT", None))
        os.environ["LPT_PORT"] = sim.port_name
        with lpt.open() as port:
            port.data = 0x33
        self.assertEqual(sim.writes("data"), [0x33])
        os.environ["LPT_PORT"] = "bogus"
        with self.assertRaises(lpt.PortError):
            lpt.open(None)

    def test_a_port_is_not_made_but_opened(self):
        with self.assertRaises(TypeError):
            lpt.Port()


class LeavingTheContext(unittest.TestCase):
    def setUp(self):
        self.sim = PrivatePort()
        self.addCleanup(self.sim.remove)

    def test_leaving_closes_and_keeps_the_outputs(self):
        with lpt.open(self.sim.port_name) as port:
            self.assertIsInstance(port, lpt.Port)
            self.assertFalse(port.closed)
            port.data = 0x81
        self.assertTrue(port.closed)
        self.assertIn("closed", repr(port))
        for touch in (lambda: port.data, lambda: setattr(port, "control", 1), lambda: port.status,
                      lambda: port.wait(lpt.STATUS, 0), lambda: port.description, lambda: port.__enter__()):
            with self.assertRaises(ValueError):
                touch()
        port.close()  # twice is harmless
        self.assertEqual(self.sim.lptsim("show").split()[:2], ["data", "0x81"])

    def test_an_exception_leaves_closed_and_goes_on(self):
        with self.assertRaises(KeyError):
            with lpt.open(self.sim.port_name) as port:
                port.data = 1
                raise KeyError("out")
        self.assertTrue(port.closed)


class Wait(PortTest):
    def test_times_out_with_none(self):
        start = time.monotonic()
        self.assertIsNone(self.port.wait(lpt.STATUS, 0.1))
        took = time.monotonic() - start
        self.assertGreaterEqual(took, 0.1)
        self.assertLess(took, 5)  # loose: a loaded machine is slow, a wait that never ends is a fault
        self.assertIsNone(self.port.wait(lpt.STATUS, timeout=0))

    def test_returns_what_another_program_sets(self):
        setter = subprocess.Popen(["sh", "-c", 'sleep 0.2; exec "$0" set status 0x6F', LPTSIM], env=self.sim.env)
        self.addCleanup(setter.wait)
        self.assertEqual(self.port.wait(lpt.STATUS, timeout=20), 0x6F)

    def test_a_change_before_the_wait_is_not_missed(self):
        last = self.port.status
        self.sim.lptsim("set", "status", "0x3F")
        self.assertEqual(self.port.wait(lpt.STATUS, timeout=0, value=last), 0x3F)

    def test_a_signal_handler_is_heard_while_waiting(self):
        class Interrupted(Exception):
            pass

        def handler(signum, frame):
            raise Interrupted()

        previous = signal.signal(signal.SIGALRM, handler)
        self.addCleanup(signal.signal, signal.SIGALRM, previous)
        signal.setitimer(signal.ITIMER_REAL, 0.2)
        start = time.monotonic()
        with self.assertRaises(Interrupted):
            self.port.wait(lpt.STATUS, timeout=30)
        self.assertLess(time.monotonic() - start, 10)


class Help(unittest.TestCase):
    def test_help_tells_how_to_use_it(self):
        text = pydoc.render_doc(lpt, renderer=pydoc.plaintext)
        for words in ("LPT_PORT", "open(spec=None)", "class PortError", "OSError", "class Port",
                      "wait(self, /, register, timeout=None, value=None)", "pins 2 (bit 0) to 9", "closes the port",
                      "DATA = 0", "STATUS = 1", "CONTROL = 2"):
            self.assertIn(words, text)
        self.assertRegex(lpt.__version__, r"^\d+\.\d+\.\d+$")


if __name__ == "__main__":
    unittest.main(verbosity=2)
