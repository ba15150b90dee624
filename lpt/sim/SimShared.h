#pragma once
// The layout of a simulated port in shared memory. Private to the port layer;
// tests include it to damage a port on purpose.
//
// Writers take the lock; readers never do. Everything a reader looks at is an
// atomic word whose changes it can recognise: a journal slot by its seal, the
// journal's start by the odd `life` of a reset under way, the registers as one word.
#include "SimPort.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace lpt {

constexpr uint64_t SimMagic = 0x4c505453494d3036ull; // "LPTSIM06": this layout

// What made a port file, at the same place in every build of the suite: a file
// made by a program built for another architecture (whose lock, and so whose
// layout, has another size) is recognised before its size is trusted.
struct SimHeader {
    std::atomic<uint64_t> magic; // stored last, once the port is set up
    char arch[16];               // the architecture its maker was built for, e.g. "x86_64"
    uint64_t layoutSize;         // sizeof(SimShared) there
};

// One journal entry and the proof that it is whole: `seal` is the entry's index + 1,
// stored after the entry itself, and 0 while the entry is being written. A writer
// killed half-way leaves a slot whose seal does not match, which readers pass over,
// and a reader that finds the seal changed after copying the entry drops its copy.
struct JournalSlot {
    std::atomic<uint64_t> seal;
    std::atomic<uint64_t> timeNs;
    std::atomic<uint64_t> change; // PackChange: the register, its value and all registers before it
};

// lptwire's word to every program on the port: whether it wires the port to a real
// one, which, and that it still does. The writers read `holder` on each write that
// changes a value (one load, no call to the kernel while no lptwire runs) and wake
// lptwire through `wake`, a futex, only while it sleeps on it.
struct SimWire {
    std::atomic<int32_t> holder;       // lptwire's pid; 0: not wired
    std::atomic<uint32_t> sleeping;    // 1 while lptwire waits on `wake`: the next change wakes it
    std::atomic<uint32_t> wake;        // bumped by each write that changes data or control while wired
    std::atomic<uint32_t> epoch;       // odd while `real` is being rewritten
    std::atomic<uint64_t> heartbeatNs; // lptwire's last pass (CLOCK_MONOTONIC): its sign of life
    std::atomic<uint64_t> lagNs;       // the latest write's lag from its journal time to the wire
    std::atomic<uint64_t> lagPeakNs;   // the largest lag in the last whole second
    char real[160];                    // the real port, as lptwire describes it
};

// One program attached to the port, for the others to name when two drive the same
// register. Claimed at open and released at close; a slot whose process is gone is
// taken again. A writer stamps `wroteNs` at most every SimPort::StampEveryNs a register.
struct ProgramSlot {
    std::atomic<int32_t> pid;          // 0: free; minus the claimer's pid while it fills the slot in
    std::atomic<uint64_t> startTicks;  // the process's start (/proc/PID/stat), so a reused pid is not taken for it
    char name[16];                     // as it was started (argv[0]'s last part), cut to 16 bytes
    std::atomic<uint64_t> wroteNs[3];  // per register, its last stamp (CLOCK_MONOTONIC); 0: never written
};

// The readers that sleep until the journal grows (liblpt's events), woken by the
// writers through `seq`, a futex, as lptwire is through its own word. While
// `listeners` is 0 a write pays one load here; a listener that died without
// leaving only costs the writers a fence and a load each.
struct SimEntryWaiters {
    std::atomic<uint32_t> listeners; // handles that may sleep on `seq`
    std::atomic<uint32_t> sleeping;  // 1 while one of them sleeps: the next entry wakes them all
    std::atomic<uint32_t> seq;       // bumped by the first entry after a sleeper came
};

struct SimShared {
    SimHeader header;
    pthread_mutex_t lock; // writers only; process-shared and robust: a crashed writer does not wedge the port
    std::atomic<uint32_t> regs;     // PackRegisters: data, status and control, read together
    std::atomic<uint64_t> count;    // entries ever journalled: an index names one entry for good
    std::atomic<uint64_t> start;    // index of the first entry since the last reset
    std::atomic<uint64_t> life;     // 2 × resets so far, odd while a reset is under way
    SimWire wire;
    SimEntryWaiters waiters;
    ProgramSlot programs[SimPort::ProgramSlots];
    JournalSlot journal[SimPort::JournalCapacity];
};

inline uint32_t PackRegisters(const RegisterValues& r) { return r[0] | uint32_t(r[1]) << 8 | uint32_t(r[2]) << 16; }
inline RegisterValues UnpackRegisters(uint32_t w) { return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16)}; }

// A slot's `change`: the entry's register and value, and the registers just before it,
// so that the levels at the oldest entry kept are always known.
inline uint64_t PackChange(Register r, uint8_t value, const RegisterValues& before)
{
    return uint64_t(r) | uint64_t(value) << 8 | uint64_t(PackRegisters(before)) << 16;
}
inline Register ChangedRegister(uint64_t change) { return static_cast<Register>(change & 0xFF); }
inline uint8_t ChangedValue(uint64_t change) { return uint8_t(change >> 8); }
inline RegisterValues RegistersBefore(uint64_t change) { return UnpackRegisters(uint32_t(change >> 16)); }

} // namespace lpt
