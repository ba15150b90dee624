/*
 * The lpt module's events and pins: port.events() and its lpt.Event objects,
 * port.fileno(), port.watch(), port.aevents() for asyncio, port.pin() and
 * port.set_pin().
 */
#define PY_SSIZE_T_CLEAN
/* The macro has to be set before Python.h is included, because the header reads it to decide what
   to declare. Type structs are opaque under it, which is why the code below fetches tp_alloc and
   tp_free through PyType_GetSlot. */
#define Py_LIMITED_API 0x03090000
#include <Python.h>

#include "lptmodule.h"

#include <errno.h>

/* Filled in by add_events while the module loads. The static keeps its own reference, so event_of
   can still build events if a program deletes lpt.Event from the module. */
static PyObject *EventType;  /* lpt.Event */
static PyObject *EventsType; /* the iterator port.events() gives */

/* The events of one port, taken from the library in batches. */
typedef struct {
    PyObject_HEAD
    PyObject *port; /* the PortObject */
    double timeout; /* seconds each next() waits for an event; -1: no limit */
    lpt_event buffer[64];
    /* Entries next to count - 1 of the buffer are still to be handed out; next == count means the
       batch is used up and the library must be asked again. */
    int count, next;
} EventsObject;

/* The order is the tuple order: event_of fills the items by position, 0 to 6, so a field added or
   moved here needs the same change there and in the count in event_desc. */
static PyStructSequence_Field event_fields[] = {
    {"time", "When, in seconds on the clock of time.monotonic()."},
    {"time_ns", "The same in nanoseconds, exact (time.monotonic_ns()'s clock)."},
    {"register", "lpt.DATA, lpt.STATUS or lpt.CONTROL."},
    {"value", "The register after the change, 0 to 255."},
    {"previous", "The register before it."},
    {"lost", "Changes lost just before this one (the port's journal lapped the program); 0 when none."},
    {"window", "Seconds before time within which the change came: 0 where the time is exact; a\n"
               "parallel port's read every millisecond gives up to about 0.001."},
    {NULL, NULL},
};

static PyStructSequence_Desc event_desc = {
    "lpt.Event",
    "One change of a register, from port.events(): time, time_ns, register, value,\n"
    "previous, lost and window.",
    event_fields, 7,
};

/* Returns a new reference, or NULL with the exception set. */
static PyObject *event_of(const lpt_event *e)
{
    PyObject *ev = PyStructSequence_New((PyTypeObject *)EventType);
    if (!ev) return NULL;
    /* A double holds whole nanoseconds exactly only up to 2^53, about 104 days on this clock, so
       item 1 carries the integer as well. For example 1500000000 ns gives 1.5 here. */
    PyStructSequence_SetItem(ev, 0, PyFloat_FromDouble((double)e->time_ns / 1e9));
    PyStructSequence_SetItem(ev, 1, PyLong_FromUnsignedLongLong(e->time_ns));
    PyStructSequence_SetItem(ev, 2, PyLong_FromLong(e->reg));
    PyStructSequence_SetItem(ev, 3, PyLong_FromLong(e->value));
    PyStructSequence_SetItem(ev, 4, PyLong_FromLong(e->previous));
    PyStructSequence_SetItem(ev, 5, PyLong_FromUnsignedLong(e->lost));
    PyStructSequence_SetItem(ev, 6, PyFloat_FromDouble((double)e->window_ns / 1e9));
    /* Looked at once for all seven items: a failed conversion stores NULL in its item and leaves
       its exception set, and releasing the event copes with such empty items. */
    if (PyErr_Occurred()) {
        Py_DECREF(ev);
        return NULL;
    }
    return ev;
}

/* Seconds from a timeout argument: None gives -1. */
static int timeout_of(PyObject *timeout, double *seconds)
{
    *seconds = -1;
    if (timeout == Py_None) return 0;
    *seconds = PyFloat_AsDouble(timeout);
    /* -1 is both PyFloat_AsDouble's error mark and a number a caller may pass; only a pending
       exception tells them apart. A plain -1 goes on to the range check and is refused there. */
    if (*seconds == -1 && PyErr_Occurred()) return -1;
    /* Written as a negation so that NaN, which fails every comparison, is refused too. Infinity
       passes and acts as no limit. */
    if (!(*seconds >= 0)) {
        PyErr_SetString(PyExc_ValueError, "timeout must be None or 0 seconds and over");
        return -1;
    }
    return 0;
}

/* Hands out the buffered events first and goes to the library only when they run out. The timeout
   starts afresh with each such call, so it limits the gap between events and not the whole loop.
   NULL without an exception ends the iteration. */
