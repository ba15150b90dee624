/*
 * send_text: sends text to a printer on the port, byte by byte, with the
 * printer port's own handshake (Centronics):
 *
 *   1. wait while Busy (pin 11) is high: the printer cannot take a byte yet;
 *   2. put the byte on D0-D7 (pins 2-9) and let it settle;
 *   3. pull nStrobe (pin 1) low for a moment and let it go: the printer takes
 *      the byte as nStrobe falls, and may answer with a pulse on nAck (pin 10).
 *
 *   cc send_text.c -o send_text $(pkg-config --cflags --libs lpt)
 *   ./send_text HELLO           sends "HELLO"
 *   echo hello | ./send_text    sends what comes on standard input
 *   ./send_text -f HELLO        sends even while Busy is high
 *   ./send_text -p 2 HELLO      a pause of 2 ms after each byte, to watch them go by
 *
 * Two lines are inverted between the register and the pin: control bit 0 set
 * pulls nStrobe low, and status bit 7 reads 1 while Busy is low (ready). A port
 * with nothing on its status pins floats Busy high, so the program would wait
 * for ever: it gives up after 2 s and says so. On the simulated port,
 * `lptsim set status 0xDF` plays a printer that is ready; -f sends anyway, and
 * lptlab's printer row (key H) marks every byte sent while Busy was high.
 */
#include <lpt.h>

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The standard asks at least 0.5 us of each; a sleep lasts at least what it
 * is asked, so these keep every byte within it however loaded the machine. */
#define SETUP_NS 1000L  /* data steady before nStrobe falls */
#define STROBE_NS 1000L /* nStrobe held low */
#define HOLD_NS 1000L   /* data kept after nStrobe rises */
#define BUSY_WAIT_MS 2000

#define STATUS_NOT_BUSY 0x80 /* bit 7: pin 11 low */
#define CONTROL_STROBE 0x01  /* bit 0: pin 1 low */

static volatile sig_atomic_t stop = 0;

static void on_signal(int signum)
{
    (void)signum;
    stop = 1;
}

static void pause_ns(long ns)
{
    struct timespec t = {0, ns};
    nanosleep(&t, NULL);
}

/* Waits for Busy to go low: 0 when it did, -1 when it stayed high. */
static int wait_not_busy(lpt_port *port)
{
    int status = lpt_read(port, LPT_STATUS);
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (status >= 0 && !(status & STATUS_NOT_BUSY) && !stop) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        long waited_ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (waited_ms >= BUSY_WAIT_MS) return -1;
        /* A short wait each time, so Ctrl+C is seen between them. */
        int next = lpt_wait(port, LPT_STATUS, status, 100);
        if (next >= 0) status = next;
        else if (errno != ETIMEDOUT && errno != EINTR) return -1;
    }
    return status >= 0 ? 0 : -1;
}

static int force = 0;     /* -f: send while Busy is high too */
static long pause_ms = 0; /* -p: after each byte */
static long sent = 0;     /* bytes strobed */

static int send_byte(lpt_port *port, unsigned char byte, int control)
{
    if (!force && wait_not_busy(port) != 0) {
        if (!stop)
            fprintf(stderr, "send_text: the printer stays busy (pin 11 high): is one connected? "
                            "On a simulated port, lptsim set status 0xDF plays a ready one; -f sends anyway.\n");
        return -1;
    }
    lpt_write(port, LPT_DATA, byte);
    pause_ns(SETUP_NS);
    lpt_write(port, LPT_CONTROL, (unsigned)(control | CONTROL_STROBE)); /* pin 1 low: the byte is taken */
    pause_ns(STROBE_NS);
    lpt_write(port, LPT_CONTROL, (unsigned)control); /* pin 1 high again */
    pause_ns(HOLD_NS);
    ++sent;
    for (long ms = 0; ms < pause_ms && !stop; ++ms) pause_ns(1000000L);
    return 0;
}

int main(int argc, char **argv)
{
    int first = 1;
    for (; first < argc; ++first) {
        if (strcmp(argv[first], "-f") == 0) force = 1;
        else if (strcmp(argv[first], "-p") == 0 && first + 1 < argc) pause_ms = strtol(argv[++first], NULL, 10);
        else break;
    }

    char why[256];
    lpt_port *port = lpt_open(NULL, why, sizeof why);
    if (!port) {
        fprintf(stderr, "%s\n", why);
        return 1;
    }
    printf("%s\n", lpt_describe(port));
    fflush(stdout);

    struct sigaction action = {0};
    action.sa_handler = on_signal;
    sigaction(SIGINT, &action, NULL);
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGHUP, &action, NULL);

    /* The other control lines as they are; nStrobe high (idle) to begin with. */
    int control = lpt_read(port, LPT_CONTROL) & ~CONTROL_STROBE;
    lpt_write(port, LPT_CONTROL, (unsigned)control);

    int failed = 0;
    if (first < argc) {
        /* The arguments, a space between each. */
        for (int a = first; a < argc && !failed && !stop; ++a) {
            if (a > first) failed = send_byte(port, ' ', control);
            for (const char *c = argv[a]; *c && !failed && !stop; ++c) failed = send_byte(port, (unsigned char)*c, control);
        }
    } else {
        int c;
        while (!failed && !stop && (c = getchar()) != EOF) failed = send_byte(port, (unsigned char)c, control);
    }

    lpt_write(port, LPT_DATA, 0x00); /* the data lines low, nStrobe left high */
    lpt_close(port);
    printf("sent %ld bytes\n", sent);
    return failed ? 1 : 0;
}
