/*
 * Binds a fresh simulated port as the current one for the object's lifetime and filters its
 * journal by register.
 */
#include "PrivateSimPort.h"

#include "CtrlBitLPT.h"

#include <atomic>
#include <unistd.h>

PrivatePort::PrivatePort()
{
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, the counter the ports within
    // one.
    name_ = "test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    lpt::SimPort::Unlink(name_);
    auto port = std::make_unique<lpt::SimPort>(name_);
    // Taken before the move below empties `port`.
    port_ = port.get();
    lpt::UsePort(std::move(port));
}

PrivatePort::~PrivatePort()
{
    lpt::UsePort(nullptr);
    lpt::SimPort::Unlink(name_);
}

std::vector<uint8_t> PrivatePort::Writes(lpt::Register r) const
{
    std::vector<uint8_t> values;
    lpt::JournalCursor from;
    port_->ReadJournal(from, [&](const lpt::JournalEntry& e) {
        if (e.reg == r) values.push_back(e.value);
    });
    return values;
}
