/*
 * The lpt Python module: lpt.h's calls as a port object with attributes, a
 * context manager and exceptions. Built on Python's stable ABI, so one build
 * serves every python3 from 3.9 on.
 */
#define PY_SSIZE_T_CLEAN
/* Needs to stand before Python.h and to match the value in lptevents.c, so that both halves of the
   module are built against the same interface. */
#define Py_LIMITED_API 0x03090000
#include <Python.h>

#include "lptmodule.h"

#include <errno.h>
#include <stdint.h>
#include <time.h>

/* Both statics own a reference of their own beside the module's, taken in PyInit_lpt. lpt_open_py
   relies on them whatever a program does to the module's attributes. */
static PyObject *PortError; /* lpt.PortError, an OSError */
static PyObject *PortType;  /* lpt.Port */

PyDoc_STRVAR(module_doc,
"The printer (parallel, LPT) port for your own programs.\n"
"\n"
"The same ports the LPT suite's programs use, chosen the same way by the\n"
"LPT_PORT variable: a parallel port (/dev/parportN), direct I/O (io, io:BASE),\n"
"a GPIO chip such as a Raspberry Pi's (gpio, gpio:CHIP, gpio:CHIP:MAPFILE) or\n"
"the simulated port every program on the machine shares (sim, sim:NAME),\n"
"which lptsim, lptctl and lptlab watch and drive.\n"
"\n"
"    import lpt\n"
"    with lpt.open() as port:          # the port LPT_PORT names\n"
"        print(port.description)\n"
"        port.data = 0x01               # pin 2 high\n"
"        if not port.status & 0x40:     # pin 10 pulled low: a button pressed\n"
"            print('pressed')\n"
"        port.wait(lpt.STATUS, timeout=5)  # the next change, or None\n"
"        for event in port.events(timeout=5):  # every change, with its time\n"
"            print(event.time, event.register, hex(event.value))\n"
"\n"
"Registers and pins (a register holds what programs read and write; four\n"
"lines are inverted between the bit and the wire):\n"
"    data     bits 0-7: pins 2-9, outputs\n"
"    control  bit 0 pin 1 (inverted), bit 1 pin 14 (inverted), bit 2 pin 16,\n"
"             bit 3 pin 17 (inverted): outputs\n"
"    status   bit 3 pin 15, bit 4 pin 13, bit 5 pin 12, bit 6 pin 10,\n"
"             bit 7 pin 11 (inverted): inputs; idle and unconnected 0x7F\n"
"\n"
"Leaving the with block closes the port; the outputs keep their last values,\n"
"so a program that must leave its pins low writes 0 on its way out.");

/* Deadlines are measured on this clock because setting the system's date or time does not move it. */
double monotonic_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Callers loop, calling this before each wait, so a long timeout is spent in pieces. With 0.6 s
   left the slices are about 250, 250 and 100 ms. A deadline already past gives 0, a look without
   sleeping. */
int wait_slice_ms(double deadline)
{
    if (deadline < 0) return 250;
    double left = deadline - monotonic_seconds();
    if (left < 0) left = 0;
    /* Adding 0.5 rounds to the nearest millisecond where the cast alone would cut off: 0.0996 s
       gives 100, not 99. A remainder under half a millisecond gives 0, and the callers' loops then
       look again until the deadline is reached. */
    return left < 0.25 ? (int)(left * 1000.0 + 0.5) : 250;
}

/* Raises OSError(errno, the port's text) for a failed call. */
PyObject *raise_port_failure(PortObject *self)
{
    PyObject *args = Py_BuildValue("(is)", errno, lpt_last_error(self->port));
    if (args) {
        /* The tuple becomes the exception's arguments, so the number lands in errno and the text
           in strerror, and OSError picks the matching subclass: EACCES, for one, arrives as
           PermissionError. */
        PyErr_SetObject(PyExc_OSError, args);
        Py_DECREF(args);
    }
    return NULL;
}

/* Each method that reaches the library through the handle calls this first, since close() leaves
   the Python object alive with a NULL handle. The exception is already set on -1, so callers just
   return their own failure value. */
