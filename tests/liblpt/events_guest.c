/* The events of liblpt on a real port, inside the test guests. Prints "CHECK NAME ok"
 * or "CHECK NAME FAIL reasons", and figures as "MEASURE ..." lines.
 *   events_guest gpio LPT_PORT PULL   PULL: the gpio-sim pull attribute of nAck's line
 *   events_guest ppdev LPT_PORT
 */
#define _GNU_SOURCE
#include <lpt.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char why[4096];

static void fail(const char *text)
{
    size_t n = strlen(why);
    snprintf(why + n, sizeof why - n, "; %s", text);
}

static int report(const char *name)
{
    printf("CHECK %s %s%s\n", name, why[0] ? "FAIL" : "ok", why);
    fflush(stdout);
    why[0] = 0;
    return 0;
}

static uint64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

/* Pulses of 200 us on nAck through the simulator's pull, the two writes that make
 * each pulse started 200 us apart: each edge's time must lie between the clock
 * readings around its write (a time taken when the program read the event would be
 * later), and the widths, the median of them within 50 us of 200, and of how long a
 * write takes besides: where inside its write the kernel made an edge is all the
 * program can know, and an emulated guest under the sanitizers takes tens of
 * microseconds a write. */
static int cmp_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static int gpio(const char *spec, const char *pull_path)
{
    char text[256];
    lpt_port *port = lpt_open(spec, text, sizeof text);
    int fd = open(pull_path, O_WRONLY);
    if (!port || fd < 0) {
        fail(port ? "cannot open the pull" : text);
        return report("liblpt_events_gpio");
    }
    lpt_watch(port, LPT_WATCH_STATUS);
    enum { Pulses = 21 };
    double widths[Pulses], writes[Pulses];
    double worst_us = 0, sum_us = 0;
    int k = 0;
    for (; k < Pulses && !why[0]; ++k) {
        uint64_t t0 = now_ns();
        if (pwrite(fd, "pull-down", 9, 0) != 9) fail("cannot write the pull");
        uint64_t t1 = now_ns();
        while (now_ns() < t0 + 200000) {
        }
        uint64_t t2 = now_ns();
        if (pwrite(fd, "pull-up", 7, 0) != 7) fail("cannot write the pull");
        uint64_t t3 = now_ns();
        lpt_event ev[4];
        int n = 0;
        while (n < 2) {
            int got = lpt_read_events(port, ev + n, 4 - (size_t)n, 2000);
            if (got <= 0) break;
            n += got;
        }
        if (n != 2) {
            snprintf(text, sizeof text, "pulse %d: %d events, not 2", k, n);
            fail(text);
            break;
        }
        if ((ev[0].value & 0x40) || !(ev[1].value & 0x40) || ev[0].lost || ev[1].lost) fail("not a fall then a rise of nAck");
        if (ev[0].time_ns < t0 || ev[0].time_ns > t1 || ev[1].time_ns < t2 || ev[1].time_ns > t3) {
            snprintf(text, sizeof text, "pulse %d: edges at %+lld and %+lld ns from their writes' start, not within them", k,
                     (long long)(ev[0].time_ns - t0), (long long)(ev[1].time_ns - t2));
            fail(text);
        }
        if (ev[0].window_ns || ev[1].window_ns) fail("a kernel edge's time is not exact");
        widths[k] = (double)(ev[1].time_ns - ev[0].time_ns) / 1000.0;
        writes[k] = (double)((t1 - t0) + (t3 - t2)) / 2000.0;
        double off = widths[k] > 200 ? widths[k] - 200 : 200 - widths[k];
        if (off > worst_us) worst_us = off;
        sum_us += widths[k];
        struct timespec gap = {0, 5000000};
        nanosleep(&gap, NULL);
    }
    close(fd);
    if (k == Pulses) {
        qsort(widths, Pulses, sizeof widths[0], cmp_double);
        qsort(writes, Pulses, sizeof writes[0], cmp_double);
        double median = widths[Pulses / 2], write = writes[Pulses / 2];
        double off = median > 200 ? median - 200 : 200 - median;
        if (off > 50 + write) {
            snprintf(text, sizeof text,
                     "pulses of 200 us measured %.1f us wide (the median of %d), more than 50 us and a write's %.1f us off",
                     median, Pulses, write);
            fail(text);
        }
        printf("MEASURE liblpt on gpio-sim: %d pulses of 200 us, median width %.1f us, mean %.1f us, worst %.1f us off 200; "
               "a write takes %.1f us (the median)\n",
               Pulses, median, sum_us / Pulses, worst_us, write);
    }
    /* Output writes are events too, with the time of the write. */
    lpt_watch(port, LPT_WATCH_ALL);
    uint64_t before = now_ns();
    lpt_set_pin(port, 2, 1);
    lpt_event ev;
    if (lpt_read_events(port, &ev, 1, 1000) != 1 || ev.reg != LPT_DATA || ev.value != 1 || ev.time_ns < before)
        fail("a data write is no event");
    lpt_set_pin(port, 2, 0);
    lpt_close(port);
    return report("liblpt_events_gpio");
}

/* A parallel port: the handle's writes are events at once, readable on lpt_fd; the
 * status reading thread keeps the descriptor quiet while nothing changes, at a small
 * processor cost. */
static int ppdev(const char *spec)
{
    char text[256];
    lpt_port *port = lpt_open(spec, text, sizeof text);
    if (!port) {
        fail(text);
        return report("liblpt_events_ppdev");
    }
    struct pollfd p = {lpt_fd(port), POLLIN, 0};
    lpt_event ev[8];
    lpt_read_events(port, ev, 8, 0);
    if (poll(&p, 1, 100) != 0) fail("the descriptor is readable with nothing changed");
    for (unsigned v = 1; v <= 3; ++v) lpt_write(port, LPT_DATA, v);
    if (poll(&p, 1, 1000) != 1) fail("the descriptor is not readable after writes");
    int n = lpt_read_events(port, ev, 8, 0);
    if (n != 3) {
        snprintf(text, sizeof text, "%d events for 3 writes", n);
        fail(text);
    }
    for (int i = 0; i < n; ++i)
        if (ev[i].value != (unsigned)i + 1 || ev[i].previous != (unsigned)i || ev[i].window_ns) fail("a write's event is wrong");
    if (poll(&p, 1, 0) != 0) fail("the descriptor stays readable once the events are taken");
    struct timespec c0, c1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    uint64_t w0 = now_ns();
    poll(&p, 1, 2000);
    uint64_t w1 = now_ns();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    double cpu = (double)(c1.tv_sec - c0.tv_sec) + (double)(c1.tv_nsec - c0.tv_nsec) / 1e9;
    printf("MEASURE liblpt on ppdev: waiting 2 s with the status read every 1 ms: %.2f %% of a core (in QEMU)\n",
           100 * cpu / ((double)(w1 - w0) / 1e9));
    lpt_write(port, LPT_DATA, 0);
    lpt_close(port);
    return report("liblpt_events_ppdev");
}

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "gpio") == 0) return gpio(argv[2], argv[3]);
    if (argc == 3 && strcmp(argv[1], "ppdev") == 0) return ppdev(argv[2]);
    fprintf(stderr, "usage: events_guest gpio LPT_PORT PULL | ppdev LPT_PORT\n");
    return 2;
}
