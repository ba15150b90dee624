// lpt.h as a user's program calls it, through the shared library: the port chosen
// and refused as the programs do, registers read and written on a private simulated
// port (checked from its journal), closing, and waiting for a change.
#include "lpt.h"

#include "PrivateSimPort.h"
#include "select/PortSelect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <pthread.h>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using lpt::Register;

namespace {

// A port of the test's own, opened through the library.
class LptApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        char error[256];
        port = lpt_open(("sim:" + priv.Name()).c_str(), error, sizeof error);
        ASSERT_NE(port, nullptr) << error;
    }
    void TearDown() override { lpt_close(port); }

    PrivatePort priv;
    lpt_port* port = nullptr;
};

std::string refusal(const char* portName, size_t size = 512)
{
    std::string error(size, 'x');
    errno = 0;
    lpt_port* p = lpt_open(portName, error.data(), error.size());
    EXPECT_EQ(p, nullptr) << portName;
    EXPECT_EQ(errno, ENODEV) << portName;
    lpt_close(p);
    return error.substr(0, error.find('\0'));
}

} // namespace

// Each refusal is the programs' own line, word for word.
TEST(LptOpen, RefusesWithTheProgramsText)
{
    EXPECT_EQ(refusal("parport0"),
              "LPT port: LPT_PORT='parport0' is not a port this program knows (use /dev/parportN, io, io:BASE, sim, "
              "sim:NAME, gpio, gpio:CHIP or gpio:CHIP:MAPFILE)");
    const char* const refused[] = {
        "sim:bad/name",            // not a name a port file can have
        "/dev/no-such-parport",    // no such device
        "io:zz",                   // not a base
        "gpio:no-such-chip",       // no chip answers to it
        "gpio::/no/such/map-file", // the map file cannot be read
        "bogus\x1b[2J",            // a terminal would act on it: named escaped
    };
    for (const char* portName : refused) {
        const std::string text = refusal(portName);
        EXPECT_EQ(text, lpt::ChoosePort(portName).message.English()) << portName;
        EXPECT_EQ(text.rfind("LPT port: LPT_PORT=", 0), 0u) << text;
    }
}

TEST(LptOpen, ErrorBufferIsCutAndTerminatedOrLeftAlone)
{
    EXPECT_EQ(refusal("bogus", 12), "LPT port: L");
    EXPECT_EQ(lpt_open("bogus", nullptr, 0), nullptr);
    char untouched = '#';
    EXPECT_EQ(lpt_open("bogus", &untouched, 0), nullptr);
    EXPECT_EQ(untouched, '#');
}

// NULL takes LPT_PORT, as the programs do.
TEST(LptOpen, NullSpecTakesLptPort)
{
    PrivatePort priv;
    const char* before = std::getenv("LPT_PORT");
    const std::string saved = before ? before : "";
    setenv("LPT_PORT", ("sim:" + priv.Name()).c_str(), 1);
    char error[256];
    lpt_port* port = lpt_open(nullptr, error, sizeof error);
    ASSERT_NE(port, nullptr) << error;
    EXPECT_EQ(std::string(lpt_describe(port)), "LPT port: " + priv.Port().Describe());
    ASSERT_EQ(lpt_write(port, LPT_DATA, 0x5A), 0);
    EXPECT_EQ(priv.Port().Read(Register::Data), 0x5A);
    lpt_close(port);

    setenv("LPT_PORT", "bogus", 1);
    EXPECT_EQ(lpt_open(nullptr, error, sizeof error), nullptr);
    EXPECT_NE(std::string(error).find("LPT_PORT='bogus'"), std::string::npos) << error;
    before ? setenv("LPT_PORT", saved.c_str(), 1) : unsetenv("LPT_PORT");
}

TEST_F(LptApi, WritesReachThePortInOrderAndReadBack)
{
    EXPECT_EQ(lpt_write(port, LPT_DATA, 0x01), 0);
    EXPECT_EQ(lpt_write(port, LPT_DATA, 0x00), 0);
    EXPECT_EQ(lpt_write(port, LPT_DATA, 0xFF), 0);
    EXPECT_EQ(lpt_write(port, LPT_CONTROL, 0x0B), 0);
    EXPECT_EQ(priv.Writes(Register::Data), (std::vector<uint8_t>{0x01, 0x00, 0xFF}));
    EXPECT_EQ(priv.Writes(Register::Control), (std::vector<uint8_t>{0x0B}));
    EXPECT_EQ(lpt_read(port, LPT_DATA), 0xFF);
    EXPECT_EQ(lpt_read(port, LPT_CONTROL), 0x0B);
    // The status lines as the outside world (lptsim set, lptlab's buttons) puts them.
    EXPECT_EQ(lpt_read(port, LPT_STATUS), 0x7F);
    priv.Port().Set(Register::Status, 0x3F);
    EXPECT_EQ(lpt_read(port, LPT_STATUS), 0x3F);
}

