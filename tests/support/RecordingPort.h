#pragma once
// A real port's stand-in for lptwire's tests and benchmark: records every write
// with its monotonic time, and reads back the status lines a test puts on it.
#include "Clock.h"
#include "PortBackend.h"

#include <atomic>
#include <mutex>
#include <vector>

class RecordingPort : public lpt::PortBackend {
public:
    struct Written {
        lpt::Register reg;
        uint8_t value;
        uint64_t timeNs;
        bool operator==(const Written& o) const { return reg == o.reg && value == o.value; }
    };

    void Write(lpt::Register r, uint8_t value) override
    {
        const uint64_t now = platform::MonotonicNs();
        std::lock_guard<std::mutex> guard(mutex_);
        writes_.push_back({r, value, now});
    }
    uint8_t Read(lpt::Register r) override
    {
        if (r == lpt::Register::Status) return status.load();
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
            if (it->reg == r) return it->value;
        return 0;
    }
    std::string Describe() const override { return "a recording test port"; }

    std::vector<Written> Writes() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return writes_;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        writes_.clear();
    }

    std::atomic<uint8_t> status{0x7F}; // what the status lines read

private:
    mutable std::mutex mutex_;
    std::vector<Written> writes_;
};