int check_open(PortObject *self)
{
    if (self->port) return 0;
    PyErr_SetString(PyExc_ValueError, "I/O operation on a closed port");
    return -1;
}

/* A register given as lpt.DATA, lpt.STATUS, lpt.CONTROL or their names. */
int register_of(PyObject *arg, lpt_register *reg)
{
    if (PyUnicode_Check(arg)) {
        /* The index is cast straight to lpt_register, so the names must stay in the numeric order
           of that enum. */
        static const char *const names[] = {"data", "status", "control"};
        for (int i = 0; i < 3; ++i) {
            if (PyUnicode_CompareWithASCIIString(arg, names[i]) == 0) {
                *reg = (lpt_register)i;
                return 0;
            }
        }
    } else if (PyLong_Check(arg)) {
        long value = PyLong_AsLong(arg);
        /* A number too large for a long leaves as OverflowError; -1 itself is an ordinary value
           and falls through to the ValueError at the end. */
        if (value == -1 && PyErr_Occurred()) return -1;
        if (value == LPT_DATA || value == LPT_STATUS || value == LPT_CONTROL) {
            *reg = (lpt_register)value;
            return 0;
        }
    } else {
        PyErr_SetString(PyExc_TypeError, "register must be lpt.DATA, lpt.STATUS or lpt.CONTROL");
        return -1;
    }
    /* Reached by an unknown name and by an int that is no register; a wrong type has already
       returned with TypeError. %R shows the argument as the caller wrote it. */
    PyErr_Format(PyExc_ValueError, "no register %R (lpt.DATA, lpt.STATUS or lpt.CONTROL)", arg);
    return -1;
}

/* Shared by the attributes and read(). Register values are 0 to 255, which leaves negative results
   free to signal failure. */
static PyObject *port_read_register(PortObject *self, lpt_register reg)
{
    if (check_open(self) < 0) return NULL;
    int value = lpt_read(self->port, reg);
    if (value < 0) return raise_port_failure(self);
    return PyLong_FromLong(value);
}

/* Serves both attribute assignment and write(), so the two accept the same values and raise the
   same errors. Follows the setter convention: 0 on success, -1 with an exception set. */
static int port_write_register(PortObject *self, lpt_register reg, PyObject *value)
{
    /* Python calls a setter with NULL for a del statement, such as del port.data; the checks below
       would otherwise use a null object. */
    if (!value) {
        PyErr_SetString(PyExc_AttributeError, "a register cannot be deleted");
        return -1;
    }
    if (check_open(self) < 0) return -1;
    /* Checked by type first so that a float such as 1.0 is a TypeError. A bool is an int in
       Python, so True writes 1. */
    if (!PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a register takes an int, 0 to 255");
        return -1;
    }
    long v = PyLong_AsLong(value);
    if (v == -1 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return -1;
        PyErr_Clear();
        /* One past the top of the range: an int too large for a long joins the ordinary range
           error, whose text shows the number from the object and not from v. */
        v = 256;
    }
    if (v < 0 || v > 255) {
        PyErr_Format(PyExc_ValueError, "value %R is not 0 to 255", value);
        return -1;
    }
    if (lpt_write(self->port, reg, (unsigned)v) != 0) {
        raise_port_failure(self);
        return -1;
    }
    return 0;
}

/* One getter serves all three registers: the closure pointer is no address but the register's
   number, put there by port_getset and cast back here. */
static PyObject *get_register(PyObject *self, void *closure)
{
    return port_read_register((PortObject *)self, (lpt_register)(long)(intptr_t)closure);
}

static int set_register(PyObject *self, PyObject *value, void *closure)
{
    return port_write_register((PortObject *)self, (lpt_register)(long)(intptr_t)closure, value);
}

/* Exists so that assigning to status explains itself; without a setter Python would raise its own
   general message. None of the arguments is used, which lets port_write call it with a NULL
   closure. */
static int set_status(PyObject *self, PyObject *value, void *closure)
{
    (void)self;
    (void)value;
    (void)closure;
    PyErr_SetString(PyExc_AttributeError, "the status register is input lines: it takes no writes");
    return -1;
}

