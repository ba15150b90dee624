/*
 * lpt.h: the printer (parallel, LPT) port for your own programs.
 *
 * The same ports the LPT suite's programs use, chosen the same way: a parallel
 * port through the kernel's ppdev driver, direct I/O, a GPIO chip (a Raspberry
 * Pi's header, say) or the simulated port every program on the machine shares,
 * which lptsim, lptctl and lptlab watch and drive. A program written with this
 * library moves between them by the LPT_PORT variable alone.
 *
 *   #include <lpt.h>
 *   char why[256];
 *   lpt_port *port = lpt_open(NULL, why, sizeof why);
 *   if (!port) { fprintf(stderr, "%s\n", why); return 1; }
 *   lpt_write(port, LPT_DATA, 0x01);      // pin 2 high
 *   int status = lpt_read(port, LPT_STATUS);
 *   lpt_close(port);
 *
 * Build with: cc prog.c $(pkg-config --cflags --libs lpt)
 *
 * Events (since 1.1). Every change of a register from the moment the port is
 * opened is an event, with its time; lpt_read_events takes them oldest first,
 * and lpt_fd gives a descriptor for poll, select, epoll or a toolkit's event
 * loop, readable while events wait:
 *
 *   struct pollfd p = {lpt_fd(port), POLLIN, 0};
 *   while (poll(&p, 1, -1) > 0) {
 *       lpt_event ev[64];
 *       int n = lpt_read_events(port, ev, 64, 0);
 *       for (int i = 0; i < n; ++i)
 *           printf("%llu %d 0x%02x\n", (unsigned long long)ev[i].time_ns, ev[i].reg, ev[i].value);
 *   }
 *
 * Registers and pins. A register value is what a program reads and writes, the
 * same bits the suite's programs show; the port inverts four lines between the
 * bit and the wire (a scope on the pin sees the wire):
 *
 *   LPT_DATA     bit 0-7  pins 2-9 (D0-D7)              outputs
 *   LPT_CONTROL  bit 0    pin 1  nStrobe    inverted    outputs
 *                bit 1    pin 14 nAutoFd    inverted
 *                bit 2    pin 16 nInit
 *                bit 3    pin 17 nSelectIn  inverted
 *   LPT_STATUS   bit 3    pin 15 nError                 inputs
 *                bit 4    pin 13 Select
 *                bit 5    pin 12 PaperOut
 *                bit 6    pin 10 nAck
 *                bit 7    pin 11 Busy       inverted
 *
 * Unconnected status lines float high: an idle status register reads 0x7F (Busy's
 * high pin reads 0). A push-button to ground on pin 10 clears bit 6 while pressed.
 *
 * Errors. Every call that can fail returns NULL or -1 and sets errno; the text
 * for the user is in lpt_last_error() (lpt_open's in its `error` buffer). A port
 * that stops answering (a ppdev ioctl failing, a simulated port's lock held too
 * long) is said once on standard error, as the programs say it; its reads then
 * give 0xFF, as floating lines do.
 *
 * Threads. A port handle is used by one thread at a time: calls on one handle
 * from several threads need a lock of the caller's. Handles on the same or on
 * different ports may be used from different threads at once. lpt_open itself
 * may be called from any thread.
 *
 * Leaving. lpt_close leaves every output as the last write left it, as
 * `lptctl write` does: a program that must not leave a pin driven writes 0
 * before it closes (and on its way out of a signal).
 *
 * No C++ exception leaves this library; its only symbols are lpt_*.
 */
#ifndef LPT_H
#define LPT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; lpt_version() gives the library's at run time. */
#define LPT_VERSION_MAJOR 1
#define LPT_VERSION_MINOR 1
#define LPT_VERSION_PATCH 0
#define LPT_VERSION_STRING "1.1.0"
/* For #if LPT_VERSION >= LPT_MAKE_VERSION(1, 0, 0) */
#define LPT_MAKE_VERSION(major, minor, patch) ((major) * 10000 + (minor) * 100 + (patch))
#define LPT_VERSION LPT_MAKE_VERSION(LPT_VERSION_MAJOR, LPT_VERSION_MINOR, LPT_VERSION_PATCH)

/* An open port. Opaque: made by lpt_open, ended by lpt_close. */
typedef struct lpt_port lpt_port;

typedef enum lpt_register {
    LPT_DATA = 0,    /* pins 2-9, outputs */
    LPT_STATUS = 1,  /* five input lines; read only */
    LPT_CONTROL = 2, /* four output lines */
} lpt_register;

/*
 * Opens the port `port_name` names, written as the LPT_PORT variable is:
 *   /dev/parportN      that parallel port (ppdev)
 *   io, io:BASE        direct I/O at 0x378 or at BASE (hexadecimal)
 *   sim, sim:NAME      the shared simulated port "default", or NAME
 *   gpio, gpio:CHIP, gpio:CHIP:MAPFILE
 *                      the lines of a GPIO chip, the default Raspberry Pi map
 *                      or the map file's
 * NULL takes LPT_PORT from the environment; when that is unset or empty too (or
 * `port_name` is ""), the first parallel port that can be claimed is used, else the
 * shared simulated port "default": the choice the suite's programs make, with
 * their checks.
 *
 * Returns the port, or NULL when it cannot be used: then `error` (when not NULL,
 * `error_size` bytes, always terminated) holds the programs' own one-line text,
 * e.g. "LPT port: LPT_PORT=/dev/parport0 cannot be used: open(/dev/parport0):
 * Permission denied (...)", and errno is ENODEV (ENOMEM when out of memory).
 * A port asked for is never swapped for another.
 */
lpt_port *lpt_open(const char *port_name, char *error, size_t error_size);