TEST_F(LptApi, RefusesBadArgumentsWithEinvalAndAText)
{
    struct Case {
        const char* what;
        int (*call)(lpt_port*);
        const char* text;
    };
    const Case cases[] = {
        {"status write", [](lpt_port* p) { return lpt_write(p, LPT_STATUS, 0); },
         "the status register is input lines: it takes no writes"},
        {"value 256", [](lpt_port* p) { return lpt_write(p, LPT_DATA, 256); }, "value 256 is not 0 to 255"},
        {"register 7 write", [](lpt_port* p) { return lpt_write(p, lpt_register(7), 1); },
         "no register 7 (LPT_DATA, LPT_STATUS or LPT_CONTROL)"},
        {"register -1 read", [](lpt_port* p) { return lpt_read(p, lpt_register(-1)); },
         "no register -1 (LPT_DATA, LPT_STATUS or LPT_CONTROL)"},
        {"from 300", [](lpt_port* p) { return lpt_wait(p, LPT_STATUS, 300, 0); }, "from 300 is not -1 or 0 to 255"},
        {"timeout -2", [](lpt_port* p) { return lpt_wait(p, LPT_STATUS, -1, -2); },
         "timeout -2 ms is not -1 (none) or 0 and over"},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(c.call(port), -1) << c.what;
        EXPECT_EQ(errno, EINVAL) << c.what;
        EXPECT_STREQ(lpt_last_error(port), c.text) << c.what;
    }
    // Nothing of it reached the port.
    EXPECT_TRUE(priv.Writes(Register::Data).empty());
    EXPECT_TRUE(priv.Writes(Register::Control).empty());
}

TEST(LptNoPort, CallsOnNullFailWithEinval)
{
    errno = 0;
    EXPECT_EQ(lpt_read(nullptr, LPT_DATA), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(lpt_write(nullptr, LPT_DATA, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(lpt_wait(nullptr, LPT_DATA, -1, 0), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_STREQ(lpt_last_error(nullptr), "no port: lpt_open failed or was not called");
    lpt_close(nullptr);
}

namespace {
int countEntries(const char* dir)
{
    int n = 0;
    DIR* d = opendir(dir);
    while (d && readdir(d)) ++n;
    if (d) closedir(d);
    return n;
}
int countLines(const char* file)
{
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
}
} // namespace

// Closing gives the port back: a program opening and closing in a loop holds no more
// files or mappings than before, and the outputs keep their last values.
TEST(LptClose, ReleasesThePortAndKeepsTheOutputs)
{
    PrivatePort priv;
    const std::string portName = "sim:" + priv.Name();
    const int fds = countEntries("/proc/self/fd");
    const int maps = countLines("/proc/self/maps");
    for (int i = 0; i < 300; ++i) {
        lpt_port* port = lpt_open(portName.c_str(), nullptr, 0);
        ASSERT_NE(port, nullptr);
        ASSERT_EQ(lpt_write(port, LPT_DATA, unsigned(i & 0xFF)), 0);
        lpt_close(port);
    }
    EXPECT_EQ(countEntries("/proc/self/fd"), fds);
    // The allocator (and the address sanitizer's) may map a few regions of its own; a
    // port not unmapped would leave 300.
    EXPECT_LE(countLines("/proc/self/maps"), maps + 30);
    EXPECT_EQ(priv.Port().Read(Register::Data), 299 & 0xFF);
}

TEST_F(LptApi, WaitTimesOutWithEtimedout)
{
    const auto start = std::chrono::steady_clock::now();
    errno = 0;
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, -1, 80), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_STREQ(lpt_last_error(port), "the status register did not change in 80 ms");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 80ms);
    EXPECT_LT(took, 5s); // loose: a loaded machine is slow, a wait that never ends is a fault

    errno = 0;
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, -1, 0), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
}

TEST_F(LptApi, WaitReturnsAtOnceWhenTheRegisterAlreadyDiffers)
{
    priv.Port().Set(Register::Status, 0x3F);
    // The caller last read 0x7F: the change happened before the wait began.
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, 0x7F, 0), 0x3F);
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, 0x7F, -1), 0x3F);
}

TEST_F(LptApi, WaitSeesAChangeFromAnotherProgram)
{
    std::thread other([&] {
        std::this_thread::sleep_for(50ms);
        priv.Port().Set(Register::Status, 0x77);
    });
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, -1, 10'000), 0x77);
    other.join();
}

// A press shorter than any poll: the journal still has it.
TEST_F(LptApi, WaitSeesAPulseThatIsOverBeforeItLooks)
{
    std::thread other([&] {
        std::this_thread::sleep_for(30ms);
        // Another register first, and the same value again: neither is a change of status.
        priv.Port().Set(Register::Data, 0x01);
        priv.Port().Set(Register::Status, 0x7F);
        priv.Port().Set(Register::Status, 0x3F);
        priv.Port().Set(Register::Status, 0x7F);
    });
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, 0x7F, 10'000), 0x3F);
    other.join();
    EXPECT_EQ(lpt_read(port, LPT_STATUS), 0x7F);
}

namespace {
void onSignal(int) {}
} // namespace

// A signal with a handler ends the wait, as it ends poll. One landing while the wait is
// between two sleeps is handled without ending it (as one landing just before poll is
// called), so the signal comes again until the wait ends, as Ctrl+C pressed twice would.
TEST_F(LptApi, WaitEndsWithEintrOnASignal)
{
    struct sigaction action{}, previous{};
    action.sa_handler = onSignal; // no SA_RESTART
    sigaction(SIGUSR1, &action, &previous);
    const pthread_t waiter = pthread_self();
    std::atomic<bool> ended{false};
    std::thread other([&] {
        while (!ended) {
            std::this_thread::sleep_for(20ms);
            if (!ended) pthread_kill(waiter, SIGUSR1);
        }
    });
    errno = 0;
    const auto start = std::chrono::steady_clock::now();
    const int result = lpt_wait(port, LPT_STATUS, -1, 20'000);
    const int err = errno;
    ended = true;
    other.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(err, EINTR);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(LptVersion, HeaderAndLibraryAgree)
{
    EXPECT_STREQ(lpt_version(), LPT_VERSION_STRING);
    EXPECT_EQ(LPT_VERSION, LPT_MAKE_VERSION(LPT_VERSION_MAJOR, LPT_VERSION_MINOR, LPT_VERSION_PATCH));
    EXPECT_GE(LPT_VERSION, LPT_MAKE_VERSION(1, 0, 0));
}