static PyObject *get_description(PyObject *self, void *closure)
{
    (void)closure;
    PortObject *p = (PortObject *)self;
    if (check_open(p) < 0) return NULL;
    return PyUnicode_FromString(lpt_describe(p->port));
}

/* Reads the handle directly, because check_open would raise in the very case this attribute is
   there to report. */
static PyObject *get_closed(PyObject *self, void *closure)
{
    (void)closure;
    return PyBool_FromLong(((PortObject *)self)->port == NULL);
}

/* The last member of each entry is handed to the getter and setter as closure. Only the three
   registers use it, and a NULL setter makes an attribute read only. */
static PyGetSetDef port_getset[] = {
    {"data", get_register, set_register,
     "The data register, 0 to 255: pins 2 (bit 0) to 9 (bit 7). Reading gives\n"
     "what the lines carry, assigning drives them.",
     (void *)(intptr_t)LPT_DATA},
    {"status", get_register, set_status,
     "The status register, 0 to 255, read only: the input lines, bit 3 pin 15,\n"
     "bit 4 pin 13, bit 5 pin 12, bit 6 pin 10, bit 7 pin 11 (inverted).\n"
     "Idle and unconnected it reads 0x7F; a button to ground clears its bit.",
     (void *)(intptr_t)LPT_STATUS},
    {"control", get_register, set_register,
     "The control register, 0 to 255: bit 0 pin 1 (inverted), bit 1 pin 14\n"
     "(inverted), bit 2 pin 16, bit 3 pin 17 (inverted).",
     (void *)(intptr_t)LPT_CONTROL},
    {"description", get_description, NULL,
     "The one line the suite's programs print for this port, e.g.\n"
     "\"LPT port: simulated port 'default' (shared memory /dev/shm/lptsim.1000.default)\".",
     NULL},
    {"closed", get_closed, NULL, "True once the port is closed.", NULL},
    {NULL, NULL, NULL, NULL, NULL},
};

static PyObject *port_read(PyObject *self, PyObject *arg)
{
    lpt_register reg;
    if (register_of(arg, &reg) < 0) return NULL;
    return port_read_register((PortObject *)self, reg);
}

static PyObject *port_write(PyObject *self, PyObject *args)
{
    PyObject *which, *value;
    lpt_register reg;
    if (!PyArg_ParseTuple(args, "OO:write", &which, &value)) return NULL;
    if (register_of(which, &reg) < 0) return NULL;
    /* Refused here with the same AttributeError as an assignment to port.status, and before the
       value is looked at. The comma expression drops the setter's int and returns NULL. */
    if (reg == LPT_STATUS) return set_status(self, value, NULL), NULL;
    if (port_write_register((PortObject *)self, reg, value) < 0) return NULL;
    Py_RETURN_NONE;
}

/* Resolves the register, the timeout and the value to compare with, then loops over short library
   waits. Returns the register's new value, or None once the timeout has passed; failures and
   exceptions from signal handlers come out as NULL. */
