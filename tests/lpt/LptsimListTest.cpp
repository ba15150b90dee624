// lptsim list over a class of four ports, reset by name, and the names' rule said
// as it is: Latin letters, case-sensitive.
#include "Clock.h"
#include "LptsimRun.h"
#include "sim/SimPort.h"

#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// LPT_PORT's port, which the commands given a name must not touch.
const std::string elsewhere = "elsewhere-" + std::to_string(getpid());

// The block `list` prints for one port: its line and the indented ones under it.
QStringList blockOf(const QString& out, const std::string& name)
{
    // `in` carries over from line to line: an unindented line decides it afresh, an indented one
    // inherits it, so a port's program lines follow their header. The ": " after the name keeps a
    // name that is only the beginning of another from matching. A port that isn't listed gives an
    // empty block.
    QStringList block;
    bool in = false;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(' ')) in = line.startsWith(QString::fromStdString(name + ": "));
        if (in) block << line;
    }
    return block;
}

// Holds four port names but opens none: each test makes the ports it needs, and a name left alone
// has no port behind it. The process id in the names keeps test programs running at once apart,
// and the unlinking beforehand clears what an earlier process with the same id may have left.
class Class : public ::testing::Test {
protected:
    Class()
    {
        for (const char* student : {"anna", "boris", "vera", "gleb"}) {
            names.push_back("list-" + std::to_string(getpid()) + "-" + student);
            lpt::SimPort::Unlink(names.back());
        }
    }
    ~Class() override
    {
        // The handles must be closed here, since members are destroyed only after this body, when
        // the names would already be unlinked.
        ports.clear();
        for (const auto& n : names) lpt::SimPort::Unlink(n);
    }
    std::vector<std::string> names;
    std::vector<std::unique_ptr<lpt::SimPort>> ports;
};

TEST_F(Class, ListSaysEachPortsLastWriteItsWireAndItsPrograms)
{
    for (const auto& n : names) ports.push_back(std::make_unique<lpt::SimPort>(n));
    ports[0]->Write(lpt::Register::Data, 1);  // anna writes
    ports[1]->Read(lpt::Register::Data);      // boris only watches
    ports[2]->ClaimWire("parallel port /dev/parport0 (ppdev)"); // vera is wired, as lptwire does
    ports[2]->WireBeat(platform::MonotonicNs(), 0, 0);
    ports[3]->Write(lpt::Register::Data, 1); // gleb's port written, reset, and left by all
    ports[3]->Reset();
    // Unlike the call above, which resets the port's contents, this destroys the handle, so the
    // port stays but no program is attached to it.
    ports[3].reset();

    // lptwire's heartbeat while lptsim looks, however long it takes to start.
    std::atomic<bool> looked{false};
    std::thread beat([&] {
        while (!looked) {
            ports[2]->WireBeat(platform::MonotonicNs(), 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const ToolRun r = lptsim(elsewhere, {"list"});
    // Stop and join come before the first ASSERT, which returns from the test on failure:
    // destroying a thread still joinable would end the whole program.
    looked = true;
    beat.join();
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::string me = "lpt_tests (pid " + std::to_string(getpid()) + ")";
    // The age varies from run to run, so it is matched by pattern: 0.042 passes, 1.000 does not.
    // The name needs no escaping, being made of letters, digits and dashes.
    const QRegularExpression written(QString::fromStdString("^" + names[0] + R"(: last write 0\.\d{3} s ago; not wired$)"));
    const QStringList anna = blockOf(r.out, names[0]);
    ASSERT_EQ(anna.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(written.match(anna[0]).hasMatch()) << anna[0].toStdString();
    EXPECT_EQ(anna[1].toStdString(), "  " + me + ": writing");
    EXPECT_EQ(blockOf(r.out, names[1]).join('\n').toStdString(),
              names[1] + ": no write since it was made or reset; not wired\n  " + me + ": watching");
    EXPECT_EQ(blockOf(r.out, names[2]).join('\n').toStdString(),
              names[2] + ": no write since it was made or reset; wired by lptwire (pid " + std::to_string(getpid()) +
                  ") to parallel port /dev/parport0 (ppdev)\n  " + me + ": watching");
    EXPECT_EQ(blockOf(r.out, names[3]).join('\n').toStdString(),
              names[3] + ": no write since it was made or reset; not wired\n  no program attached");
    EXPECT_EQ(r.err, "");
    ports[2]->ReleaseWire();
}

TEST_F(Class, ResetTakesAPortsNameAndMakesNoPortOfANameThatIsNotThere)
{
    ports.push_back(std::make_unique<lpt::SimPort>(names[0]));
    // Both values differ from what a reset port holds (data 0x00, status 0x7F), so the check below
    // can't pass unless the other process's reset reaches this open handle.
    ports[0]->Write(lpt::Register::Data, 0x55);
    ports[0]->Set(lpt::Register::Status, 0x10);
    const ToolRun reset = lptsim(elsewhere, {"reset", QString::fromStdString(names[0])});
    EXPECT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_EQ(ports[0]->Registers(), (lpt::RegisterValues{0x00, 0x7F, 0x00}));
    EXPECT_EQ(ports[0]->JournalEnd(), 0u);

    const ToolRun absent = lptsim(elsewhere, {"reset", QString::fromStdString(names[1])});
    // A well-formed name without a port exits with 1; a malformed one, as in the next test, with
    // 2.
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.err.toStdString(), "lptsim: no simulated port at " + lpt::SimPort::FileOf(names[1]) + ": nothing to reset\n");
    EXPECT_NE(access(lpt::SimPort::FileOf(names[1]).c_str(), F_OK), 0);
    EXPECT_NE(access(lpt::SimPort::FileOf(elsewhere).c_str(), F_OK), 0) << "LPT_PORT's port is not the one reset";
}

TEST(Lptsim, APortNameIsLatinLettersDigitsDashOrUnderscoreAndCaseSensitive)
{
    for (const char* command : {"reset", "remove"}) {
        const ToolRun r = lptsim(elsewhere, {command, QStringLiteral("анна")});
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_TRUE(r.err.startsWith("lptsim: port name 'анна' is not 1 to 64 Latin letters, digits, - or _\n"))
            << r.err.toStdString();
    }
    const ToolRun help = lptsim(elsewhere, {"--help"});
    // The line break is part of the expected text: wrapping the help differently fails this check.
    EXPECT_TRUE(help.out.contains("case-sensitive: Anna is\nnot anna")) << help.out.toStdString();
}

} // namespace
