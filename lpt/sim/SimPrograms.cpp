// The port's table of the programs on it: a slot claimed at open and released at
// close, a writer's stamps, and what the watchers make of them (who else drives a
// register). Nothing here runs on a write but the rare stamp.
#include "SimPort.h"
#include "SimShared.h"

#include "Clock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lpt {

namespace {
// The process's start in clock ticks since boot (/proc/PID/stat, field 22), and
// whether it is a zombie; 0 when it cannot be read.
uint64_t startTicks(int pid, bool* zombie = nullptr)
{
    // Read by a path relative to /proc, as every reader reads it: an emulator running
    // the program (qemu-user) answers "/proc/self" and "/proc/<own pid>" with figures
    // of its own, and a claimer's own start would then never match what others read.
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return 0;
    const int fd = openat(proc, (std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    close(proc);
    if (fd < 0) return 0;
    char buf[1024];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return 0;
    const std::string line(buf, static_cast<size_t>(n));
    // The name in parentheses may hold spaces; the fields after its last ')' do not.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    unsigned long long ticks = 0;
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
    // cutime cstime priority nice threads itrealvalue starttime
    if (std::sscanf(line.c_str() + close + 1, " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &state, &ticks) != 2)
        return 0;
    if (zombie) *zombie = state == 'Z' || state == 'X';
    return ticks;
}

// Whether the process that claimed a slot still runs: kill() finds it (EPERM is a
// process too), it is no zombie, and its start is the claimer's (a pid used again is
// another program).
bool alive(int pid, uint64_t claimedTicks)
{
    if (pid <= 0) return false;
    if (kill(pid, 0) != 0 && errno == ESRCH) return false;
    bool zombie = false;
    const uint64_t ticks = startTicks(pid, &zombie);
    if (ticks == 0) return true; // /proc hidden from this user: kill() is all there is
    return !zombie && (claimedTicks == 0 || ticks == claimedTicks);
}

// The name the program was started by (its argv[0]'s last part), which is what
// /proc/PID/comm says too, but for a program run by an emulator, whose comm is the
// emulator's.
std::string ownName() { return program_invocation_short_name; }

bool recent(uint64_t stampNs, uint64_t nowNs)
{
    return stampNs != 0 && stampNs <= nowNs + SimPort::StampEveryNs &&
           nowNs - std::min(nowNs, stampNs) < SimPort::QuietNs + SimPort::StampEveryNs;
}

// A slot as a reader copies it, without the lock: a claimer fills it in before it
// shows its pid, so a positive pid comes with its name.
struct Seen {
    int index;
    PortProgram program;
    uint64_t startTicks;
};

std::vector<Seen> occupied(const SimShared& s)
{
    std::vector<Seen> seen;
    for (uint32_t i = 0; i < SimPort::ProgramSlots; ++i) {
        const ProgramSlot& slot = s.programs[i];
        const int pid = slot.pid.load(std::memory_order_acquire);
        if (pid <= 0) continue;
        Seen one{int(i), {}, slot.startTicks.load(std::memory_order_relaxed)};
        one.program.pid = pid;
        char name[sizeof slot.name + 1] = {};
        std::memcpy(name, slot.name, sizeof slot.name);
        one.program.name = name;
        for (int r = 0; r < 3; ++r) one.program.wroteNs[r] = slot.wroteNs[r].load(std::memory_order_relaxed);
        seen.push_back(std::move(one));
    }
    return seen;
}
} // namespace

bool PortProgram::Writing(uint64_t nowNs) const
{
    return std::any_of(wroteNs.begin(), wroteNs.end(), [&](uint64_t t) { return recent(t, nowNs); });
}

void SimPort::attach()
{
    if (attach_ == Attach::Unlisted) return;
    const int me = getpid();
    const uint64_t ticks = startTicks(me);
    const std::string name = ownName();
    // Free slots first; then one whose program is gone (one still being filled in
    // is judged by its pid alone: its start is not written yet).
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < ProgramSlots; ++i) {
            ProgramSlot& slot = shared_->programs[i];
            int expected = slot.pid.load(std::memory_order_acquire);
            if (pass == 0 ? expected != 0
                          : expected == 0 || (expected > 0 ? alive(expected, slot.startTicks.load(std::memory_order_relaxed))
                                                           : alive(-expected, 0)))
                continue;
            if (!slot.pid.compare_exchange_strong(expected, -me, std::memory_order_acq_rel)) continue;
            slot.startTicks.store(ticks, std::memory_order_relaxed);
            std::memset(slot.name, 0, sizeof slot.name);
            std::memcpy(slot.name, name.data(), std::min(name.size(), sizeof slot.name));
            for (auto& t : slot.wroteNs) t.store(0, std::memory_order_relaxed);
            slot.pid.store(me, std::memory_order_release);
            slot_ = int(i);
            slotPid_ = me;
            return;
        }
    }
    Notice(Text(QT_TRANSLATE_N_NOOP("lpt", "simulated port %1 lists %n programs already, as many as it can: this one "
                                           "works as usual, unlisted, and the others do not see it write"),
                {File()}, int(ProgramSlots)));
}

void SimPort::detach()
{
    if (slot_ < 0 || !shared_) return;
    // A forked child closing its copy of the parent's handle leaves the parent's slot alone.
    int mine = slotPid_;
    if (getpid() == mine) shared_->programs[slot_].pid.compare_exchange_strong(mine, 0, std::memory_order_acq_rel);
    slot_ = -1;
}

void SimPort::stampSlot(Register r, uint64_t timeNs)
{
    if (slot_ < 0) return;
    ProgramSlot& slot = shared_->programs[slot_];
    // A slot taken from this program (it was thought gone) or a forked child's copy of
    // the handle: not this process's to stamp. Every StampEveryNs at most.
    if (slot.pid.load(std::memory_order_relaxed) != slotPid_ || getpid() != slotPid_) return;
    slot.wroteNs[static_cast<int>(r)].store(timeNs, std::memory_order_relaxed);
}

std::vector<PortProgram> SimPort::Programs()
{
    std::vector<PortProgram> live;
    for (Seen& s : occupied(*shared_)) {
        if (alive(s.program.pid, s.startTicks)) {
            live.push_back(std::move(s.program));
            continue;
        }
        int gone = s.program.pid;
        shared_->programs[s.index].pid.compare_exchange_strong(gone, 0, std::memory_order_acq_rel);
    }
    return live;
}

std::vector<PortRival> SimPort::Rivals()
{
    const uint64_t now = platform::MonotonicNs();
    std::array<bool, 3> mine{};
    bool any = false;
    for (int r = 0; r < 3; ++r) any |= mine[r] = recent(stampedNs_[r].load(std::memory_order_relaxed), now);
    if (!any) return {};
    const int me = getpid();
    std::vector<PortRival> rivals;
    for (const Seen& s : occupied(*shared_)) {
        if (s.program.pid == me) continue;
        bool clash = false;
        for (int r = 0; r < 3; ++r) clash |= mine[r] && recent(s.program.wroteNs[r], now);
        // Only a candidate costs a look at its process.
        if (!clash || !alive(s.program.pid, s.startTicks)) continue;
        const PortRival rival{s.program.pid, s.program.name};
        if (std::find(rivals.begin(), rivals.end(), rival) == rivals.end()) rivals.push_back(rival);
    }
    return rivals;
}

std::vector<PortClash> SimPort::Clashes()
{
    const uint64_t now = platform::MonotonicNs();
    std::vector<Seen> seen = occupied(*shared_);
    std::vector<PortClash> clashes;
    for (int r = 0; r < 3; ++r) {
        PortClash clash{static_cast<Register>(r), {}};
        for (const Seen& s : seen) {
            const bool again = std::any_of(clash.programs.begin(), clash.programs.end(),
                                           [&](const PortProgram& p) { return p.pid == s.program.pid; });
            if (!again && recent(s.program.wroteNs[r], now) && alive(s.program.pid, s.startTicks))
                clash.programs.push_back(s.program);
        }
        if (clash.programs.size() >= 2) clashes.push_back(std::move(clash));
    }
    return clashes;
}

Text SimPort::ClashNoticeText(const std::vector<PortClash>& clashes)
{
    Text said;
    for (const PortClash& c : clashes) {
        std::string who;
        for (const PortProgram& p : c.programs)
            who += (who.empty() ? "" : ", ") + p.name + " (pid " + std::to_string(p.pid) + ")";
        const Text one(QT_TRANSLATE_N_NOOP("lpt", "%n programs write the %1 register at once: %2"),
                       {RegisterName(c.reg), who}, int(c.programs.size()));
        said = said.Empty() ? one : Text(QT_TRANSLATE_NOOP("lpt", "%1; %2"), {said, one});
    }
    return said;
}

} // namespace lpt
