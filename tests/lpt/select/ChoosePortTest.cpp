// Port selection from LPT_PORT over fake system calls: explicit choices, the
// probe of /dev/parportN when nothing is asked for, and refusals that never
// fall back to another port.
#include "parport/FakeSys.h"
#include "select/PortSelect.h"
#include "sim/SimPort.h"

#include <cerrno>
#include <optional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

bool SimExists(const std::string& name)
{
    // F_OK asks only whether the file exists, not whether it can be read or written.
    return access(lpt::SimPort::FileOf(name).c_str(), F_OK) == 0;
}

class ChoosePortTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time apart. Unlinking
    // first removes what an earlier run with the same id may have left, which would make SimExists
    // true from the start.
    ChoosePortTest()
    {
        sys.ppdev = &ppdev;
        sys.io = &io;
        sys.defaultSim = "choose-" + std::to_string(getpid());
        lpt::SimPort::Unlink(sys.defaultSim);
    }
    // Runs after the test body, so the simulated port's file is removed even when an assertion
    // ended the test early.
    ~ChoosePortTest() override { lpt::SimPort::Unlink(sys.defaultSim); }

    FakePpdevSys ppdev;
    FakePortIoSys io;
    lpt::PortSystem sys;
};

TEST_F(ChoosePortTest, AnExplicitPortIsUsedAsAsked)
{
    ppdev.Nodes["/dev/parport3"] = {};
    struct Case {
        const char* value;
        const char* message;
        const char* title; // the port's short name, as a window's title names it
    };
    const std::string sim = "sim:" + sys.defaultSim;
    // The address after "io:" is hexadecimal with or without 0x, so 278 means 0x278. Each range
    // covers three registers, base to base + 2. The message prints the address in upper case and
    // the title in lower case, as 0xD010 and 0xd010 show.
    const Case cases[] = {
        {"/dev/parport3", "LPT port: parallel port /dev/parport3 (ppdev)", "/dev/parport3"},
        {"io", "LPT port: direct I/O at 0x378-0x37A", "io:0x378"},
        {"io:0xd010", "LPT port: direct I/O at 0xD010-0xD012", "io:0xd010"},
        {"io:278", "LPT port: direct I/O at 0x278-0x27A", "io:0x278"},
    };
    for (const Case& c : cases) {
        // The choice owns its port and ends with the pass, so each port is closed before the next
        // value is tried.
        lpt::PortChoice choice = lpt::ChoosePort(c.value, sys);
        ASSERT_TRUE(choice.port) << c.value << ": " << choice.message.English();
        EXPECT_EQ(choice.message.English(), c.message);
        EXPECT_EQ("LPT port: " + choice.port->Describe(), c.message);
        EXPECT_EQ(lpt::TitlePortName(*choice.port), c.title);
    }
    // Checked before the test itself constructs a SimPort of that name, so that a file found here
    // could only come from ChoosePort.
    EXPECT_FALSE(SimExists(sys.defaultSim));
    // A simulated port is named as LPT_PORT names it; the default one not at all.
    lpt::SimPort named(sys.defaultSim);
    EXPECT_EQ(lpt::TitlePortName(named), sim);
    // Differs from the port above in its ShortName alone, which shows that the title is left empty
    // because of that name and not because of the file behind it.
    struct Default : lpt::SimPort {
        using SimPort::SimPort;
        std::string ShortName() const override { return "sim:default"; }
    };
    EXPECT_EQ(lpt::TitlePortName(Default(sys.defaultSim)), "");
}

