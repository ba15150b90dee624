// lptctl from a shell's side: the port chosen as the programs choose it, each
// command on a test's own simulated port, and its command line.
#include "PrivatePort.h"
#include "RunTool.h"
#include "SuiteVersion.h"

#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace {
// Works on a copy of the test's environment, where insert replaces an LPT_PORT already set; the
// test process keeps its own value.
QProcessEnvironment withPort(const std::string& lptPort)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LPT_PORT", QString::fromStdString(lptPort));
    return env;
}

ToolRun lptctl(const std::string& lptPort, const QStringList& args)
{
    return RunTool(QStringLiteral(LPTCTL_BIN), lptPort, args);
}

// Only the beginning of the notice, so it is compared with startsWith and the rest of the line is
// left open.
QString notice(const PrivatePort& port)
{
    return QString::fromStdString("LPT port: simulated port '" + port.Name() + "'");
}
} // namespace

TEST(Lptctl, ShowReadAndWriteReachThePortLptPortNames)
{
    PrivatePort port;
    const std::string lptPort = "sim:" + port.Name();
    // Set from the test's side, since lptctl refuses to write the status register.
    port.Port().Set(lpt::Register::Status, 0x5F);

    ToolRun r = lptctl(lptPort, {"write", "data", "0xA5"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(notice(port))) << r.err.toStdString(); // the programs' own notice
    // Decimal 11 is 0x0B, so this also shows that values are taken in both bases.
    EXPECT_EQ(lptctl(lptPort, {"write", "control", "11"}).exitCode, 0);
    EXPECT_EQ(port.Port().Read(lpt::Register::Data), 0xA5);
    EXPECT_EQ(port.Port().Read(lpt::Register::Control), 0x0B);

    // Each command is a new process, so what it prints can only come from the shared port, not
    // from anything the earlier write left in memory.
    EXPECT_EQ(lptctl(lptPort, {"read", "data"}).out, "0xA5\n");
    EXPECT_EQ(lptctl(lptPort, {"read", "status"}).out, "0x5F\n");
    EXPECT_EQ(lptctl(lptPort, {"read", "control"}).out, "0x0B\n");
    EXPECT_EQ(lptctl(lptPort, {"show"}).out, "data 0xA5 status 0x5F control 0x0B\n");
}

TEST(Lptctl, WatchPrintsALineForEachChangeUntilInterrupted)
{
    PrivatePort port;
    // Started directly rather than through lptctl(), because the test must act on the port while
    // the command is still running.
    QProcess watch;
    watch.setProcessEnvironment(withPort("sim:" + port.Name()));
    watch.start(QStringLiteral(LPTCTL_BIN), {"watch", "--interval", "5"});
    // peek leaves the output in the buffer, so the full text can still be read at the end. The
    // wait gives up after 500 rounds of at most 20 ms, about 10 s.
    auto waitForLines = [&](int n) {
        for (int i = 0; i < 500 && watch.peek(1 << 16).count('\n') < n; ++i) watch.waitForReadyRead(20);
        return watch.peek(1 << 16).count('\n') >= n;
    };
    // The first line shows the starting state without any change. Writing before it appears could
    // fold the change into that line and leave one too few.
    ASSERT_TRUE(waitForLines(1)) << watch.readAllStandardError().toStdString();
    port.Port().Write(lpt::Register::Data, 0x01);
    // Waiting here keeps the two changes from falling into one 5 ms interval and coming out as a
    // single line.
    ASSERT_TRUE(waitForLines(2));
    port.Port().Set(lpt::Register::Status, 0x40);
    ASSERT_TRUE(waitForLines(3));
    ::kill(static_cast<pid_t>(watch.processId()), SIGINT);
    ASSERT_TRUE(watch.waitForFinished(5000));
    // A process killed by an unhandled SIGINT would count as a crash exit, so this shows that the
    // command catches the signal and ends by itself.
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0);

    const QStringList lines = QString::fromUtf8(watch.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString(); // nothing while nothing changes
    // The time varies from run to run, so only its form is checked: optional padding, then three
    // decimals, as in "  0.125 data 0x01 status 0x7F control 0x00".
    const QRegularExpression form(QStringLiteral("^ *\\d+\\.\\d{3} data 0x[0-9A-F]{2} status 0x[0-9A-F]{2} control 0x[0-9A-F]{2}$"));
    for (const QString& l : lines) EXPECT_TRUE(form.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(lines[0].endsWith("data 0x00 status 0x7F control 0x00"));
    EXPECT_TRUE(lines[1].endsWith("data 0x01 status 0x7F control 0x00"));
    EXPECT_TRUE(lines[2].endsWith("data 0x01 status 0x40 control 0x00"));
}

TEST(Lptctl, HelpVersionAndBadInput)
{
    PrivatePort port;
    const std::string lptPort = "sim:" + port.Name();
    port.Port().Write(lpt::Register::Data, 0x33);

    const ToolRun help = lptctl(lptPort, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: lptctl show\n")) << help.out.toStdString();
    // Empty standard error means that not even the port notice was printed.
    EXPECT_EQ(help.err, "");
    const ToolRun version = lptctl(lptPort, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("lptctl (LPT suite) " LPT_SUITE_VERSION "\n"));

    // Missing and surplus arguments, unknown words and options, values outside 0 to 255, and the
    // read-only status register. Intervals must be plain digits above zero: " 5" and "+5" are
    // refused although common number parsers accept them, and the long run of nines overflows 64
    // bits.
    const QStringList bad[] = {
        {}, {"--bogus"}, {"-x", "show"}, {"frob"}, {"show", "x"}, {"read"}, {"read", "pins"},
        {"write", "data"}, {"write", "data", "256"}, {"write", "data", "-1"}, {"write", "data", "0x"},
        {"write", "status", "1"}, {"write", "data", "1", "2"}, {"watch", "--interval"},
        {"watch", "--interval", "0"}, {"watch", "--interval", "5x"}, {"watch", "--bogus", "5"},
        {"watch", "--interval", " 5"}, {"watch", "--interval", "+5"}, {"watch", "--interval", "5.5"},
        {"watch", "--interval", "99999999999999999999999"}, {"gpio", "x"},
    };
    for (const QStringList& args : bad) {
        const ToolRun r = lptctl(lptPort, args);
        // Exit code 2 stands for a wrong command line; a port or map file that cannot be used
        // gives 1 in the tests below.
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("lptctl: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("usage: lptctl show")) << args.join(' ').toStdString();
    }
    EXPECT_EQ(port.Port().Read(lpt::Register::Data), 0x33) << "bad input never touches the port";
    // The count catches what the value alone would miss: writing 0x33 again would leave the
    // register equal but add a second entry.
    EXPECT_EQ(port.Writes(lpt::Register::Data).size(), 1u);
}

// The listing itself runs on GPIO chips, in the GPIO guest test; here what
// needs none: a map file that cannot be read is named before any chip is.
TEST(Lptctl, GpioNamesAMapFileItCannotRead)
{
    const ToolRun r = lptctl("gpio:gpiochip0:/nonexistent/board.map", {"gpio"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // The whole text is compared, so no port notice may come before the error.
    EXPECT_EQ(r.err, "lptctl: LPT_PORT=gpio:gpiochip0:/nonexistent/board.map: open(/nonexistent/board.map): No such "
                     "file or directory — the map file cannot be read\n");
}

TEST(Lptctl, APortThatCannotBeUsedIsRefusedAsTheProgramsRefuseIt)
{
    struct Case {
        const char* lptPort;
        const char* line;
    };
    // The lines are compared as prefixes, so text may follow them. The address 0x60 comes back
    // padded to three digits, as 0x060.
    const Case cases[] = {
        {"/dev/parport77", "LPT port: LPT_PORT=/dev/parport77 cannot be used: open(/dev/parport77): No such file or "
                           "directory"},
        {"io:0x60", "LPT port: LPT_PORT=io:0x60 cannot be used: 0x060 belongs to the system board's own devices"},
        {"lpt1", "LPT port: LPT_PORT='lpt1' is not a port this program knows"},
    };
    for (const Case& c : cases) {
        const ToolRun r = lptctl(c.lptPort, {"read", "data"});
        EXPECT_EQ(r.exitCode, 1) << c.lptPort;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith(c.line)) << r.err.toStdString();
    }
}
