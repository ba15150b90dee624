/* Writes 0, 1, 2 ... (mod 256) to the data register COUNT times, one every
 * PERIOD_US microseconds on the monotonic clock.   writer COUNT PERIOD_US */
#include <lpt.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (argc != 3) return 2;
    long count = atol(argv[1]), period_ns = atol(argv[2]) * 1000L;
    char why[256];
    lpt_port *port = lpt_open(NULL, why, sizeof why);
    if (!port) {
        fprintf(stderr, "%s\n", why);
        return 1;
    }
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (long i = 1; i <= count; ++i) {
        next.tv_nsec += period_ns;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
        lpt_write(port, LPT_DATA, (unsigned)(i % 256));
    }
    lpt_close(port);
    return 0;
}
