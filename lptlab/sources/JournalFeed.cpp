#include "JournalFeed.h"

#include "Clock.h"

#include "capture/Units.h"

namespace lab {

JournalFeed::JournalFeed(std::unique_ptr<lpt::SimPort> port) : port_(std::move(port)) {}

void JournalFeed::Begin(LaneModel& lanes, MotorModel& motor)
{
    // The cursor first: a write between the two calls is then read again as an
    // entry that changes nothing, instead of being missed.
    cursor_ = port_->JournalNow();
    lanes.Start(platform::MonotonicNs(), Now());
    motor.Reset();
    motor.Feed(lanes.LastNs(), lanes.Registers()[0]);
}

void JournalFeed::checkFile(LaneModel& lanes)
{
    const uint64_t now = platform::MonotonicNs();
    if (now < nextFileCheckNs_) return;
    nextFileCheckNs_ = now + 250'000'000;
    checkWire();
    clash_ = lpt::SimPort::ClashNoticeText(port_->Clashes());
    lpt::PortFileState state = port_->CheckFile();
    notice_ = port_->FileNoticeText(state);
    noticed_ = !notice_.Empty();
    if (state != lpt::PortFileState::Replaced) return;
    try {
        port_->Rejoin();
    } catch (const lpt::PortError& e) {
        notice_ = lpt::Text(QT_TRANSLATE_NOOP("lab::JournalFeed", "%1: %2"), {notice_, e.Message()});
        return;
    }
    noticed_ = false;
    notice_ = {};
    cursor_ = port_->JournalNow();
    lanes.Lost(1);
    lanes.Known(platform::MonotonicNs(), Now());
}

void JournalFeed::checkWire()
{
    const lpt::WireStatus w = port_->Wire();
    wire_ = {};
    wireNotice_ = {};
    if (w.state == lpt::WireStatus::Wired)
        wire_ = lpt::Text(QT_TRANSLATE_NOOP("lab::JournalFeed", "wired by lptwire (pid %1) to %2 — lag %3 µs, peak %4 µs"),
                          {std::to_string(w.pid), w.real, Fixed(double(w.lagNs) / 1000.0, 0),
                           Fixed(double(w.lagPeakNs) / 1000.0, 0)});
    else if (w.state == lpt::WireStatus::Lost)
        wireNotice_ = port_->WireNoticeText(w);
}

lpt::Text JournalFeed::Notice() const
{
    if (noticed_) return notice_;
    if (wireNotice_.Empty() || clash_.Empty()) return wireNotice_.Empty() ? clash_ : wireNotice_;
    return lpt::Text(QT_TRANSLATE_NOOP("lab::JournalFeed", "%1; %2"), {wireNotice_, clash_});
}

uint64_t JournalFeed::Pump(LaneModel& lanes, MotorModel& motor)
{
    checkFile(lanes);
    // Lost entries lie before the first one a call visits, so each call's
    // entries are held back until its loss is in the lanes.
    constexpr uint64_t Chunk = 65536;
    uint64_t added = 0;
    for (;;) {
        batch_.clear();
        const lpt::JournalBatch b = port_->ReadJournal(
            cursor_, [&](const lpt::JournalEntry& e) { batch_.push_back(e); }, Chunk);
        if (b.lost || b.reset) {
            lanes.Lost(std::max<uint64_t>(b.lost, 1));
            resync_ = true;
        }
        // The port knows the registers just before the first entry after a gap:
        // the lanes are unknown only over the gap itself.
        if (resync_ && !batch_.empty()) {
            lanes.Known(batch_.front().timeNs, b.levels);
            resync_ = false;
        }
        for (const auto& e : batch_) AddEntry(e, lanes, motor);
        added += b.visited;
        // A short call reached the end as it stood; a busy writer would keep a longer loop going.
        if (b.visited < Chunk && b.lost == 0) return added;
    }
}

// A port that does not answer raises: the window says so and keeps what it showed.
lpt::RegisterValues JournalFeed::Now() { return port_->Registers(); }

void JournalFeed::Put(lpt::Register r, uint8_t value) { port_->Set(r, value); }

void JournalFeed::TryPut(lpt::Register r, uint8_t value) { port_->TrySet(r, value); }

} // namespace lab
