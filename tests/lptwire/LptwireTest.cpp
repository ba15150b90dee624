// lptwire's command line and refusals, and a tool's start-up line on a port it wires.
// Nothing here reaches a real port: every refusal comes before one is opened.
#include "Clock.h"
#include "PrivatePort.h"
#include "RunTool.h"
#include "sim/SimPort.h"
#include "wire/WireClaim.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

ToolRun lptwire(const QStringList& args) { return RunTool(QStringLiteral(LPTWIRE_BIN), "", args); }

TEST(Lptwire, ACommandLineThatDoesNotFitIsRefusedWithItsUsage)
{
    // Each row pairs a command line with the text its error output must begin with; `why` also
    // labels a failed exit code check.
    struct Case {
        QStringList args;
        const char* why;
    };
    // Where a row gives a port, it is one whose own fault is the point: the row with 'no good' has
    // a well-formed device path, so only the space in the shared name can be refused.
    const Case cases[] = {
        {{}, "lptwire: no real port given"},
        {{"sim"}, "lptwire: 'sim' is a simulated port: lptwire wires a real one"},
        {{"sim:lab"}, "lptwire: 'sim:lab' is a simulated port"},
        {{"--port"}, "lptwire: --port needs a shared port's name"},
        {{"--port", "no good", "/dev/parport0"}, "lptwire: shared port name 'no good' is not"},
        {{"/dev/parport0", "/dev/parport1"}, "lptwire: one real port only"},
        {{"--fast", "/dev/parport0"}, "lptwire: unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        const ToolRun r = lptwire(c.args);
        // Exit code 2 marks a command line that is wrong in itself; the refusals in the later
        // tests, where the arguments fit, exit with 1.
        EXPECT_EQ(r.exitCode, 2) << c.why;
        EXPECT_TRUE(r.err.startsWith(c.why)) << r.err.toStdString();
        EXPECT_THAT(r.err.toStdString(), HasSubstr("usage: lptwire [--port NAME] PORT"));
    }
}

TEST(Lptwire, ASharedPortFileThatFailsTheTrustChecksIsRefusedBeforeTheRealPort)
{
    // The process id in the name keeps test runs going on at the same time off each other's file.
    const std::string name = "lptwire-untrusted-" + std::to_string(getpid());
    const std::string file = lpt::SimPort::FileOf(name);
    // A file left by an earlier run is removed first; finding none is the ordinary case, so the
    // result is ignored.
    unlink(file.c_str());
    const int fd = open(file.c_str(), O_CREAT | O_RDWR, 0644);
    ASSERT_GE(fd, 0);
    // The mode given to open() is cut down by the umask: under 077, 0644 would become 0600 and
    // others could not read the file. fchmod sets the exact bits.
    fchmod(fd, 0644); // others may read it: not a port to trust
    close(fd);
    // The device name serves as a marker: an attempt to open it would be expected to put it in the
    // error text, which the last check rules out.
    const ToolRun r = lptwire({"--port", QString::fromStdString(name), "/dev/lptwire-test-no-port"});
    unlink(file.c_str());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QString::fromStdString("lptwire: ")));
    EXPECT_THAT(r.err.toStdString(), HasSubstr(file));
    EXPECT_THAT(r.err.toStdString(), ::testing::Not(HasSubstr("lptwire-test-no-port"))) << "the real port was tried";
}

TEST(Lptwire, ASecondWireOnTheSharedPortOrTheRealPortIsRefusedNamingTheFirst)
{
    PrivatePort shared;
    const std::string me = std::to_string(getpid());
    // This test stands for a running lptwire: it wires the shared port...
    shared.Port().ClaimWire("parallel port /dev/parport0 (ppdev)");
    ToolRun r = lptwire({"--port", QString::fromStdString(shared.Name()), "/dev/lptwire-test-no-port"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("lptwire: the simulated port '" + shared.Name() +
                                               "' is wired already, by lptwire (pid " + me +
                                               ") to parallel port /dev/parport0 (ppdev)"));
    // With the shared port still claimed, the next run would stop at that refusal and never get to
    // the real port's.
    shared.Port().ReleaseWire();
    // ... and holds a real port for another shared port.
    const std::string device = "/dev/lptwire-test-" + me;
    // The claim is held by this process until the test's scope ends, so it covers both runs below,
    // and the messages carry this process's id.
    lpt::WireClaim claim("ppdev:" + device, "lab", "parallel port " + device + " (ppdev)");
    r = lptwire({"--port", QString::fromStdString(shared.Name()), QString::fromStdString(device)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("lptwire: parallel port " + device + " (ppdev) is held already by lptwire (pid " +
                                               me + "), which wires it to the simulated port 'lab'"));
    // A program naming that real port is refused the same way, told how to share it.
    r = RunTool(QStringLiteral(LPTCTL_BIN), device, {"show"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("lptwire (pid " + me + "), which wires it to the simulated port 'lab'; "
                                               "to share the port, set LPT_PORT=sim:lab"));
}

TEST(Lptwire, AToolOnAWiredPortSaysSoOnItsStartUpLine)
{
    PrivatePort shared;
    shared.Port().ClaimWire("GPIO chip /dev/gpiochip0 [gpio-sim]");
    // Nothing here repeats the beat, so its time is set 60'000'000'000 ns, or 60 s, ahead of the
    // monotonic clock.
    shared.Port().WireBeat(platform::MonotonicNs() + 60'000'000'000ull, 0, 0); // alive for the test's length
    const ToolRun r = RunTool(QStringLiteral(LPTCTL_BIN), "sim:" + shared.Name(), {"show"});
    shared.Port().ReleaseWire();
    // Unlike a held real port, a wired simulated port is open to other programs: the tool runs
    // normally and only mentions the wire.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("simulated port '" + shared.Name() + "'"));
    EXPECT_THAT(r.err.toStdString(), HasSubstr("; the simulated port '" + shared.Name() + "' is wired by lptwire (pid " +
                                               std::to_string(getpid()) + ") to GPIO chip /dev/gpiochip0 [gpio-sim]"));
}

} // namespace
