#pragma once
// The layout of a simulated port in shared memory. Private to the port layer;
// tests include it to damage a port on purpose.
#include "SimPort.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace lpt {

// One journal entry and the proof that it is whole: `seal` is the entry's index + 1,
// stored after the entry itself, and 0 while the entry is being written. A writer
// killed half-way leaves a slot whose seal does not match, which readers pass over.
struct JournalSlot {
    std::atomic<uint64_t> seal;
    JournalEntry entry;
};

struct SimShared {
    std::atomic<uint64_t> magic;
    pthread_mutex_t lock; // process-shared and robust: a crashed writer does not wedge the port
    uint8_t regs[3];
    uint64_t count;      // entries ever journalled: an index names one entry for good
    uint64_t start;      // index of the first entry since the last reset
    uint64_t generation; // 1 + resets so far: tells a reader the journal started over
    JournalSlot journal[SimPort::JournalCapacity];
};

} // namespace lpt