TEST_F(ChoosePortTest, APortAskedForThatCannotBeUsedIsRefusedNeverReplaced)
{
    ppdev.Nodes["/dev/parport1"] = {.openErrno = EACCES};
    ppdev.Nodes["/dev/parport0"] = {}; // a usable port that must not be taken instead
    // GrantsBeforeFailure is still -1, so the first ioperm request already fails.
    io.IopermErrno = EPERM;
    struct Case {
        const char* value;
        const char* message; // the start of it
    };
    // Two kinds of refusal: a value of a known form that fails later "cannot be used" and gives
    // the reason, while one of no known form "is not a port this program knows". The forms are
    // matched by case and in full, so IO and parport0 are unknown. 0x379 is a valid number but not
    // a base address.
    const Case cases[] = {
        {"/dev/parport1", "LPT port: LPT_PORT=/dev/parport1 cannot be used: open(/dev/parport1): Permission denied — "
                          "add yourself to the group 'lp' and log in again"},
        {"/dev/parport7", "LPT port: LPT_PORT=/dev/parport7 cannot be used: open(/dev/parport7): No such file or "
                          "directory"},
        {"io", "LPT port: LPT_PORT=io cannot be used: ioperm(0x378, 3, 1): Operation not permitted — direct port I/O "
               "needs the raw-I/O capability CAP_SYS_RAWIO"},
        {"io:", "LPT port: LPT_PORT=io: cannot be used: '' is not a hexadecimal I/O address"},
        {"io:0x379", "LPT port: LPT_PORT=io:0x379 cannot be used: 0x379 is not where a printer port starts"},
        {"lpt1", "LPT port: LPT_PORT='lpt1' is not a port this program knows (use /dev/parportN, io, io:BASE, sim, "
                 "sim:NAME, gpio, gpio:CHIP or gpio:CHIP:MAPFILE)"},
        {"parport0", "LPT port: LPT_PORT='parport0' is not a port this program knows"},
        {"IO", "LPT port: LPT_PORT='IO' is not a port this program knows"},
        {"sim:bad name", "LPT port: LPT_PORT=sim:bad name cannot be used: simulated port name 'bad name'"},
        // A value a terminal would act on is named escaped, never opened or echoed as it is.
        {"/dev/parport1\x1b[2J", "LPT port: LPT_PORT='/dev/parport1\\e[2J' is not a port this program knows"},
        {"sim:x\ny", "LPT port: LPT_PORT='sim:x\\ny' is not a port this program knows"},
        {"io:0x378\r", "LPT port: LPT_PORT='io:0x378\\r' is not a port this program knows"},
    };
    for (const Case& c : cases) {
        lpt::PortChoice choice = lpt::ChoosePort(c.value, sys);
        EXPECT_FALSE(choice.port) << c.value;
        // Only the start is compared, because some rows leave out the advice or the list of forms
        // that follows.
        EXPECT_THAT(choice.message.English(), StartsWith(c.message));
    }
    // The fake is shared by all rows, so this list covers the whole table: the two well-formed
    // device paths were tried, while parport0 and the path with the escape sequence were not.
    EXPECT_THAT(ppdev.CallsStartingWith("open"), ElementsAre("open /dev/parport1", "open /dev/parport7"));
    EXPECT_EQ(ppdev.OpenDescriptors(), 0u);
    EXPECT_FALSE(SimExists(sys.defaultSim));
}

TEST_F(ChoosePortTest, UnsetTakesTheFirstParallelPortThatOpensAndClaims)
{
    // The gaps in the numbering are deliberate parts of the case: 0 and 3 do not exist, 1 fails at
    // open, 2 at the claim, and 4 is the first that passes both.
    ppdev.Nodes["/dev/parport1"] = {.openErrno = EACCES};
    ppdev.Nodes["/dev/parport2"] = {.claimErrno = EINTR}; // held by another program
    ppdev.Nodes["/dev/parport4"] = {};
    ppdev.Nodes["/dev/parport5"] = {};
    // An empty LPT_PORT counts as unset. The cast gives both elements the type const char*,
    // without which the list has no common type to loop over.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        // A new fake for each pass, so the calls of the first do not appear in the second. It is
        // declared before the choice and therefore destroyed after the port that uses it.
        FakePpdevSys fresh;
        fresh.Nodes = ppdev.Nodes;
        sys.ppdev = &fresh;
        lpt::PortChoice choice = lpt::ChoosePort(unset, sys);
        ASSERT_TRUE(choice.port) << choice.message.English();
        EXPECT_EQ(choice.message.English(),
                  "LPT port: parallel port /dev/parport4 (ppdev) (LPT_PORT is not set: the first parallel port that "
                  "could be claimed)");
        // parport2 is opened because its claim can only fail on an open descriptor. The search
        // stops at parport4, so parport5 is not touched.
        EXPECT_THAT(fresh.CallsStartingWith("open"),
                    ElementsAre("open /dev/parport1", "open /dev/parport2", "open /dev/parport4"));
        // parport2 was opened as well, so a count of one also shows that its descriptor was closed
        // after the failed claim.
        EXPECT_EQ(fresh.OpenDescriptors(), 1u); // only the port in use
    }
    EXPECT_FALSE(SimExists(sys.defaultSim));
}

