// The journal as its readers see it: every loss and reset reported, no entry
// half-made or out of place, even when a writer dies in the middle of one.
#include "PrivateSimPort.h"
#include "sim/SimPort.h"
#include "sim/SimShared.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using lpt::JournalBatch;
using lpt::JournalCursor;
using lpt::JournalEntry;
using lpt::Register;
using lpt::SimPort;

namespace {
constexpr uint64_t Capacity = SimPort::JournalCapacity;

// Writes n entries whose values count on from `first` (mod 256).
void writeCounting(SimPort& port, uint64_t n, uint64_t first = 0, Register r = Register::Data)
{
    for (uint64_t i = 0; i < n; ++i) port.Write(r, uint8_t(first + i));
}

struct Read {
    JournalBatch batch;
    std::vector<JournalEntry> entries;
};

Read read(const SimPort& port, JournalCursor& cursor, uint64_t most = UINT64_MAX)
{
    Read r;
    r.batch = port.ReadJournal(cursor, [&](const JournalEntry& e) { r.entries.push_back(e); }, most);
    return r;
}

// True when the values count on by one from `first` (mod 256) in time order.
::testing::AssertionResult countsOnFrom(const std::vector<JournalEntry>& entries, uint64_t first)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value != uint8_t(first + i))
            return ::testing::AssertionFailure() << "entry " << i << " is " << int(entries[i].value) << ", not "
                                                 << int(uint8_t(first + i));
        if (i && entries[i].timeNs < entries[i - 1].timeNs)
            return ::testing::AssertionFailure() << "entry " << i << " is older than the one before it";
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(Journal, AReaderLappedByTheWritersIsToldExactlyHowManyEntriesItLost)
{
    PrivatePort port;
    JournalCursor cursor = port.Port().JournalStart();
    writeCounting(port.Port(), 100);
    const Read first = read(port.Port(), cursor, 40);
    EXPECT_EQ(first.batch.visited, 40u);
    EXPECT_EQ(first.batch.lost, 0u);
    EXPECT_TRUE(countsOnFrom(first.entries, 0));

    writeCounting(port.Port(), Capacity + 10, 100); // laps the reader by 60 + 10
    const Read second = read(port.Port(), cursor);
    EXPECT_EQ(second.batch.lost, 70u);
    EXPECT_FALSE(second.batch.reset);
    EXPECT_EQ(second.batch.visited, Capacity);
    EXPECT_TRUE(countsOnFrom(second.entries, 110));
    EXPECT_EQ(read(port.Port(), cursor).batch.visited, 0u);
}

TEST(Journal, AReaderAcrossAResetIsToldAndReadsEveryEntryFromTheNewStart)
{
    PrivatePort port;
    JournalCursor cursor = port.Port().JournalStart();
    writeCounting(port.Port(), 3000);
    EXPECT_EQ(read(port.Port(), cursor, 1000).batch.visited, 1000u);
    port.Port().Reset();
    writeCounting(port.Port(), 5000, 7, Register::Control);

    const Read after = read(port.Port(), cursor);
    EXPECT_TRUE(after.batch.reset);
    EXPECT_EQ(after.batch.lost, 0u);
    ASSERT_EQ(after.entries.size(), 5000u);
    EXPECT_TRUE(countsOnFrom(after.entries, 7));
    EXPECT_EQ(after.entries.front().reg, Register::Control);
    EXPECT_FALSE(read(port.Port(), cursor).batch.reset);
}

TEST(Journal, ACallEndsAtTheEndAsItStoodWhenItBeganWhileItsVisitorKeepsWriting)
{
    PrivatePort port;
    writeCounting(port.Port(), 10000);
    JournalCursor cursor = port.Port().JournalStart();
    const JournalBatch b = port.Port().ReadJournal(cursor, [&](const JournalEntry&) {
        port.Port().Write(Register::Control, 1);
    });
    EXPECT_EQ(b.visited, 10000u);
    EXPECT_EQ(port.Port().JournalEnd(), 20000u);
}