static PyObject *port_wait(PyObject *self, PyObject *args, PyObject *kwargs)
{
    static char *keywords[] = {"register", "timeout", "value", NULL};
    PortObject *p = (PortObject *)self;
    PyObject *which, *timeout = Py_None, *from_obj = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O|OO:wait", keywords, &which, &timeout, &from_obj)) return NULL;
    lpt_register reg;
    if (register_of(which, &reg) < 0) return NULL;
    if (check_open(p) < 0) return NULL;

    double seconds = -1;
    if (timeout != Py_None) {
        seconds = PyFloat_AsDouble(timeout);
        if (seconds == -1 && PyErr_Occurred()) return NULL;
        /* The negated test also refuses NaN. An infinite timeout gets through and never reaches
           its deadline. */
        if (!(seconds >= 0)) {
            PyErr_SetString(PyExc_ValueError, "timeout must be None or 0 seconds and over");
            return NULL;
        }
    }
    /* The value the register has to differ from. With value=0x7F and the register at 0x3F, the
       first look already returns 0x3F. */
    int from = -1;
    if (from_obj != Py_None) {
        long v = PyLong_AsLong(from_obj);
        if (v == -1 && PyErr_Occurred()) return NULL;
        if (v < 0 || v > 255) {
            PyErr_Format(PyExc_ValueError, "value %R is not 0 to 255", from_obj);
            return NULL;
        }
        from = (int)v;
    } else {
        /* The value as the call starts, once: a signal that ends a slice of the wait
         * below must not move it. */
        from = lpt_read(p->port, reg);
        /* raise_port_failure reads errno, so no other call may come between the failed read and
           this line. */
        if (from < 0) return raise_port_failure(p);
    }

    /* Waited for in slices of at most a quarter second with the interpreter free, so
     * that Ctrl+C (and any signal handler) is heard while waiting: at once when it
     * lands while the wait sleeps, at the end of the slice when it lands between looks. */
    const double deadline = seconds < 0 ? -1 : monotonic_seconds() + seconds;
    for (;;) {
        const int slice = wait_slice_ms(deadline);
        int value, err;
        Py_BEGIN_ALLOW_THREADS
        value = lpt_wait(p->port, reg, from, slice);
        /* Kept in a local because taking the interpreter lock back, and whatever runs after it,
           should not decide which error is seen below. */
        err = errno;
        Py_END_ALLOW_THREADS
        if (value >= 0) return PyLong_FromLong(value);
        /* A slice that ran out and a signal that cut it short are both normal here; anything else
           is a failed port and ends the wait. */
        if (err != ETIMEDOUT && err != EINTR) {
            errno = err;
            return raise_port_failure(p);
        }
        /* Runs the Python handlers of signals that came in during the slice. When one raises, as
           the default one for Ctrl+C does with KeyboardInterrupt, the wait ends with that
           exception. */
        if (PyErr_CheckSignals() < 0) return NULL;
        /* Only a slice that truly timed out may end the wait. One cut short by a signal at the
           deadline gets another look, with a slice of 0 ms, so a change just before the end is
           still returned. */
        if (deadline >= 0 && err == ETIMEDOUT && monotonic_seconds() >= deadline) Py_RETURN_NONE;
    }
}

static PyObject *port_close(PyObject *self, PyObject *unused)
{
    (void)unused;
    PortObject *p = (PortObject *)self;
    lpt_close(p->port);
    /* The NULL is what check_open, closed and repr go by, and it keeps port_dealloc from closing
       the same handle again. */
    p->port = NULL;
    Py_RETURN_NONE;
}

static PyObject *port_enter(PyObject *self, PyObject *unused)
{
    (void)unused;
    /* A closed port fails at the with statement itself and not at its first use inside the block. */
    if (check_open((PortObject *)self) < 0) return NULL;
    /* The return value must be a new reference; it is what the with statement binds after as. */
    Py_INCREF(self);
    return self;
}

static PyObject *port_exit(PyObject *self, PyObject *args)
{
    (void)args;
    /* close returns None, which is false, so an exception raised inside the with block goes on to
       the caller after the port is closed. */
    return port_close(self, NULL);
}

/* The double casts through void (*)(void) are for functions that also take keywords: their
   signature differs from PyCFunction, and METH_KEYWORDS tells Python to call them with the third
   argument. */
