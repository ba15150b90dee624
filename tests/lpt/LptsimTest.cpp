#include "LptsimRun.h"
#include "PrivatePort.h"
#include "SuiteVersion.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Lptsim, ShowSetAndLogSpeakTheSamePortAsThePrograms)
{
    PrivatePort port;
    port.Port().Write(lpt::Register::Data, 0x12);
    EXPECT_EQ(lptsim(port.Name(), {"show"}).out, "data 0x12 status 0x7F control 0x00\n");

    EXPECT_EQ(lptsim(port.Name(), {"set", "status", "0xF7"}).exitCode, 0);
    EXPECT_EQ(lptsim(port.Name(), {"set", "control", "200"}).exitCode, 0);
    EXPECT_EQ(port.Port().Read(lpt::Register::Status), 0xF7);
    EXPECT_EQ(port.Port().Read(lpt::Register::Control), 200);

    const QStringList lines = lptsim(port.Name(), {"log"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QRegularExpression form(QStringLiteral("^\\d+\\.\\d{9} (data|status|control) 0x[0-9A-F]{2}$"));
    for (const QString& l : lines) EXPECT_TRUE(form.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(lines[0].endsWith("data 0x12"));
    EXPECT_TRUE(lines[1].endsWith("status 0xF7"));
    EXPECT_TRUE(lines[2].endsWith("control 0xC8"));

    EXPECT_EQ(lptsim(port.Name(), {"reset"}).exitCode, 0);
    EXPECT_EQ(lptsim(port.Name(), {"show"}).out, "data 0x00 status 0x7F control 0x00\n");
    EXPECT_EQ(lptsim(port.Name(), {"log"}).out, "");
}

TEST(Lptsim, BadInputIsAClearErrorWithExitTwoAndTheSamePort)
{
    PrivatePort port;
    port.Port().Write(lpt::Register::Data, 0x33);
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
    EXPECT_EQ(port.Port().Read(lpt::Register::Data), 0x33);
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

    const QStringList unknown[] = {{"--bogus"}, {"-h"}, {"--help", "show"}, {"--version", "x"}};
    for (const QStringList& args : unknown) {
        const ToolRun r = lptsim(port.Name(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("lptsim: ") && r.err.contains("usage: lptsim show")) << r.err.toStdString();
    }
    EXPECT_EQ(port.Port().JournalEnd(), 0u);
}
