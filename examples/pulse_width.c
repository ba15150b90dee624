/*
 * pulse_width: the width of each pulse on a status line, from the times of the
 * port's events, whatever the program was doing meanwhile.
 *
 *   cc pulse_width.c -o pulse_width $(pkg-config --cflags --libs lpt)
 *   ./pulse_width          pin 10 (nAck), until Ctrl+C
 *   ./pulse_width 12 5     pin 12 (PaperOut), 5 pulses
 *
 * A pulse is the pin taken low and let go high again (a button to ground, an
 * open-collector output): its width is the time from the falling edge to the
 * rising one, printed in microseconds. On a simulated port the times are the
 * journal's own, on a GPIO chip the kernel's; on a parallel port the status is
 * read every millisecond, and each width is good to about a millisecond.
 */
#include <lpt.h>

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static volatile sig_atomic_t stop = 0;

static void on_signal(int signum)
{
    (void)signum;
    stop = 1;
}

/* The status bit behind a status pin; -1 for any other pin. */
static int status_bit(int pin)
{
    switch (pin) {
    case 15: return 3;
    case 13: return 4;
    case 12: return 5;
    case 10: return 6;
    case 11: return 7;
    default: return -1;
    }
}

/* The pin's level on the wire in a status value: Busy (pin 11) is inverted. */
static int level(unsigned status, int pin)
{
    return (int)((status >> status_bit(pin)) & 1) != (pin == 11);
}

int main(int argc, char **argv)
{
    int pin = argc > 1 ? atoi(argv[1]) : 10;
    long pulses = argc > 2 ? strtol(argv[2], NULL, 10) : -1; /* -1: until stopped */

    if (status_bit(pin) < 0) {
        fprintf(stderr, "pulse_width: pin %d is not a status line (10, 11, 12, 13 or 15)\n", pin);
        return 2;
    }
    char why[256];
    lpt_port *port = lpt_open(NULL, why, sizeof why);
    if (!port) {
        fprintf(stderr, "%s\n", why);
        return 1;
    }
    printf("%s\n", lpt_describe(port));
    lpt_watch(port, LPT_WATCH_STATUS);
    signal(SIGINT, on_signal);
    signal(SIGTERM, on_signal);
    printf("measuring pulses on pin %d\n", pin);
    fflush(stdout);

    uint64_t fell = 0; /* the falling edge's time, while the pin is low */
    long seen = 0;
    while (!stop && (pulses < 0 || seen < pulses)) {
        lpt_event ev[64];
        int n = lpt_read_events(port, ev, 64, 250); /* a quarter second: Ctrl+C is heard */
        for (int i = 0; i < n; ++i) {
            int now_high = level(ev[i].value, pin), was_high = level(ev[i].previous, pin);
            if (ev[i].lost) fell = 0; /* edges lost: this pulse's start is not known */
            if (was_high && !now_high) {
                fell = ev[i].time_ns;
            } else if (!was_high && now_high && fell) {
                printf("pulse %ld: %.1f us\n", ++seen, (double)(ev[i].time_ns - fell) / 1000.0);
                fflush(stdout);
                fell = 0;
                if (pulses >= 0 && seen >= pulses) break;
            }
        }
    }
    lpt_close(port);
    return 0;
}