TEST(Journal, ACallLappedPartWayStopsAndTheNextCallReportsTheLossBeforeItsEntries)
{
    PrivatePort port;
    writeCounting(port.Port(), 10000);
    JournalCursor cursor = port.Port().JournalStart();
    bool lapped = false;
    const JournalBatch first = port.Port().ReadJournal(cursor, [&](const JournalEntry&) {
        if (!std::exchange(lapped, true)) writeCounting(port.Port(), Capacity, 10000);
    });
    EXPECT_EQ(first.lost, 0u);
    ASSERT_LT(first.visited, 10000u);

    const Read second = read(port.Port(), cursor);
    EXPECT_EQ(second.batch.lost, 10000u - first.visited);
    EXPECT_EQ(second.batch.visited, Capacity);
    EXPECT_TRUE(countsOnFrom(second.entries, 10000));
}

TEST(Journal, NowReadsOnlyLaterWritesAndADefaultCursorReadsFromTheOldestKept)
{
    PrivatePort port;
    writeCounting(port.Port(), Capacity + 5);
    JournalCursor now = port.Port().JournalNow();
    writeCounting(port.Port(), 3, Capacity + 5);
    const Read later = read(port.Port(), now);
    ASSERT_EQ(later.entries.size(), 3u);
    EXPECT_TRUE(countsOnFrom(later.entries, Capacity + 5));

    JournalCursor fresh;
    const Read all = read(port.Port(), fresh);
    EXPECT_EQ(all.batch.lost, 0u);
    EXPECT_EQ(all.batch.visited, Capacity);
    EXPECT_TRUE(countsOnFrom(all.entries, 8));
}

