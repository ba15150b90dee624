/*
 * Runs the lptsim program on simulated ports and checks its exit code, standard output and
 * standard error. Most tests keep the same port open in their own process, so a change made by the
 * tool can be read back through the port, and the reverse. Exit code 2 stands for a request that
 * is malformed, 1 for a well-formed one that is refused or has nothing to act on. Within a test
 * the steps build on the port state left by the earlier ones, so their order matters.
 */
#include "LptsimRun.h"
#include "PrivatePort.h"
#include "SuiteVersion.h"

#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

TEST(Lptsim, ShowSetAndLogSpeakTheSamePortAsThePrograms)
{
    PrivatePort port;
    port.Port().Write(lpt::Register::Data, 0x12);
    // The registers' line first, as scripts read it; then the programs on the port (this test).
    const QString me = QString::fromStdString("lpt_tests (pid " + std::to_string(getpid()) + "): writing\n");
    // Only data has been written, so status and control still show the values a fresh port starts
    // with.
    EXPECT_EQ(lptsim(port.Name(), {"show"}).out, "data 0x12 status 0x7F control 0x00\n" + me);

    EXPECT_EQ(lptsim(port.Name(), {"set", "status", "0xF7"}).exitCode, 0);
    // Decimal is taken as well as hexadecimal: 200 reads back as 200 below and is logged as 0xC8.
    EXPECT_EQ(lptsim(port.Name(), {"set", "control", "200"}).exitCode, 0);
    EXPECT_EQ(port.Port().Read(lpt::Register::Status), 0xF7);
    EXPECT_EQ(port.Port().Read(lpt::Register::Control), 200);

    const QStringList lines = lptsim(port.Name(), {"log"}).out.split('\n', Qt::SkipEmptyParts);
    // One entry from the test's own write and two from the set commands; show adds none. The lines
    // are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 3);
    // The time of an entry can't be known beforehand, so only its form is matched; register and
    // value are checked by the line endings.
    const QRegularExpression form(QStringLiteral("^\\d+\\.\\d{9} (data|status|control) 0x[0-9A-F]{2}$"));
    for (const QString& l : lines) EXPECT_TRUE(form.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(lines[0].endsWith("data 0x12"));
    EXPECT_TRUE(lines[1].endsWith("status 0xF7"));
    EXPECT_TRUE(lines[2].endsWith("control 0xC8"));

    EXPECT_EQ(lptsim(port.Name(), {"reset"}).exitCode, 0);
    // Reset puts the registers back and empties the journal, but the test's port stays listed as a
    // user.
    EXPECT_EQ(lptsim(port.Name(), {"show"}).out, "data 0x00 status 0x7F control 0x00\n" + me);
    EXPECT_EQ(lptsim(port.Name(), {"log"}).out, "");
}

TEST(Lptsim, BadInputIsAClearErrorWithExitTwoAndTheSamePort)
{
    PrivatePort port;
    port.Port().Write(lpt::Register::Data, 0x33);
    // The empty list is a call with no command at all. 256 and 0x100 are one past the largest
    // byte, and "0x" is a prefix with no digits.
    const QStringList bad[] = {
        {}, {"frob"}, {"set"}, {"set", "data"}, {"set", "data", "256"}, {"set", "data", "-1"},
        {"set", "data", "0x100"}, {"set", "data", "abc"}, {"set", "data", ""}, {"set", "data", "0x"},
        {"set", "data", "1", "2"}, {"set", "pins", "1"}, {"log", "--bogus"}, {"show", "x"},
    };
    for (const QStringList& args : bad) {
        const ToolRun r = lptsim(port.Name(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("lptsim: ")) << r.err.toStdString();
    }
    // A value cut down to a byte would show here: 256 would leave 0x00 and -1 would leave 0xFF.
    EXPECT_EQ(port.Port().Read(lpt::Register::Data), 0x33);
    // The count catches even a write that left the register at 0x33: the one entry is the test's
    // own.
    EXPECT_EQ(port.Port().JournalEnd(), 1u);
}

TEST(Lptsim, HelpAndVersionAnswerOnStandardOutputAndUnknownOptionsAreUsageErrors)
{
    PrivatePort port;
    const ToolRun help = lptsim(port.Name(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: lptsim show\n")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("lptsim log [--follow]"));
    EXPECT_EQ(help.err, "");

    const ToolRun version = lptsim(port.Name(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "lptsim (LPT suite) " LPT_SUITE_VERSION "\n");
    EXPECT_EQ(version.err, "");

    // The two options are accepted only on their own; a further word makes them usage errors.
    const QStringList unknown[] = {{"--bogus"}, {"-h"}, {"--help", "show"}, {"--version", "x"}};
    for (const QStringList& args : unknown) {
        const ToolRun r = lptsim(port.Name(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("lptsim: ") && r.err.contains("usage: lptsim show")) << r.err.toStdString();
    }
    EXPECT_EQ(port.Port().JournalEnd(), 0u);
}

// lptsim remove: the port's file goes, with a word on what it was and on who still
// uses it; another user's file is left alone.
TEST(Lptsim, RemoveDeletesTheCallersPortFileAndWarnsWhileProgramsUseIt)
{
    // No PrivatePort here: it would hold the port open, and the first removals must find it
    // unused. The process id keeps runs at the same time off each other's file.
    const std::string name = "remove-" + std::to_string(getpid());
    const std::string file = lpt::SimPort::FileOf(name);
    const QString removed = QString::fromStdString("removed the simulated port '" + name + "': " + file + " (a port file of ");
    auto exists = [&] { return access(file.c_str(), F_OK) == 0; };

    // Unused: by the port named in LPT_PORT, or by a name given.
    ASSERT_EQ(lptsim(name, {"set", "data", "1"}).exitCode, 0);
    ToolRun r = lptsim(name, {"remove"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(removed)) << r.out.toStdString();
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(exists());
    ASSERT_EQ(lptsim(name, {"set", "data", "1"}).exitCode, 0);
    // The tool's own port is a different one, so only the name given as an argument can lead to
    // this file.
    r = lptsim("elsewhere", {"remove", QString::fromStdString(name)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(exists());

    r = lptsim(name, {"remove"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(), "lptsim: no simulated port at " + file + ": nothing to remove\n");

    // In use by this test: removed, with a warning naming it.
    {
        // Opening the port makes its file anew, and the block keeps it open just until the tool
        // has run.
        lpt::SimPort user(name);
        r = lptsim(name, {"remove"});
    }
    // Being in use only earns a warning; the removal still succeeds.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(removed)) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith(QString::fromStdString("lptsim: warning: the simulated port '" + name +
                                                        "' is still in use by lpt_tests (pid " + std::to_string(getpid()) +
                                                        ")")))
        << r.err.toStdString();
    EXPECT_FALSE(exists());

    // Another user's is refused and left as it was.
    if (geteuid() != 0) GTEST_SKIP() << "planting another user's file takes root";
    ASSERT_EQ(lptsim(name, {"set", "data", "1"}).exitCode, 0);
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    // Root could delete this file, so the refusal has to come from lptsim's own look at the owner.
    r = lptsim(name, {"remove"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.contains("owned by nobody (uid 65534) with mode 0600, not yours; it is left as it is")) << r.err.toStdString();
    EXPECT_TRUE(exists());
    // The tool has just declined to remove the file, so the test clears it away itself.
    unlink(file.c_str());
}

// --since takes what the journal's times can span, by the tools' one rule for numbers.
TEST(Lptsim, SinceIsRefusedBeyondWhatTheJournalCanSpanAndTakesTheToolsNumbers)
{
    PrivatePort port;
    port.Port().Write(lpt::Register::Data, 1);
    struct Case {
        const char* since;
        int exitCode;
        const char* said; // on standard error, when refused
    };
    // The limit is 2^64 - 1 nanoseconds: 18446744073.709551615 seconds is exactly that and passes,
    // while 18446744074 is the first whole second beyond it.
    const Case cases[] = {
        {"5", 0, ""},
        {"0.5", 0, ""},
        {"18446744073", 0, ""},
        {"18446744073.709551615", 0, ""},
        {"18446744074", 2, "lptsim: --since '18446744074' is more than the journal's times can span"},
        {"999999999999", 2, "lptsim: --since '999999999999' is more than the journal's times can span"},
        {"0", 2, "lptsim: --since '0' is not a number of seconds above 0"},
        {" 5", 2, "lptsim: --since ' 5' is not a number of seconds above 0"},
        {"+5", 2, "lptsim: --since '+5' is not a number of seconds above 0"},
        {"1e3", 2, "lptsim: --since '1e3' is not a number of seconds above 0"},
    };
    for (const Case& c : cases) {
        const ToolRun r = lptsim(port.Name(), {"log", "--vcd", "--since", c.since});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.since;
        if (c.exitCode == 0) {
            EXPECT_TRUE(r.out.startsWith("$version")) << c.since;
            EXPECT_EQ(r.err, "") << c.since;
        } else {
            EXPECT_TRUE(r.err.startsWith(c.said)) << c.since << ": " << r.err.toStdString();
            // A refused call must not leave the start of a dump on standard output.
            EXPECT_EQ(r.out, "");
        }
    }
}
