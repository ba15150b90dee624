/*
 * blink: a LED on pin 2 (data bit 0) blinks at 1 Hz, half a second on, half off.
 *
 *   cc blink.c -o blink $(pkg-config --cflags --libs lpt)
 *   ./blink          blinks until Ctrl+C
 *   ./blink 5        blinks 5 times
 *
 * The port is the one LPT_PORT names (unset: the parallel port, else the shared
 * simulated port that lptlab shows). Pin 2 is left off however the program is
 * stopped by Ctrl+C, kill or a closed terminal.
 */
#include <lpt.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static volatile sig_atomic_t stop = 0;

static void on_signal(int signum)
{
    (void)signum;
    stop = 1;
}

/* Sleeps until `when` (a time on the monotonic clock); a blink that starts late
 * does not push every later one back. */
static void sleep_until(struct timespec *when, long add_ns)
{
    when->tv_nsec += add_ns;
    while (when->tv_nsec >= 1000000000L) {
        when->tv_nsec -= 1000000000L;
        when->tv_sec += 1;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, when, NULL); /* a signal ends it early */
}

int main(int argc, char **argv)
{
    long blinks = argc > 1 ? strtol(argv[1], NULL, 10) : -1; /* -1: until stopped */

    char why[256];
    lpt_port *port = lpt_open(NULL, why, sizeof why);
    if (!port) {
        fprintf(stderr, "%s\n", why);
        return 1;
    }
    printf("%s\n", lpt_describe(port));
    fflush(stdout);

    /* Ctrl+C, kill and a closed terminal end the loop instead of the program. */
    struct sigaction action = {0};
    action.sa_handler = on_signal;
    sigaction(SIGINT, &action, NULL);
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGHUP, &action, NULL);

    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (long n = 0; !stop && n != blinks; ++n) {
        lpt_write(port, LPT_DATA, 0x01); /* pin 2 high: LED on */
        sleep_until(&next, 500000000L);
        if (stop) break;
        lpt_write(port, LPT_DATA, 0x00); /* pin 2 low: LED off */
        sleep_until(&next, 500000000L);
    }

    lpt_write(port, LPT_DATA, 0x00); /* off, however we got here */
    lpt_close(port);
    return 0;
}