// The registers just before the first entry each read visits are always known:
// from the oldest entry of a lapped journal, after a loss, and after a reset.
TEST(Journal, EveryReadKnowsTheRegistersJustBeforeItsFirstEntry)
{
    PrivatePort port;
    port.Port().Write(Register::Control, 0x0B);
    port.Port().Set(Register::Status, 0x57);
    writeCounting(port.Port(), 300'000); // the control and status writes fall out of the journal
    JournalCursor cursor = port.Port().JournalStart();
    const Read oldest = read(port.Port(), cursor, 10);
    ASSERT_EQ(oldest.entries.size(), 10u);
    EXPECT_EQ(oldest.batch.levels, (lpt::RegisterValues{uint8_t(300'000 - Capacity - 1), 0x57, 0x0B}));

    writeCounting(port.Port(), Capacity + 5, 7, Register::Control); // laps the reader
    const Read lapped = read(port.Port(), cursor, 1);
    EXPECT_GT(lapped.batch.lost, 0u);
    ASSERT_EQ(lapped.entries.size(), 1u);
    EXPECT_EQ(lapped.entries[0].value, uint8_t(7 + 5));
    EXPECT_EQ(lapped.batch.levels, (lpt::RegisterValues{uint8_t(300'000 - 1), 0x57, uint8_t(7 + 4)}));

    port.Port().Reset();
    JournalCursor fresh;
    const Read empty = read(port.Port(), fresh);
    EXPECT_EQ(empty.batch.visited, 0u);
    EXPECT_EQ(empty.batch.levels, (lpt::RegisterValues{SimPort::IdleData, SimPort::IdleStatus, SimPort::IdleControl}));
    port.Port().Write(Register::Data, 0x42);
    const Read after = read(port.Port(), cursor);
    EXPECT_TRUE(after.batch.reset);
    ASSERT_EQ(after.entries.size(), 1u);
    EXPECT_EQ(after.batch.levels, (lpt::RegisterValues{SimPort::IdleData, SimPort::IdleStatus, SimPort::IdleControl}));
}

// A writer killed inside a journal write, at each stage of it: readers find every
// entry whole and in order, and the killed write is all or nothing: kept (its entry
// counted and its register set by the next writer) only when its entry was whole.
namespace {
lpt::JournalWriteStage killAt;
void killHere(lpt::JournalWriteStage stage)
{
    if (stage == killAt) raise(SIGKILL);
}
} // namespace

TEST(Journal, AWriterKilledInsideAWriteLeavesNoHalfMadeOrOutOfPlaceEntry)
{
    struct Case {
        lpt::JournalWriteStage stage;
        bool kept; // the killed writer's entry and register value
    };
    for (const Case c : {Case{lpt::JournalWriteStage::Filled, false}, Case{lpt::JournalWriteStage::Sealed, true}}) {
        SCOPED_TRACE(int(c.stage));
        PrivatePort port;
        writeCounting(port.Port(), Capacity + 10); // wrapped: the next write replaces the oldest entry
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SimPort mine(port.Name());
            killAt = c.stage;
            SimPort::SetJournalWriteHook(killHere);
            mine.Write(Register::Data, 0xEE);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Readers, who take no lock, see the port as it was before the killed write.
        const uint8_t last = uint8_t(Capacity + 9);
        JournalCursor cursor = port.Port().JournalStart();
        const Read all = read(port.Port(), cursor);
        EXPECT_EQ(all.batch.lost, 0u);
        ASSERT_FALSE(all.entries.empty());
        EXPECT_TRUE(countsOnFrom(all.entries, (Capacity + 10) - all.entries.size()));
        EXPECT_EQ(port.Port().JournalEnd(), Capacity + 10);
        EXPECT_EQ(port.Port().Read(Register::Data), last);

        // The next writer finishes or drops the killed write, and the port goes on working.
        port.Port().Write(Register::Data, 0x11);
        EXPECT_EQ(port.Port().JournalEnd(), Capacity + 11 + (c.kept ? 1 : 0));
        const Read next = read(port.Port(), cursor);
        EXPECT_EQ(next.batch.lost, 0u);
        ASSERT_EQ(next.entries.size(), c.kept ? 2u : 1u);
        if (c.kept) {
            EXPECT_EQ(next.entries[0].value, 0xEE);
        }
        EXPECT_EQ(next.entries.back().value, 0x11);
        EXPECT_EQ(next.batch.levels[0], last); // just before the first entry read
        EXPECT_EQ(port.Port().Read(Register::Data), 0x11);
    }
}

namespace {
// The port's memory as another program (or a stray write) could change it.
class Mapped {
public:
    explicit Mapped(const std::string& file)
    {
        const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return;
        void* m = mmap(nullptr, sizeof(lpt::SimShared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (m != MAP_FAILED) s_ = static_cast<lpt::SimShared*>(m);
    }
    ~Mapped()
    {
        if (s_) munmap(s_, sizeof(lpt::SimShared));
    }
    lpt::SimShared* operator->() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    lpt::SimShared* s_ = nullptr;
};
} // namespace

TEST(Journal, AnEntryWhoseFieldsAreOutOfRangeIsReportedLostAndNeverHandedOn)
{
    // Five entries; the third is damaged in place, its seal left whole.
    struct Case {
        std::string what;
        std::function<void(lpt::JournalSlot&)> damage;
    };
    std::vector<Case> cases;
    for (unsigned reg = 3; reg <= 255; ++reg)
        cases.push_back({"register byte " + std::to_string(reg), [reg](lpt::JournalSlot& slot) {
                             slot.change.store((slot.change.load() & ~uint64_t(0xFF)) | reg);
                         }});
    cases.push_back({"bits beyond the registers", [](lpt::JournalSlot& slot) {
                         slot.change.store(slot.change.load() | uint64_t(1) << 63);
                     }});
    cases.push_back({"a time still to come", [](lpt::JournalSlot& slot) { slot.timeNs.store(UINT64_MAX - 5); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivatePort port;
        writeCounting(port.Port(), 5);
        {
            Mapped shared(port.Port().File());
            ASSERT_TRUE(shared);
            c.damage(shared->journal[2]);
        }
        JournalCursor cursor = port.Port().JournalStart();
        uint64_t lost = 0;
        std::vector<JournalEntry> entries;
        for (int call = 0; call < 4; ++call) {
            const Read r = read(port.Port(), cursor);
            lost += r.batch.lost;
            entries.insert(entries.end(), r.entries.begin(), r.entries.end());
        }
        EXPECT_EQ(lost, 1u);
        ASSERT_EQ(entries.size(), 4u);
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].reg, Register::Data);
            EXPECT_EQ(entries[i].value, i < 2 ? i : i + 1);
        }
        // The levels just before the entry after it are those its own slot keeps.
        JournalCursor at3{cursor.generation, 3};
        const Read after = read(port.Port(), at3);
        EXPECT_EQ(after.batch.levels[0], 2);
    }
}