static PyObject *events_next(PyObject *self)
{
    EventsObject *it = (EventsObject *)self;
    PortObject *p = (PortObject *)it->port;
    /* This comes before check_open, so events already taken from the library are still delivered
       after the port is closed. */
    if (it->next < it->count) return event_of(&it->buffer[it->next++]);
    if (check_open(p) < 0) return NULL;
    /* In slices of at most a quarter second with the interpreter free, so that
     * Ctrl+C is heard while waiting. */
    const double deadline = it->timeout < 0 ? -1 : monotonic_seconds() + it->timeout;
    for (;;) {
        const int slice = wait_slice_ms(deadline);
        int n, err;
        Py_BEGIN_ALLOW_THREADS
        n = lpt_read_events(p->port, it->buffer, 64, slice);
        /* Saved before the interpreter lock is taken back, and put into errno again below, because
           raise_port_failure builds its exception from errno. */
        err = errno;
        Py_END_ALLOW_THREADS
        if (n > 0) {
            it->count = n;
            /* Entry 0 goes out now. With n = 3, the next two calls return entries 1 and 2 from the
               buffer and the one after that reads again. */
            it->next = 1;
            return event_of(&it->buffer[0]);
        }
        if (n < 0 && err != EINTR) {
            errno = err;
            return raise_port_failure(p);
        }
        if (PyErr_CheckSignals() < 0) return NULL;
        /* Tested after the read, so a timeout of 0 still gets one look, with a slice of 0 ms, and
           collects what is waiting. */
        if (deadline >= 0 && monotonic_seconds() >= deadline) return NULL; /* the end: StopIteration */
    }
}

static PyObject *events_iter(PyObject *self)
{
    Py_INCREF(self);
    return self;
}

/* The instance holds a reference to its heap type, dropped last because the type is still needed
   to find the free function. */
static void events_dealloc(PyObject *self)
{
    PyTypeObject *type = Py_TYPE(self);
    Py_XDECREF(((EventsObject *)self)->port);
    freefunc free_slot = (freefunc)PyType_GetSlot(type, Py_tp_free);
    free_slot(self);
    Py_DECREF(type);
}

static PyType_Slot events_slots[] = {
    {Py_tp_doc, (void *)"The events of a port, oldest first: from port.events()."},
    {Py_tp_dealloc, (void *)events_dealloc},
    {Py_tp_iter, (void *)events_iter},
    {Py_tp_iternext, (void *)events_next},
    {0, NULL},
};

/* No garbage collection flag is needed: the iterator refers to the port, but the port holds no
   reference back, so the two form no cycle. */
static PyType_Spec events_spec = {"lpt.Events", sizeof(EventsObject), 0, Py_TPFLAGS_DEFAULT, events_slots};

PyObject *port_events(PyObject *self, PyObject *args, PyObject *kwargs)
{
    static char *keywords[] = {"timeout", NULL};
    PyObject *timeout = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O:events", keywords, &timeout)) return NULL;
    if (check_open((PortObject *)self) < 0) return NULL;
    double seconds;
    if (timeout_of(timeout, &seconds) < 0) return NULL;
    allocfunc alloc = (allocfunc)PyType_GetSlot((PyTypeObject *)EventsType, Py_tp_alloc);
    EventsObject *it = (EventsObject *)alloc((PyTypeObject *)EventsType, 0);
    if (!it) return NULL;
    /* The iterator owns a reference to the port, so a loop over lpt.open().events() keeps its port
       alive. */
    Py_INCREF(self);
    it->port = self;
    it->timeout = seconds;
    it->count = it->next = 0;
    return (PyObject *)it;
}

PyObject *port_fileno(PyObject *self, PyObject *unused)
{
    (void)unused;
    PortObject *p = (PortObject *)self;
    if (check_open(p) < 0) return NULL;
    int fd = lpt_fd(p->port);
    if (fd < 0) return raise_port_failure(p);
    return PyLong_FromLong(fd);
}

/* Every argument is checked before the library is called, so one bad register leaves the watch as
   it was. The names "data" and "control" give 1 | 4 = 5, a repeated register changes nothing, and
   no arguments give mask 0. */
PyObject *port_watch(PyObject *self, PyObject *args)
{
    PortObject *p = (PortObject *)self;
    if (check_open(p) < 0) return NULL;
    unsigned mask = 0;
    for (Py_ssize_t i = 0; i < PyTuple_Size(args); ++i) {
        lpt_register reg;
        if (register_of(PyTuple_GetItem(args, i), &reg) < 0) return NULL;
        mask |= 1u << reg;
    }
    if (lpt_watch(p->port, mask) != 0) return raise_port_failure(p);
    Py_RETURN_NONE;
}