static PyMethodDef port_methods[] = {
    {"read", port_read, METH_O,
     "read($self, register, /)\n--\n\nThe register's value, 0 to 255; register is lpt.DATA, lpt.STATUS,\n"
     "lpt.CONTROL or its name."},
    {"write", port_write, METH_VARARGS,
     "write($self, register, value, /)\n--\n\nWrites 0 to 255 to lpt.DATA or lpt.CONTROL; the lines carry it when\n"
     "the call returns."},
    {"wait", (PyCFunction)(void (*)(void))port_wait, METH_VARARGS | METH_KEYWORDS,
     "wait($self, /, register, timeout=None, value=None)\n--\n\n"
     "Waits until the register holds something other than value (by default\n"
     "what it holds as the call starts) and returns what it holds then; None\n"
     "after timeout seconds (None: no limit). A register that already differs\n"
     "returns at once.\n\n"
     "On a simulated port every write is seen through the port's journal, so\n"
     "even a short pulse is reported; on a parallel port or a GPIO chip the\n"
     "register is read every millisecond. Ctrl+C interrupts the wait."},
    {"events", (PyCFunction)(void (*)(void))port_events, METH_VARARGS | METH_KEYWORDS,
     "events($self, /, timeout=None)\n--\n\n"
     "The port's changes, oldest first, as lpt.Event objects (time, time_ns,\n"
     "register, value, previous, lost, window), from the moment the port was\n"
     "opened: nothing between two loops is missed. The iteration ends when none\n"
     "comes within timeout seconds (None: it never ends; 0: only those waiting).\n"
     "port.wait() takes from the same events: use one or the other."},
    {"fileno", port_fileno, METH_NOARGS,
     "fileno($self, /)\n--\n\nA descriptor readable while events wait, for selectors and asyncio's\n"
     "loop.add_reader; take the events with port.events(timeout=0)."},
    {"watch", port_watch, METH_VARARGS,
     "watch($self, /, *registers)\n--\n\nKeeps only the events of these registers (all three when the port\n"
     "opens); none at all stops a parallel port's reading thread."},
    {"pin", port_pin, METH_O,
     "pin($self, n, /)\n--\n\nThe level on connector pin n (1 to 25): True for high, as a scope sees\n"
     "the wire, the inverted lines handled. ValueError for a ground or no such pin."},
    {"set_pin", port_set_pin, METH_VARARGS,
     "set_pin($self, n, level, /)\n--\n\nDrives output pin n (1 to 9, 14, 16, 17) high (True) or low, the\n"
     "inverted lines handled. ValueError for an input, a ground or no such pin."},
    {"close", port_close, METH_NOARGS,
     "close($self, /)\n--\n\nCloses the port; the outputs keep their last values. Closing twice is harmless."},
    {"__enter__", port_enter, METH_NOARGS, "__enter__($self, /)\n--\n\nReturns the port itself."},
    {"__exit__", port_exit, METH_VARARGS, "__exit__($self, exc_type, exc_value, traceback, /)\n--\n\nCloses the port."},
    {NULL, NULL, 0, NULL},
};

/* Tests the handle itself so that printing a closed port gives a text and no exception. */
static PyObject *port_repr(PyObject *self)
{
    PortObject *p = (PortObject *)self;
    if (!p->port) return PyUnicode_FromString("<lpt.Port closed>");
    return PyUnicode_FromFormat("<lpt.Port: %s>", lpt_describe(p->port));
}

/* Closes a port the program dropped without close(). The type is released last, since each
   instance of a heap type holds a reference to it and the free function is looked up through it. */
static void port_dealloc(PyObject *self)
{
    PyTypeObject *type = Py_TYPE(self);
    lpt_close(((PortObject *)self)->port);
    freefunc free_slot = (freefunc)PyType_GetSlot(type, Py_tp_free);
    free_slot(self);
    Py_DECREF(type);
}

/* Without this slot the type would inherit object's constructor, and lpt.Port() would give an
   object that never had a port behind it. */
static PyObject *port_new(PyTypeObject *type, PyObject *args, PyObject *kwargs)
{
    (void)type;
    (void)args;
    (void)kwargs;
    PyErr_SetString(PyExc_TypeError, "a port is opened with lpt.open()");
    return NULL;
}

static PyType_Slot port_slots[] = {
    {Py_tp_doc, (void *)"An open port, from lpt.open(). Use it in a with block, or close() it.\n\n"
                        "port.data, port.status and port.control read the registers and (data and\n"
                        "control) write them; port.wait(register, timeout) waits for a change;\n"
                        "port.events() gives every change with its time; port.pin(n) and\n"
                        "port.set_pin(n, level) go by the connector's pins."},
    {Py_tp_dealloc, (void *)port_dealloc},
    {Py_tp_repr, (void *)port_repr},
    {Py_tp_getset, port_getset},
    {Py_tp_methods, port_methods},
    {Py_tp_new, (void *)port_new},
    {0, NULL},
};

/* The default flags leave out Py_TPFLAGS_BASETYPE, so Python code cannot subclass lpt.Port. */
static PyType_Spec port_spec = {
    "lpt.Port", sizeof(PortObject), 0, Py_TPFLAGS_DEFAULT, port_slots,
};

