// The values lptsim set and lptctl write accept, and what both say about arguments
// they refuse: each a table run through both tools on a test's own simulated port.
#include "PrivatePort.h"
#include "RunTool.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A tool's command that writes VALUE to the data register.
struct Tool {
    const char* bin;
    const char* name;
    QStringList write(const QString& value) const
    {
        // Comparing with a std::string compares the characters; two plain char pointers would
        // compare addresses. The result is "set data VALUE" for lptsim and "write data VALUE" for
        // lptctl.
        return {name == std::string("lptsim") ? "set" : "write", "data", value};
    }
};

const Tool Tools[] = {{LPTSIM_BIN, "lptsim"}, {LPTCTL_BIN, "lptctl"}};

// Points the tool at the simulated port the test itself holds, so the test can read back what the
// separate process wrote.
ToolRun run(const Tool& tool, const PrivatePort& port, const QStringList& args)
{
    return RunTool(QString::fromUtf8(tool.bin), "sim:" + port.Name(), args);
}

// What a terminal would act on: every control character but the line ends.
bool holdsControl(const QString& text)
{
    for (QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) return true;
    return false;
}

} // namespace

TEST(ToolValues, BothToolsReadTheSuitesWholeNumbersFrom0To255)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case accepted[] = {
        {"$A5", 0xA5}, {"$a5", 0xA5}, {"0xA5", 0xA5}, {"0XA5", 0xA5}, {"xA5", 0xA5}, {"XA5", 0xA5},
        {"165", 0xA5}, {"0", 0}, {"255", 0xFF}, {"$FF", 0xFF}, {"0x0", 0}, {"007", 7}, {"+7", 7}, {"  7", 7},
    };
    for (const Tool& tool : Tools) {
        PrivatePort port;
        for (const Case& c : accepted) {
            // XOR with a nonzero constant always gives a different byte: for 0xA5 the register
            // first holds 0xFF. A tool that wrote nothing therefore cannot pass on a value left by
            // the case before.
            port.Port().Write(lpt::Register::Data, c.value ^ 0x5A); // something else first
            const ToolRun r = run(tool, port, tool.write(c.text));
            EXPECT_EQ(r.exitCode, 0) << tool.name << " " << c.text << ": " << r.err.toStdString();
            EXPECT_EQ(port.Port().Read(lpt::Register::Data), c.value) << tool.name << " " << c.text;
        }
    }
}

TEST(ToolValues, BothToolsRefuseWhatIsNot0To255AndLeaveThePort)
{
    // The list mixes numbers out of range with texts that are no number, and both get the same
    // message. $FFFFFFFF belongs here because the suite's conversion reads it as -1.
    const char* refused[] = {"256", "$100", "0x100", "-1", "-$1", "$FFFFFFFF", "2147483648", "", "$", "x", "0x",
                             "abc", "1.5", "5 ", "0x1G", "$-1", "5x", "\t5"};
    for (const Tool& tool : Tools) {
        PrivatePort port;
        port.Port().Write(lpt::Register::Data, 0x33);
        for (const char* text : refused) {
            const ToolRun r = run(tool, port, tool.write(QString::fromUtf8(text)));
            // RunTool gives -1 for a tool that hangs, so a timeout fails here too.
            EXPECT_EQ(r.exitCode, 2) << tool.name << " '" << text << "'";
            // The message shows a tab as the two characters \t, so the expected text is changed
            // the same way; of these values only "\t5" has one.
            const QString said = QString::fromStdString(std::string(tool.name) + ": value '") +
                                 QString::fromUtf8(text).replace('\t', "\\t") + "' is not 0 to 255\n";
            EXPECT_TRUE(r.err.startsWith(said)) << r.err.toStdString();
        }
        EXPECT_EQ(port.Port().Read(lpt::Register::Data), 0x33) << tool.name;
        // The one write is the test's own. A tool that wrote 0x33 again would leave the value
        // right but raise this count.
        EXPECT_EQ(port.Writes(lpt::Register::Data).size(), 1u) << tool.name;
    }
}

TEST(ToolArguments, ArgumentsAreEchoedQuotedWithControlCharactersEscaped)
{
    struct Case {
        QStringList args;
        const char* quoted; // how standard error's first line names the argument
    };
    const QString red = QStringLiteral("x\n\x1b[31mRED");
    // In UTF-8 this character is the two bytes C2 9B, which is why the expected text names both.
    const QString csi = QString(QChar(0x9B)) + "31m"; // the one-character form of ESC [
    // Escape, newline and carriage return have short forms, \e, \n and \r, and the other control
    // bytes here appear as \x with two capital hex digits. Each tool has its own table because
    // their commands differ.
    const std::vector<Case> lptsim = {
        {{"set", "data", red}, "value 'x\\n\\e[31mRED' is not 0 to 255"},
        {{"set", "pins\x1b]0;title\x07", "1"}, "'pins\\e]0;title\\x07'"},
        {{"frob\r"}, "'frob\\r'"},
        {{"--bogus\n"}, "'--bogus\\n'"},
        {{"log", "--since", "\x1b[2J"}, "'\\e[2J'"},
        {{"log", csi}, "'\\xC2\\x9B31m'"},
    };
    const std::vector<Case> lptctl = {
        {{"write", "data", red}, "value 'x\\n\\e[31mRED' is not 0 to 255"},
        {{"read", "\x1b[31m"}, "'\\e[31m'"},
        {{"watch", "--interval", "5\n"}, "'5\\n'"},
        {{"frob\x1b"}, "'frob\\e'"},
        {{"-\x7f"}, "'-\\x7F'"},
    };
    PrivatePort port;
    for (const Tool& tool : Tools) {
        for (const Case& c : tool.name == std::string("lptsim") ? lptsim : lptctl) {
            const ToolRun r = run(tool, port, c.args);
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            // A newline echoed raw would cut this line short, so the quoted argument would not be
            // found in it. Later lines are only searched for control characters.
            const QString first = r.err.section('\n', 0, 0);
            EXPECT_TRUE(first.startsWith(QString::fromUtf8(tool.name) + ": ")) << first.toStdString();
            EXPECT_TRUE(first.contains(QString::fromUtf8(c.quoted))) << first.toStdString();
            EXPECT_FALSE(holdsControl(r.err)) << r.err.toStdString();
        }
    }
    // Checked once after both tools have run: none of the refused commands may have added to the
    // port's journal.
    EXPECT_EQ(port.Port().JournalEnd(), 0u);
}

TEST(ToolArguments, APortNameWithControlCharactersIsNamedEscaped)
{
    PrivatePort port; // only for a clean environment; the tools are pointed elsewhere
    const std::string lptPort = "sim:a\x1b[31m\n";
    for (const Tool& tool : Tools) {
        const ToolRun r = RunTool(QString::fromUtf8(tool.bin), lptPort, {"show"});
        // The command itself is valid and the port name is what fails, so the code is 1 and not
        // the 2 given for refused arguments.
        EXPECT_EQ(r.exitCode, 1) << tool.name;
        // Includes the closing quote, so the name must end right after the escaped newline; the
        // wording before the name is left open.
        EXPECT_TRUE(r.err.contains("a\\e[31m\\n'")) << tool.name << ": " << r.err.toStdString();
        EXPECT_FALSE(holdsControl(r.err)) << r.err.toStdString();
    }
}