/* A refused pin is the caller's mistake: ValueError with the library's text. */
static PyObject *raise_pin_failure(PortObject *self)
{
    if (errno != EINVAL) return raise_port_failure(self);
    PyErr_SetString(PyExc_ValueError, lpt_last_error(self->port));
    return NULL;
}

/* A pin number as an int; one far out of range stays out of range. */
static int pin_of(PyObject *arg, int *pin)
{
    long n = PyLong_AsLong(arg);
    if (n == -1 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return -1;
        PyErr_Clear();
        /* Too big even for a long: treated like any other impossible pin, so the caller gets the
           library's ValueError and not an OverflowError. The limits below do the same for numbers
           a plain cast could wrap, such as 4294967298, which would turn into pin 2. */
        n = 0;
    }
    *pin = n < -1000 || n > 1000 ? 0 : (int)n;
    return 0;
}

PyObject *port_pin(PyObject *self, PyObject *arg)
{
    PortObject *p = (PortObject *)self;
    if (check_open(p) < 0) return NULL;
    int pin;
    if (pin_of(arg, &pin) < 0) return NULL;
    int level = lpt_pin(p->port, pin);
    if (level < 0) return raise_pin_failure(p);
    return PyBool_FromLong(level);
}

PyObject *port_set_pin(PyObject *self, PyObject *args)
{
    PortObject *p = (PortObject *)self;
    PyObject *which, *level;
    if (!PyArg_ParseTuple(args, "OO:set_pin", &which, &level)) return NULL;
    if (check_open(p) < 0) return NULL;
    int pin;
    if (pin_of(which, &pin) < 0) return NULL;
    /* Any Python object is accepted as the level and judged by its truth, so 0 and None mean low;
       a negative result means the test itself raised. */
    int high = PyObject_IsTrue(level);
    if (high < 0) return NULL;
    if (lpt_set_pin(p->port, pin, high) != 0) return raise_pin_failure(p);
    Py_RETURN_NONE;
}

/* port.aevents(), in Python itself: small, and asyncio is Python's. */
static const char aevents_source[] =
    "async def aevents(self):\n"
    "    \"\"\"The port's events in an asyncio loop: async for event in port.aevents().\n"
    "\n"
    "    Waits through the loop's reader on port.fileno(), so the loop runs its\n"
    "    other tasks meanwhile.\"\"\"\n"
    "    import asyncio\n"
    "    loop = asyncio.get_running_loop()\n"
    "    ready = asyncio.Event()\n"
    "    fd = self.fileno()\n"
    "    loop.add_reader(fd, ready.set)\n"
    "    try:\n"
    "        while True:\n"
    "            for event in self.events(timeout=0):\n"
    "                yield event\n"
    "            ready.clear()\n"
    "            await ready.wait()\n"
    "    finally:\n"
    "        loop.remove_reader(fd)\n";

/* Runs the source once in a dict of its own and hangs the resulting function on the type, which
   works because a type made from a spec accepts new attributes. */
static int add_aevents(PyObject *type)
{
    PyObject *code = Py_CompileString(aevents_source, "<lpt>", Py_file_input);
    if (!code) return -1;
    PyObject *globals = PyDict_New();
    int result = -1;
    /* The function keeps this dict as its globals after the reference below is dropped, and finds
       built-in names, and the import statement's machinery, through this entry. */
    if (globals && PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0) {
        PyObject *done = PyEval_EvalCode(code, globals, globals);
        if (done) {
            Py_DECREF(done);
            /* A borrowed reference: it is valid while globals lives, and setting the attribute
               takes its own. */
            PyObject *f = PyDict_GetItemString(globals, "aevents");
            if (f) result = PyObject_SetAttrString(type, "aevents", f);
        }
    }
    Py_XDECREF(globals);
    Py_DECREF(code);
    return result;
}

int add_events(PyObject *module, PyObject *port_type)
{
    if (add_aevents(port_type) < 0) return -1;
    EventType = (PyObject *)PyStructSequence_NewType(&event_desc);
    if (!EventType) return -1;
    /* PyModule_AddObject takes over one reference on success, so the extra one belongs to the
       static. */
    Py_INCREF(EventType);
    if (PyModule_AddObject(module, "Event", EventType) < 0) return -1;
    EventsType = PyType_FromSpec(&events_spec);
    return EventsType ? 0 : -1;
}
