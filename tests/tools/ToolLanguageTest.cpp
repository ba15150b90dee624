// lptsim, lptctl and lptwire in the reader's language: their --help and what they
// say of the usual mistakes, in Russian with no English word left but names, in
// English with no Cyrillic letter, and with no language set exactly as ever.
#include "PrivatePort.h"
#include "RunTool.h"

#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

namespace {

const QStringList Russian = {"LANG=ru_RU.UTF-8"};
const QStringList English = {"LANG=en_US.UTF-8", "LANGUAGE=en"};

// What stays as it is in every language: the tools and their commands, options
// and registers, LPT_PORT's values and their parts, units, and the words of
// --help's synopsis a user types.
const QSet<QString> Names = {
    "lptsim", "lptctl", "lptwire", "LPT", "LPT_PORT", "sim", "NAME", "io", "BASE", "gpio", "CHIP", "MAPFILE", "parportN",
    "gpiochipN", "data", "status", "control", "show", "set", "log", "follow", "vcd", "since", "timescale", "reset", "remove", "list",
    "help", "version", "read", "write", "watch", "interval", "port", "default", "ns", "us", "ms", "s", "FF", "xFF", "VCD",
    "GPIO", "parport", "parport_pc", "ppdev", "modprobe", "ls"};

struct Case {
    const char* bin;
    QStringList args;
    const char* lptPort; // nullptr: the test's own simulated port
    bool onStdout;       // --help: the text is on standard output
};

std::vector<Case> cases(const std::string& gone)
{
    const QString nowhere = QString::fromStdString(gone);
    return {
        {LPTSIM_BIN, {"--help"}, nullptr, true},
        {LPTCTL_BIN, {"--help"}, nullptr, true},
        {LPTWIRE_BIN, {"--help"}, nullptr, true},
        {LPTSIM_BIN, {"frobnicate"}, nullptr, false},                 // unknown command
        {LPTCTL_BIN, {"frobnicate"}, nullptr, false},
        {LPTSIM_BIN, {"--frobnicate"}, nullptr, false},               // unknown option
        {LPTWIRE_BIN, {"--frobnicate"}, nullptr, false},
        {LPTSIM_BIN, {"set", "data", "300"}, nullptr, false},         // bad value
        {LPTCTL_BIN, {"write", "data", "300"}, nullptr, false},
        {LPTCTL_BIN, {"watch", "--interval", "0"}, nullptr, false},
        {LPTCTL_BIN, {"show"}, "lpt1", false},                        // bad port name
        {LPTSIM_BIN, {"show"}, "io:0x378", false},
        {LPTWIRE_BIN, {"sim:x"}, nullptr, false},
        {LPTSIM_BIN, {"remove", nowhere}, nullptr, false},            // no such port
        {LPTCTL_BIN, {"read", "data"}, "/dev/parport-none", false},   // no such device
        {LPTCTL_BIN, {"show"}, "gpio:gpiochip0:/nonexistent/board.map", false}, // missing file
        {LPTCTL_BIN, {"show"}, "io:0x60", false},
    };
}

// The system's own words for a missing file in that language, as a tool that reads
// its locale gets them from strerror (English where the locale is not installed).
QString systemNoSuchFile(const char* locale)
{
    locale_t l = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, locale, nullptr);
    const QString text = QString::fromUtf8(l ? strerror_l(ENOENT, l) : std::strerror(ENOENT));
    if (l) freelocale(l);
    return text;
}

// The Latin words left once what the user typed ('...'), paths and hexadecimal
// numbers are taken out, and that are no name.
QStringList strayEnglish(QString text, const QString& systemText)
{
    text.remove(systemText);
    text.remove(QRegularExpression("'[^']*'"));
    text.remove(QRegularExpression("\\S*/\\S*"));
    text.remove(QRegularExpression("\\b0x[0-9A-Fa-f]+\\b"));
    QStringList stray;
    for (const QRegularExpressionMatch& m : QRegularExpression("[A-Za-z_]+").globalMatch(text))
        if (!Names.contains(m.captured())) stray << m.captured();
    return stray;
}

QString said(const ToolRun& run, const Case& c) { return c.onStdout ? run.out : run.err; }

std::string label(const Case& c) { return std::string(c.bin) + " " + c.args.join(' ').toStdString(); }

TEST(ToolLanguage, InRussianHelpAndMistakesAreRussianWithNoEnglishButNames)
{
    PrivatePort port;
    const QString systemText = systemNoSuchFile("ru_RU.UTF-8");
    for (const Case& c : cases("gone-" + std::to_string(getpid()))) {
        const std::string lptPort = c.lptPort ? c.lptPort : "sim:" + port.Name();
        const ToolRun run = RunTool(QString::fromUtf8(c.bin), lptPort, c.args, Russian);
        const QString text = said(run, c);
        EXPECT_EQ(run.exitCode == 0, c.onStdout) << label(c) << ": " << run.exitCode;
        EXPECT_TRUE(text.contains(QRegularExpression("[а-яА-ЯёЁ]"))) << label(c) << ": " << text.toStdString();
        EXPECT_EQ(strayEnglish(text, systemText), QStringList()) << label(c) << ": " << text.toStdString();
    }
}

TEST(ToolLanguage, InEnglishNoToolSaysACyrillicLetter)
{
    PrivatePort port;
    for (const Case& c : cases("gone-" + std::to_string(getpid()))) {
        const std::string lptPort = c.lptPort ? c.lptPort : "sim:" + port.Name();
        const ToolRun run = RunTool(QString::fromUtf8(c.bin), lptPort, c.args, English);
        EXPECT_FALSE((run.out + run.err).contains(QRegularExpression("[\\x{0400}-\\x{04FF}]")))
            << label(c) << ": " << (run.out + run.err).toStdString();
        // English is the source: the same words as with no language at all.
        const ToolRun plain = RunTool(QString::fromUtf8(c.bin), lptPort, c.args);
        EXPECT_EQ(run.out, plain.out) << label(c);
        EXPECT_EQ(run.err, plain.err) << label(c);
        EXPECT_EQ(run.exitCode, plain.exitCode) << label(c);
    }
}

// The word for word lines of the usual refusals with no language set, whatever the
// caller's LANG: scripts and the guide quote them.
TEST(ToolLanguage, WithNoLanguageTheToolsSayWhatTheyAlwaysSaid)
{
    PrivatePort port;
    const std::string sim = "sim:" + port.Name();
    struct Exact {
        const char* bin;
        QStringList args;
        std::string lptPort;
        QString firstLine;
    };
    const Exact exact[] = {
        {LPTSIM_BIN, {"frobnicate"}, sim, "lptsim: unknown command 'frobnicate'"},
        {LPTCTL_BIN, {"write", "data", "300"}, sim, "lptctl: value '300' is not 0 to 255"},
        {LPTCTL_BIN, {"show"}, "lpt1",
         "LPT port: LPT_PORT='lpt1' is not a port this program knows (use /dev/parportN, io, io:BASE, sim, sim:NAME, gpio, "
         "gpio:CHIP or gpio:CHIP:MAPFILE)"},
        {LPTWIRE_BIN, {}, sim, "lptwire: no real port given"},
    };
    qputenv("LANG", "ru_RU.UTF-8"); // the caller's, which the run must not take
    for (const Exact& e : exact) {
        const ToolRun run = RunTool(QString::fromUtf8(e.bin), e.lptPort, e.args);
        EXPECT_EQ(run.err.section('\n', 0, 0), e.firstLine) << e.bin;
    }
    qunsetenv("LANG");
}

} // namespace