static PyObject *lpt_open_py(PyObject *module, PyObject *args, PyObject *kwargs)
{
    (void)module;
    static char *keywords[] = {"spec", NULL};
    const char *port_name = NULL;
    /* The z format takes a str or None and turns None into NULL. The pointer refers to memory of
       the str object, which the caller's arguments keep alive while the lock is released below. */
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|z:open", keywords, &port_name)) return NULL;
    char error[1024];
    lpt_port *port;
    Py_BEGIN_ALLOW_THREADS
    port = lpt_open(port_name, error, sizeof error);
    Py_END_ALLOW_THREADS
    if (!port) {
        /* Running out of memory becomes MemoryError. Every other failure raises PortError with the
           text lpt_open left in the buffer; given as a single argument, it leaves the exception's
           errno attribute None. */
        if (errno == ENOMEM) return PyErr_NoMemory();
        PyErr_SetString(PortError, error);
        return NULL;
    }
    allocfunc alloc = (allocfunc)PyType_GetSlot((PyTypeObject *)PortType, Py_tp_alloc);
    PortObject *self = (PortObject *)alloc((PyTypeObject *)PortType, 0);
    if (!self) {
        /* No Python object owns the handle yet, so nothing else would close it. */
        lpt_close(port);
        return NULL;
    }
    /* From here on the object owns the handle, and port_close or port_dealloc gives it back. */
    self->port = port;
    return (PyObject *)self;
}

static PyMethodDef module_methods[] = {
    {"open", (PyCFunction)(void (*)(void))lpt_open_py, METH_VARARGS | METH_KEYWORDS,
     "open($module, /, spec=None)\n--\n\n"
     "Opens the port spec names, written as LPT_PORT is: /dev/parportN, io,\n"
     "io:BASE, sim, sim:NAME, gpio, gpio:CHIP or gpio:CHIP:MAPFILE. None takes\n"
     "LPT_PORT; when that is unset too, the first parallel port that can be\n"
     "claimed, else the shared simulated port: the choice the suite's programs\n"
     "make. The port is a context manager: leaving the with block closes it.\n\n"
     "Raises lpt.PortError with the programs' own text when the port cannot be\n"
     "used; a port asked for is never swapped for another."},
    {NULL, NULL, 0, NULL},
};

/* The size of -1 declares that the module keeps its state in C statics, so it does not support
   being loaded separately in several subinterpreters. */
static struct PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "lpt", module_doc, -1, module_methods, NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit_lpt(void)
{
    PyObject *module = PyModule_Create(&module_def);
    if (!module) return NULL;
    PortType = PyType_FromSpec(&port_spec);
    if (!PortType) goto fail;
    /* PyModule_AddObject takes over a reference only when it succeeds. The count is raised first
       so that the static and the module own one each, and on failure the module's share is given
       back by hand. */
    Py_INCREF(PortType);
    if (PyModule_AddObject(module, "Port", PortType) < 0) {
        Py_DECREF(PortType);
        goto fail;
    }
    PortError = PyErr_NewExceptionWithDoc(
        "lpt.PortError",
        "The port cannot be used: str(error) is the suite's programs' own one-line\n"
        "text, which names the port and the reason. A subclass of OSError.",
        PyExc_OSError, NULL);
    if (!PortError) goto fail;
    Py_INCREF(PortError);
    if (PyModule_AddObject(module, "PortError", PortError) < 0) {
        Py_DECREF(PortError);
        goto fail;
    }
    /* Needs the finished Port type, because it adds aevents to it as an attribute. */
    if (add_events(module, PortType) < 0) goto fail;
    if (PyModule_AddIntConstant(module, "DATA", LPT_DATA) < 0 || PyModule_AddIntConstant(module, "STATUS", LPT_STATUS) < 0 ||
        PyModule_AddIntConstant(module, "CONTROL", LPT_CONTROL) < 0 ||
        PyModule_AddStringConstant(module, "__version__", LPT_VERSION_STRING) < 0)
        goto fail;
    return module;
fail:
    /* Releasing the module also releases what was already added to it. The exception of the step
       that failed stays set, and the import statement raises it. */
    Py_DECREF(module);
    return NULL;
}
