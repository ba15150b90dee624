// Whether the port's file is still the one this program mapped: removed, replaced
// or shrunk under it, said once, and joining a new one.
#include "ShrinkGuard.h"
#include "SimPort.h"
#include "SimShared.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <sys/mman.h>
#include <sys/stat.h>

namespace lpt {

PortFileState SimPort::CheckFile()
{
    // A link or anything else put at the name is not this port's file either.
    struct stat st{};
    PortFileState now = PortFileState::Replaced;
    if (lstat(File().c_str(), &st) != 0)
        now = PortFileState::Removed;
    else if (st.st_dev == fileDev_ && st.st_ino == fileIno_)
        now = MappingDamaged(guard_) ? PortFileState::Damaged : PortFileState::Same;
    // Shrunk, and nothing has reached past its end yet: onto the blank copy now,
    // before some access does, so that the program is never part on each.
    if (now == PortFileState::Same && size_t(st.st_size) < sizeof(SimShared)) {
        BlankMapping(guard_);
        if (MappingDamaged(guard_)) now = PortFileState::Damaged;
    }
    if (fileState_.exchange(now) != now && now != PortFileState::Same)
        Notice(FileNoticeText(now));
    return now;
}

Text SimPort::FileNoticeText(PortFileState state) const
{
    switch (state) {
    case PortFileState::Same: return {};
    case PortFileState::Removed:
        return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 was removed: this program is left alone on its old copy"),
                    {File()});
    case PortFileState::Replaced:
        return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 is a new file: this program is still on the old one"), {File()});
    case PortFileState::Damaged:
        return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 is damaged: it shrank under this program, which goes on "
                                             "alone on a blank copy; remove %1"),
                    {File()});
    }
    return {};
}

void SimPort::noticeFile()
{
    // From the operations, at most every 250 ms: a coarse clock costs a few nanoseconds.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const uint64_t ns = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    uint64_t due = nextFileCheckNs_.load(std::memory_order_relaxed);
    if (ns < due || !nextFileCheckNs_.compare_exchange_strong(due, ns + FileCheckEveryNs)) return;
    CheckFile();
}

void SimPort::Rejoin()
{
    SimShared* const old = shared_;
    const dev_t oldDev = fileDev_;
    const ino_t oldIno = fileIno_;
    const int oldGuard = guard_;
    try {
        open();
    } catch (const PortError&) {
        shared_ = old;
        fileDev_ = oldDev;
        fileIno_ = oldIno;
        guard_ = oldGuard;
        throw;
    }
    // Out of the old file's table of programs, into the new one's.
    SimShared* const joined = shared_;
    shared_ = old;
    detach();
    shared_ = joined;
    for (auto& note : stampedNs_) note.store(0, std::memory_order_relaxed);
    attach();
    UnguardMapping(oldGuard);
    munmap(old, sizeof(SimShared));
    Notice(Text(QT_TRANSLATE_NOOP("lpt", "joined the new simulated port %1"), {File()}));
}

} // namespace lpt