TEST_F(ChoosePortTest, UnsetWithoutAParallelPortUsesTheSharedSimulatedPort)
{
    lpt::PortChoice choice = lpt::ChoosePort(nullptr, sys);
    ASSERT_TRUE(choice.port) << choice.message.English();
    EXPECT_EQ(choice.message.English(), "LPT port: " + choice.port->Describe() +
                                  " (LPT_PORT is not set and there is no parallel port device /dev/parportN)");
    EXPECT_THAT(choice.message.English(), HasSubstr("simulated port '" + sys.defaultSim + "'"));
    EXPECT_THAT(ppdev.CallsStartingWith("open"), ::testing::IsEmpty()) << "absent nodes are not opened";
    // With no nodes at all the probe runs to its end, one stat for each of the 16 candidate paths.
    EXPECT_EQ(ppdev.CallsStartingWith("stat").size(), 16u);
}

TEST_F(ChoosePortTest, UnsetWithPortsNoneOfWhichCanBeUsedIsRefusedNotSimulated)
{
    // A window that looks normal but drives no pin would mislead whoever wired
    // the port: only a machine with no parallel port gets the simulated one.
    struct Case {
        FakePpdevSys::Node node;
        const char* reason;
    };
    // One row for each way a present node can be unusable: refused at open, held at the claim, or
    // not a device at all.
    const Case cases[] = {
        {{.openErrno = EACCES}, "open(/dev/parport0): Permission denied — add yourself to the group 'lp' and log in "
                                "again"},
        {{.claimErrno = EINTR}, "ioctl(/dev/parport0, PPCLAIM): the port is in use by another program (still held "
                                "after 1 s); close that program first"},
        {{.mode = S_IFREG | 0644}, "/dev/parport0 is not a parallel port (it is a regular file)"},
    };
    for (const Case& c : cases) {
        FakePpdevSys fresh;
        fresh.Nodes["/dev/parport0"] = c.node;
        // This second node must not change the outcome: it neither turns the refusal into a
        // simulated port nor replaces the reason given for parport0.
        fresh.Nodes["/dev/parport1"] = {.openErrno = ENXIO}; // a node with no port behind it
        sys.ppdev = &fresh;
        lpt::PortChoice choice = lpt::ChoosePort(nullptr, sys);
        EXPECT_FALSE(choice.port) << c.reason;
        // The reason is the same text that opening the port by name would give, followed by how to
        // ask for the simulated port openly.
        EXPECT_EQ(choice.message.English(), std::string("LPT port: LPT_PORT is not set and no parallel port could be used: ") +
                                      c.reason + " (to use the simulated port instead, set LPT_PORT=sim)");
        EXPECT_EQ(fresh.OpenDescriptors(), 0u);
    }
    EXPECT_FALSE(SimExists(sys.defaultSim));
}

TEST_F(ChoosePortTest, UnsetWithNodesButNoPortBehindThemUsesTheSimulatedPort)
{
    // Nodes made in advance on a machine without the hardware: no port to mislead about.
    ppdev.Nodes["/dev/parport0"] = {.openErrno = ENXIO};
    // Here the open succeeds and the claim reports the missing hardware, so both stages count as
    // no port. Unlike EACCES or EINTR, ENXIO and ENODEV let the choice go on to the simulated
    // port.
    ppdev.Nodes["/dev/parport1"] = {.claimErrno = ENODEV};
    lpt::PortChoice choice = lpt::ChoosePort(nullptr, sys);
    ASSERT_TRUE(choice.port) << choice.message.English();
    EXPECT_EQ(choice.message.English(), "LPT port: " + choice.port->Describe() +
                                  " (LPT_PORT is not set and there is no parallel port device /dev/parportN)");
    // parport1 was open when its claim failed, so zero shows that it was closed again.
    EXPECT_EQ(ppdev.OpenDescriptors(), 0u);
}

