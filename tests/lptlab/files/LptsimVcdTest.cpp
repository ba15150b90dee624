// lptsim log --vcd: the journal as a dump a viewer reads, its times the journal's
// own, --since cutting it with the levels carried in, and clear refusals.
#include "Clock.h"
#include "PrivatePort.h"
#include "RunTool.h"
#include "VcdLog.h"
#include "VcdReader.h"
#include "vcd/VcdWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryFile>

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using lpt::Register;
using Changes = std::vector<std::pair<uint64_t, char>>;

namespace {

ToolRun lptsim(const std::string& port, const QStringList& args)
{
    // The tool finds the port by its name, so it reads the same journal that the test has just
    // written.
    return RunTool(QStringLiteral(LPTSIM_BIN), "sim:" + port, args);
}

// Copies out every entry that one read from the start visits. The tests take their expected times
// from these stamps, not from a clock of their own.
std::vector<lpt::JournalEntry> journal(const lpt::SimPort& port)
{
    std::vector<lpt::JournalEntry> entries;
    lpt::JournalCursor c = port.JournalStart();
    port.ReadJournal(c, [&](const lpt::JournalEntry& e) { entries.push_back(e); });
    return entries;
}

TEST(LptsimVcd, TheJournalWithItsOwnTimesAndTheIdleLevelsAtTheStart)
{
    PrivatePort port;
    port.Port().Write(Register::Data, 0x01);
    // Control bit 0 is inverted on the wire: writing 1 pulls nStrobe low.
    port.Port().Write(Register::Control, 0x01);
    // 0x77 clears status bit 3, so nError falls. Bit 7 is 0 as well, which on the inverted Busy
    // line reads as high, its idle level.
    port.Port().Set(Register::Status, 0x77);
    port.Port().Write(Register::Data, 0x00);
    const auto e = journal(port.Port());
    ASSERT_EQ(e.size(), 4u);

    const ToolRun r = lptsim(port.Name(), {"log", "--vcd"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const ParsedVcd v = ParseVcd(r.out.toStdString());
    EXPECT_EQ(v.timescale, "1ns");
    // The port's lines: 8 data, 5 status and 4 control.
    ASSERT_EQ(v.wires.size(), 17u);
    // Time 0 is the first entry's time; every later change is at its entry's offset.
    EXPECT_EQ(v.wires.at("D0"), (Changes{{0, '0'}, {0, '1'}, {e[3].timeNs - e[0].timeNs, '0'}}));
    EXPECT_EQ(v.wires.at("nStrobe"), (Changes{{0, '1'}, {e[1].timeNs - e[0].timeNs, '0'}}));
    EXPECT_EQ(v.wires.at("nError"), (Changes{{0, '1'}, {e[2].timeNs - e[0].timeNs, '0'}}));
    EXPECT_EQ(v.wires.at("Busy"), (Changes{{0, '1'}}));
    EXPECT_EQ(v.wires.at("D1"), (Changes{{0, '0'}}));
}

TEST(LptsimVcd, SinceKeepsTheLastSecondsWithTheLevelsReachedBefore)
{
    PrivatePort port;
    port.Port().Write(Register::Data, 0x03);
    // Puts the first write outside the one second that --since keeps and leaves the second one
    // inside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    port.Port().Write(Register::Data, 0x01);
    const ToolRun r = lptsim(port.Name(), {"log", "--vcd", "--since", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const ParsedVcd v = ParseVcd(r.out.toStdString());
    // Both writes have bit 0 set, so D0 has its carried-in level and no edge. Bit 1 goes from 1 to
    // 0, which gives D1 its one change.
    EXPECT_EQ(v.wires.at("D0"), (Changes{{0, '1'}}));
    ASSERT_EQ(v.wires.at("D1").size(), 2u);
    EXPECT_EQ(v.wires.at("D1")[0], (std::pair<uint64_t, char>{0, '1'})); // carried in from before the cut
    EXPECT_EQ(v.wires.at("D1")[1].second, '0');
    EXPECT_LT(v.wires.at("D1")[1].first, 1'000'000'000u);
}

TEST(LptsimVcd, ALappedJournalStartsFromTheLevelsThePortKnowsAndHasNoUnknownLevel)
{
    PrivatePort port;
    port.Port().Write(Register::Control, 0x0B); // all four control lines low (three of them inverted)
    port.Port().Set(Register::Status, 0x57);
    // These writes lap the journal, so the control and status entries above are gone and their
    // levels can come only from what the port itself still knows.
    for (uint32_t k = 0; k < 300'000; ++k) port.Port().Write(Register::Data, uint8_t(k & 1));
    const ToolRun r = lptsim(port.Name(), {"log", "--vcd"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A VCD writes an unknown level as an x at the start of a line. The multiline option makes ^
    // match at each line, not just at the start of the output.
    EXPECT_FALSE(r.out.contains(QRegularExpression("^x", QRegularExpression::MultilineOption)));
    const ParsedVcd v = ParseVcd(r.out.toStdString());
    EXPECT_EQ(v.wires.at("nStrobe"), (Changes{{0, '0'}}));
    EXPECT_EQ(v.wires.at("nAutoFd"), (Changes{{0, '0'}}));
    EXPECT_EQ(v.wires.at("nInit"), (Changes{{0, '0'}}));
    EXPECT_EQ(v.wires.at("nSelectIn"), (Changes{{0, '0'}}));
    EXPECT_EQ(v.wires.at("Busy"), (Changes{{0, '1'}}));   // status bit 7 = 0, inverted
    EXPECT_EQ(v.wires.at("nError"), (Changes{{0, '0'}})); // status bit 3 = 0
    EXPECT_EQ(v.wires.at("nAck"), (Changes{{0, '1'}}));   // status bit 6 = 1
    // Each write flips bit 0, so nearly every entry still held is a change of D0.
    EXPECT_GT(v.wires.at("D0").size(), 100'000u);
}

TEST(LptsimVcd, EntriesLostMidReadShowAsAGapAtTheFirstEntryAfterThemAndLaterWritesStayOut)
{
    PrivatePort port;
    for (uint8_t k = 0; k < 20; ++k) port.Port().Write(Register::Data, k);
    const auto e = journal(port.Port());
    ASSERT_EQ(e.size(), 20u);
    // The first read takes two entries; then writes after the dump began lap it so
    // that entries 2 to 9 are lost, and the next read runs on past the twentieth.
    int calls = 0;
    // Stands in for the plain journal read, so that the loss happens at a fixed point between two
    // reads and not by a race with another writer.
    const JournalRead lapAfterTwo = [&](lpt::JournalCursor& c, const auto& visit, uint64_t most) {
        if (calls++ > 0) return port.Port().ReadJournal(c, visit, most);
        const lpt::JournalBatch b = port.Port().ReadJournal(c, visit, 2);
        // With the twenty entries already there this makes JournalCapacity + 10 in all, so the
        // oldest ten, 0 to 9, are overwritten. Entries 0 and 1 have been read by then, which
        // leaves 2 to 9 lost. The first value written is 1, so nStrobe would fall at once if these
        // writes got into the dump.
        for (uint32_t k = 0; k < lpt::SimPort::JournalCapacity - 10; ++k)
            port.Port().Write(Register::Control, uint8_t(~k & 1));
        return b;
    };
    std::ostringstream out;
    WriteJournalVcd(port.Port(), std::nullopt, out, lapAfterTwo);
    const ParsedVcd v = ParseVcd(out.str());
    // Unknown from just after the last entry read to the first after the loss, where
    // the port's levels just before it are known again.
    const uint64_t gap = e[1].timeNs + 1 - e[0].timeNs, back = e[10].timeNs - e[0].timeNs;
    Changes d0{{0, '0'}, {e[1].timeNs - e[0].timeNs, '1'}, {gap, 'x'}};
    // The value written is k itself, so D0 alternates and each entry from the tenth index on is a
    // change, beginning with a 0 at the end of the gap.
    for (size_t k = 10; k < 20; ++k) d0.push_back({e[k].timeNs - e[0].timeNs, k & 1 ? '1' : '0'});
    EXPECT_EQ(v.wires.at("D0"), d0);
    // Bit 3 is set in 8 to 15, so D3 is high when entry 10 (binary 1010) ends the gap, and it
    // falls at 16 (binary 10000).
    EXPECT_EQ(v.wires.at("D3"), (Changes{{0, '0'}, {gap, 'x'}, {back, '1'}, {e[16].timeNs - e[0].timeNs, '0'}}));
    // No entry touches Busy, yet it is unknown in the gap too, because a lost entry could have
    // moved any line.
    EXPECT_EQ(v.wires.at("Busy"), (Changes{{0, '1'}, {gap, 'x'}, {back, '1'}}));
    EXPECT_EQ(v.wires.at("nStrobe"), (Changes{{0, '1'}, {gap, 'x'}, {back, '1'}})); // written only after the dump began
}

// A full journal of stepdrive at 1000 Hz, as it writes it: one data write a pass,
// 128,000 a second, the coil moving every 32 passes.
void fillLikeStepdrive(lpt::SimPort& port)
{
    const uint64_t start = platform::MonotonicNs();
    for (uint64_t k = 0; k < lpt::SimPort::JournalCapacity; ++k) {
        // Each write waits for its own time counted from the start, so a late one does not delay
        // those after it. Multiplying before dividing keeps the half nanosecond of the 7812.5 ns
        // step: write 1 is due at 7812 ns, write 2 at 15625.
        while (platform::MonotonicNs() < start + k * 1'000'000'000 / 128'000) {
        }
        // Writes 0 to 31 give 0x01, 32 to 63 give 0x02, and at 128 the pattern is back at 0x01.
        port.Write(Register::Data, uint8_t(1u << (k / 32 % 4)));
    }
}

TEST(LptsimVcd, AFullJournalOfStepdriveOpensInSigrokInAUnitItsSpanAllows)
{
    PrivatePort port;
    fillLikeStepdrive(port.Port());
    const ToolRun r = lptsim(port.Name(), {"log", "--vcd"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const ParsedVcd v = ParseVcd(r.out.toStdString());
    EXPECT_EQ(v.timescale, "100ns");
    // D0 is on for 32 writes of every 128, which makes one rise and one fall for each full round
    // of the four coils.
    EXPECT_GE(v.wires.at("D0").size(), lpt::SimPort::JournalCapacity / 32 / 4 * 2);

    QTemporaryFile file(QDir::tempPath() + "/lptsim-XXXXXX.vcd");
    ASSERT_TRUE(file.open());
    file.write(r.out.toUtf8());
    // Closing flushes the dump before sigrok-cli opens it by name. The file itself stays until the
    // object goes out of scope.
    file.close();
    QElapsedTimer took;
    took.start();
    const ToolRun show = RunTool("sigrok-cli", "sim:" + port.Name(), {"-I", "vcd", "-i", file.fileName(), "--show"});
    const double seconds = took.elapsed() / 1000.0;
    ASSERT_EQ(show.exitCode, 0) << "sigrok-cli (is it installed?): " << show.err.toStdString();
    EXPECT_TRUE(show.out.contains("- nStrobe: logic")) << show.out.toStdString();
    // One sample per 100 ns unit is 10,000,000 a second.
    EXPECT_TRUE(show.out.contains("Samplerate: 10000000")) << show.out.toStdString();
    const qsizetype at = show.out.indexOf("Logic sample count: ");
    ASSERT_GE(at, 0) << show.out.toStdString();
    // The label is 20 characters long, so the number starts at + 20 and runs to the end of the
    // line. Text that is no number gives 0, which the lower bound below then catches.
    const uint64_t samples = show.out.mid(at + 20).section('\n', 0, 0).toULongLong();
    const uint64_t spanUnits = v.wires.at("D0").back().first; // the last change, a little before the end
    EXPECT_GE(samples, spanUnits);
    EXPECT_LE(samples, lpt::VcdWriter::MaxSamples);
    std::printf("full stepdrive journal: %u entries, span %.3f s, unit 100ns, %llu samples, "
                "sigrok-cli --show %.2f s\n",
                lpt::SimPort::JournalCapacity, double(samples) / 1e7, static_cast<unsigned long long>(samples), seconds);

    // The same journal in 1ns units would need a hundred times the samples. A unit asked for by
    // name is refused, not silently made coarser, and nothing goes to the output that could be
    // taken for a dump.
    const ToolRun fine = lptsim(port.Name(), {"log", "--vcd", "--timescale", "1ns"});
    EXPECT_EQ(fine.exitCode, 1);
    EXPECT_EQ(fine.out, "");
    EXPECT_TRUE(fine.err.contains("lptsim: --timescale: a unit of 1ns would take")) << fine.err.toStdString();
    const ToolRun coarse = lptsim(port.Name(), {"log", "--vcd", "--timescale", "1us"});
    EXPECT_EQ(coarse.exitCode, 0) << coarse.err.toStdString();
    EXPECT_EQ(ParseVcd(coarse.out.toStdString()).timescale, "1us");
}

TEST(LptsimVcd, BadOptionsAreRefusedWithExit2)
{
    PrivatePort port;
    // Options that need --vcd given without it, values left out or out of range, and a misspelt
    // name. These exit with 2, while a well-formed unit that the journal's span does not allow
    // exits with 1, as in the test above.
    const QStringList bad[] = {{"log", "--vcd", "--follow"}, {"log", "--since", "3"}, {"log", "--vcd", "--since"},
                               {"log", "--vcd", "--since", "x"}, {"log", "--vcd", "--since", "-1"},
                               {"log", "--vcd", "--since", "0"}, {"log", "--vcdx"},
                               {"log", "--vcd", "--timescale"}, {"log", "--vcd", "--timescale", "2ns"},
                               {"log", "--timescale", "1ns"}};
    for (const QStringList& args : bad) {
        const ToolRun r = lptsim(port.Name(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("lptsim: ")) << args.join(' ').toStdString();
    }
}

} // namespace
