#include "PortWire.h"

#include "Clock.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace lpt {

namespace {
constexpr uint64_t PeakWindowNs = 1'000'000'000;
// How often an idle wire says it is alive, when it has no status lines to poll:
// well inside the programs' half second.
constexpr uint64_t BeatNs = 100'000'000;
}

PortWire::PortWire(SimPort& shared, PortBackend& real, WireOptions options)
    : shared_(shared), real_(real), options_(std::move(options))
{
}

void PortWire::Start(const std::string& realDescription)
{
    shared_.ClaimWire(realDescription);
    started_ = true;
    // The wire first: from here on nothing a program wrote before lptwire came is driven.
    real_.Write(Register::Data, SafeData);
    real_.Write(Register::Control, SafeControl);
    onWire_[int(Register::Data)] = SafeData;
    onWire_[int(Register::Control)] = SafeControl;
    // Then the shared port, as writes every program and lptlab see; the mirror
    // follows the journal from after them.
    shared_.Write(Register::Data, SafeData);
    shared_.Write(Register::Control, SafeControl);
    cursor_ = shared_.JournalNow();
    status_ = real_.Read(Register::Status);
    shared_.Set(Register::Status, status_);
    ++counts_.inputs;
    const uint64_t now = platform::MonotonicNs();
    nextPollNs_ = now + options_.statusPollNs;
    nextWakeNs_ = options_.pollStatus ? nextPollNs_ : now + BeatNs;
    peakSince_ = now;
    shared_.WireBeat(now, 0, 0);
}

void PortWire::apply(Register r, uint8_t value, uint64_t journalNs)
{
    if (r == Register::Status) return; // the inputs: written here from the wire, never to it
    if (onWire_[int(r)] == value) {
        ++counts_.identical;
        return;
    }
    real_.Write(r, value);
    onWire_[int(r)] = value;
    ++counts_.applied;
    const uint64_t now = platform::MonotonicNs();
    lagNs_ = now > journalNs ? now - journalNs : 0;
    if (lagNs_ > peakNs_) peakNs_ = lagNs_;
    if (options_.onLag) options_.onLag(lagNs_);
}

void PortWire::pollStatus(uint64_t nowNs)
{
    nextPollNs_ = nowNs + options_.statusPollNs;
    const uint8_t status = real_.Read(Register::Status);
    if (status == status_) return;
    status_ = status;
    shared_.Set(Register::Status, status);
    ++counts_.inputs;
}

void PortWire::Pass()
{
    constexpr uint64_t Batch = 4096;
    // Before the journal: a change written after this is waited past, never missed.
    changes_ = shared_.WireChanges();
    for (;;) {
        batch_.clear();
        const JournalBatch batch =
            shared_.ReadJournal(cursor_, [this](const JournalEntry& e) { batch_.push_back(e); }, Batch);
        if (batch.lost || batch.reset) {
            // Entries gone before the wire read them (or a reset): the levels after
            // them are known, and the wire takes them before the entries that follow.
            counts_.lost += batch.lost;
            if (batch.lost) {
                const Text lost(QT_TRANSLATE_N_NOOP("lpt", "lptwire: %n writes were overwritten in the journal before they "
                                                         "were read; the wire took the levels after them"),
                                {}, int(std::min<uint64_t>(batch.lost, INT_MAX)));
                std::fprintf(stderr, "%s\n", ForReader(lost).c_str());
            }
            const uint64_t now = platform::MonotonicNs();
            for (Register r : {Register::Data, Register::Control}) apply(r, batch.levels[int(r)], now);
        }
        for (const JournalEntry& e : batch_) apply(e.reg, e.value, e.timeNs);
        if (batch.visited < Batch && batch.lost == 0 && !batch.reset) break;
    }
    const uint64_t now = platform::MonotonicNs();
    // A pass woken by a writer in the last quarter before the next read of the
    // status lines reads them now: a wire following a busy writer then never wakes
    // for its timer (a wake-up costs more than a read), and the lines are still
    // read at least every statusPollNs.
    if (options_.pollStatus && now + options_.statusPollNs / 4 >= nextPollNs_) pollStatus(now);
    nextWakeNs_ = options_.pollStatus ? nextPollNs_ : now + BeatNs;
    if (now - peakSince_ >= PeakWindowNs) {
        lastPeakNs_ = peakNs_;
        peakNs_ = 0;
        peakSince_ = now;
    }
    shared_.WireBeat(now, lagNs_, std::max(lastPeakNs_, peakNs_));
}

void PortWire::Wait() { shared_.WaitForChange(changes_, nextWakeNs_); }

void PortWire::Stop()
{
    if (!started_) return;
    real_.Write(Register::Data, SafeData);
    real_.Write(Register::Control, SafeControl);
    onWire_[int(Register::Data)] = SafeData;
    onWire_[int(Register::Control)] = SafeControl;
    shared_.ReleaseWire();
    started_ = false;
}

} // namespace lpt