/* Reads a register: 0 to 255, or -1 with errno EINVAL (no port, no such register). */
int lpt_read(lpt_port *port, lpt_register reg);

/*
 * Writes `value` (0 to 255) to LPT_DATA or LPT_CONTROL: its lines carry it when
 * the call returns. Returns 0, or -1 with errno EINVAL: no port, no such
 * register, a value over 255, or LPT_STATUS (input lines take no writes).
 */
int lpt_write(lpt_port *port, lpt_register reg, unsigned value);

/*
 * Waits for register `reg` to hold a value other than `from` and returns that
 * value (0 to 255). `from` is usually what the last lpt_read gave; -1 means the
 * register's value as the call starts. A register that already differs from
 * `from` returns at once, so nothing between a read and the wait is missed.
 *
 * `timeout_ms`: -1 waits for as long as it takes, 0 only looks. On time-out it
 * returns -1 with errno ETIMEDOUT; bad arguments give EINVAL. A signal caught
 * by a handler while the call sleeps ends it with -1 and errno EINTR (as poll
 * does); one that lands between two of its looks does not, so a program that
 * stops on a signal waits with a timeout and checks its flag between waits.
 *
 * How it watches: through the port's events (lpt_event below), so a pulse that
 * comes and goes while the program is busy is still reported. Successive waits
 * on a register, and a wait after lpt_read of it, miss nothing in between: each
 * goes on from where the last one (or the read) stood, and returns the first
 * change since then to a value other than `from`.
 */
int lpt_wait(lpt_port *port, lpt_register reg, int from, int timeout_ms);

/*
 * One change of a register (since 1.1).
 *
 * Where the events come from, and how exact their times are:
 *   - a simulated port: its journal, through this handle's own place in it, so no
 *     write between two reads is missed; `time_ns` is the write's journal time.
 *     Only a journal that laps the handle (over 262144 writes unread) loses any,
 *     and the next event says how many in `lost`.
 *   - a GPIO chip: the kernel's edge events on the status lines, with the
 *     kernel's times; the handle's own writes to data and control.
 *   - a parallel port or direct I/O: a thread reads the status register every
 *     millisecond; the change happened within `window_ns` before `time_ns`
 *     (the time of the read that saw it). Data and control: this handle's writes.
 * A write that leaves a register as it was is no event.
 */
typedef struct lpt_event {
    uint64_t time_ns;   /* when, on CLOCK_MONOTONIC */
    uint64_t window_ns; /* the change came in the window_ns before time_ns; 0: time_ns is exact */
    uint32_t lost;      /* writes or edges lost just before this one; 0 when none. On a
                           simulated port such an event brings the register to where the
                           lost writes left it (its time: the first kept write's) */
    lpt_register reg;   /* LPT_DATA, LPT_STATUS or LPT_CONTROL */
    uint8_t value;      /* the register after the change */
    uint8_t previous;   /* and before it */
} lpt_event;

/*
 * A descriptor that polls readable (POLLIN) while events wait for
 * lpt_read_events. It belongs to the port: do not read, write or close it.
 * -1 with errno when it cannot be made (EMFILE, say).
 */
int lpt_fd(lpt_port *port);

/*
 * Takes up to `max` waiting events into `events`, oldest first, and returns how
 * many. With none waiting it waits up to `timeout_ms` for the first (-1: for as
 * long as it takes, 0: not at all) and returns 0 when none came. -1 with errno
 * EINVAL (bad arguments) or EINTR (a signal's handler ran while it waited).
 * lpt_wait takes events from the same queue: a program uses one or the other.
 */
int lpt_read_events(lpt_port *port, lpt_event *events, size_t max, int timeout_ms);

/* lpt_watch's mask: the registers whose events a program takes. */
#define LPT_WATCH_DATA (1u << LPT_DATA)
#define LPT_WATCH_STATUS (1u << LPT_STATUS)
#define LPT_WATCH_CONTROL (1u << LPT_CONTROL)
#define LPT_WATCH_ALL (LPT_WATCH_DATA | LPT_WATCH_STATUS | LPT_WATCH_CONTROL)

/*
 * Keeps only the events of the registers in `mask` (LPT_WATCH_ALL when the port
 * is opened); the others are dropped from then on. 0 stops the reading thread of
 * a parallel port. Returns 0, or -1 with errno EINVAL for a mask over LPT_WATCH_ALL.
 */
int lpt_watch(lpt_port *port, unsigned mask);

/*
 * Pins by their number on the 25-pin connector, at the wire's level (1 = high):
 * the four inverted lines are handled here. lpt_pin reads any signal pin (an
 * output gives what the port drives on it); lpt_set_pin drives an output pin
 * (1 to 9, 14, 16, 17), keeping the register's other bits. Either returns -1
 * with errno EINVAL and a text in lpt_last_error for a pin that is not 1 to 25, a
 * ground (18 to 25), or, to set, an input (10 to 13, 15). Since 1.1.
 */
int lpt_pin(lpt_port *port, int pin);
int lpt_set_pin(lpt_port *port, int pin, int level);

/*
 * The one line the programs print at start for this port, e.g.
 * "LPT port: simulated port 'default' (shared memory /dev/shm/lptsim.1000.default)".
 * Valid until lpt_close.
 */
const char *lpt_describe(lpt_port *port);

/*
 * The text of the last failure on `port` (empty when none has failed), valid
 * until the next call on it. For a NULL port, a text saying there is none.
 */
const char *lpt_last_error(lpt_port *port);

/* Closes the port; NULL is accepted. The outputs keep their last values. */
void lpt_close(lpt_port *port);

/* The library's version, "MAJOR.MINOR.PATCH". */
const char *lpt_version(void);

#ifdef __cplusplus
}
#endif

#endif /* LPT_H */
