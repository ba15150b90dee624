/* Every change of the data register, through poll on lpt_fd, as docs/programming.md
 * shows it: prints "TIME_NS VALUE PREVIOUS LOST" a line, and ends after COUNT events
 * or a second without any.   every_write COUNT */
#include <lpt.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    long count = argc > 1 ? atol(argv[1]) : 1;
    char why[256];
    lpt_port *port = lpt_open(NULL, why, sizeof why);
    if (!port) {
        fprintf(stderr, "%s\n", why);
        return 1;
    }
    lpt_watch(port, LPT_WATCH_DATA);
    struct pollfd p = {lpt_fd(port), POLLIN, 0};
    if (p.fd < 0) {
        fprintf(stderr, "%s\n", lpt_last_error(port));
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    long seen = 0;
    while (seen < count && poll(&p, 1, 1000) > 0) {
        lpt_event ev[256];
        int n = lpt_read_events(port, ev, 256, 0);
        if (n < 0) {
            fprintf(stderr, "%s\n", lpt_last_error(port));
            return 1;
        }
        for (int i = 0; i < n; ++i)
            printf("%llu %u %u %u\n", (unsigned long long)ev[i].time_ns, ev[i].value, ev[i].previous, ev[i].lost);
        seen += n;
    }
    lpt_close(port);
    return 0;
}