// lptwire holds /dev/parport0 (as a recorded claim) and wires it to a shared port.
class WiredChoiceTest : public ChoosePortTest {
protected:
    // The base constructor has already set up the fakes and the default name. This adds a second
    // shared port under its own name, so a test can tell which of the two was joined.
    WiredChoiceTest()
    {
        wired = "wired-" + std::to_string(getpid());
        lpt::SimPort::Unlink(wired);
        // Stands in for the lookup of a running lptwire. Just one key has a holder, and other keys
        // yield nullopt, meaning free. The lambda captures this, so it reads the name when it is
        // called and is valid as long as the fixture.
        sys.findWire = [this](const std::string& key) -> std::optional<lpt::WireHolder> {
            if (key == "ppdev:/dev/parport0") return lpt::WireHolder{4242, wired, "parallel port /dev/parport0 (ppdev)"};
            return std::nullopt;
        };
    }
    // Removes the wired port's file only; the base destructor, which runs next, removes the
    // default one.
    ~WiredChoiceTest() override { lpt::SimPort::Unlink(wired); }
    std::string wired;
};

TEST_F(WiredChoiceTest, UnsetJoinsTheSharedPortThatLptwireWiresTheFirstParallelPortTo)
{
    // Without the holder this would be the "in use by another program" case, in which the search
    // would move on to parport1.
    ppdev.Nodes["/dev/parport0"] = {.claimErrno = EINTR}; // lptwire has it
    ppdev.Nodes["/dev/parport1"] = {};                    // not to be taken instead
    lpt::PortChoice choice = lpt::ChoosePort(nullptr, sys);
    ASSERT_TRUE(choice.port) << choice.message.English();
    EXPECT_EQ(choice.message.English(), "LPT port: " + choice.port->Describe() +
                                  " (LPT_PORT is not set: /dev/parport0 is held by lptwire (pid 4242), so this program "
                                  "joins the port it wires)");
    EXPECT_THAT(choice.message.English(), HasSubstr("simulated port '" + wired + "'"));
    // The holder is found before any device is opened, so neither the held port nor the free
    // parport1 is touched.
    EXPECT_THAT(ppdev.CallsStartingWith("open"), ::testing::IsEmpty());
    EXPECT_FALSE(SimExists(sys.defaultSim));
}

TEST_F(WiredChoiceTest, NamingTheRealPortLptwireHoldsIsRefusedNamingItAndHowToShare)
{
    // The node itself would open and claim without error, so the refusal can come only from the
    // holder that findWire reports.
    ppdev.Nodes["/dev/parport0"] = {};
    lpt::PortChoice choice = lpt::ChoosePort("/dev/parport0", sys);
    EXPECT_FALSE(choice.port);
    // Unlike the unset case, a port asked for by name is not exchanged for the shared one; the
    // message gives the exact LPT_PORT value that joins it.
    EXPECT_EQ(choice.message.English(), "LPT port: LPT_PORT=/dev/parport0 cannot be used: parallel port /dev/parport0 (ppdev) is "
                              "held by lptwire (pid 4242), which wires it to the simulated port '" +
                                  wired + "'; to share the port, set LPT_PORT=sim:" + wired);
    EXPECT_THAT(ppdev.CallsStartingWith("open"), ::testing::IsEmpty());
    // Another port is not held.
    ppdev.Nodes["/dev/parport1"] = {};
    // The lookup for this port finds no holder, so it opens as usual. The temporary choice closes
    // it again at the end of the statement.
    EXPECT_TRUE(lpt::ChoosePort("/dev/parport1", sys).port);
}

} // namespace
