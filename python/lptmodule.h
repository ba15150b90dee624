/* Shared by the lpt module's two files (lptmodule.c, lptevents.c). */
#ifndef LPTMODULE_H
#define LPTMODULE_H

#include "lpt.h"

/* Inside the module only: its one exported symbol is PyInit_lpt. */
#pragma GCC visibility push(hidden)

typedef struct {
    PyObject_HEAD
    lpt_port *port; /* NULL once closed */
} PortObject;

double monotonic_seconds(void);
/* How long the next wait may sleep before Python looks for Ctrl+C again: a
 * quarter of a second, or what is left until `deadline` (-1: none). */
int wait_slice_ms(double deadline);
/* Raises OSError(errno, the port's text) for a failed call. */
PyObject *raise_port_failure(PortObject *self);
/* 0 while the port is open; otherwise ValueError and -1. */
int check_open(PortObject *self);
/* A register given as lpt.DATA, lpt.STATUS, lpt.CONTROL or their names. */
int register_of(PyObject *arg, lpt_register *reg);

/* Port methods from lptevents.c. */
PyObject *port_events(PyObject *self, PyObject *args, PyObject *kwargs);
PyObject *port_fileno(PyObject *self, PyObject *unused);
PyObject *port_watch(PyObject *self, PyObject *args);
PyObject *port_pin(PyObject *self, PyObject *arg);
PyObject *port_set_pin(PyObject *self, PyObject *args);
/* lpt.Event, the events' iterator type and Port.aevents. */
int add_events(PyObject *module, PyObject *port_type);

#pragma GCC visibility pop

#endif
