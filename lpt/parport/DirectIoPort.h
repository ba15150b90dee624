#pragma once
// A real printer port reached with in/out instructions at BASE, BASE+1 and
// BASE+2 (data, status, control), for machines without the ppdev driver.
// Needs the raw-I/O capability (CAP_SYS_RAWIO, i.e. root).
#include "PortBackend.h"
#include "PortError.h"
#include "PortIoSys.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace lpt {

class DirectIoPort : public PortBackend {
public:
    static constexpr uint16_t DefaultBase = 0x378;

    // Asks for access to the three registers and touches none of them; raises
    // PortError with the reason (the capability is missing...).
    explicit DirectIoPort(uint16_t base = DefaultBase, PortIoSys& sys = RealPortIoSys());
    ~DirectIoPort() override;
    DirectIoPort(const DirectIoPort&) = delete;
    DirectIoPort& operator=(const DirectIoPort&) = delete;

    // One instruction each, safe from any thread: a thread that has no access
    // yet (the grant is per thread) asks for it on its first call.
    void Write(Register r, uint8_t value) override;
    uint8_t Read(Register r) override;
    std::string Describe() const override { return Description().English(); }
    Text Description() const override;
    std::string ShortName() const override;

    // The base in "io:BASE": hexadecimal, 0x optional (as /proc/ioports and
    // lspci print it), a multiple of 4 from 0x100 up. Raises PortError.
    static uint16_t ParseBase(const std::string& text);

private:
    bool haveAccess();

    uint16_t base_;
    PortIoSys& sys_;
    uint64_t id_; // tells this port's per-thread grant from an earlier port's
    std::atomic<bool> failureReported_ = false;
};

} // namespace lpt
