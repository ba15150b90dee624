#pragma once
// The port on a GPIO chip, through the kernel's GPIO character device (the v2
// interface of <linux/gpio.h>, Linux 5.10 and later): the 17 lines a map names
// are requested once for the whole run, data and control as outputs, status as
// inputs with the pull-up a parallel port's floating status lines have. A
// register write is one set-values call, so all its lines change together; a
// status read is one get-values call. Each line carries the level the
// connector's pin would: the port's inversions (nStrobe, nAutoFd, nSelectIn,
// Busy) are kept, so a wiring drawn for the parallel port carries over.
#include "GpioChip.h"
#include "GpioMap.h"
#include "GpioSys.h"
#include "PortBackend.h"
#include "PortError.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lpt {

// The chip has not every line of the map: the choice of the first chip that
// has them goes on to the next chip.
class GpioLinesMissing : public PortError {
public:
    using PortError::PortError;
};

// The chip is the board's GPIO controller, but the board's header does not
// carry the map's lines (a 26-pin Raspberry Pi): no other chip will, so this
// reason is the refusal.
class GpioHeaderLacksLines : public GpioLinesMissing {
public:
    using GpioLinesMissing::GpioLinesMissing;
};

class GpioPort : public PortBackend {
public:
    // Opens the chip at `path`, finds the map's lines on it and requests them;
    // raises PortError naming the chip and what to do (no such chip, the group
    // to join, the program holding a line, a line the chip lacks, a kernel
    // without the v2 interface).
    // With `statusEdges` the status lines also report their edges (for lptwire:
    // WaitStatusEdges); otherwise they are only read.
    GpioPort(const std::string& path, const GpioMap& map, GpioSys& sys = RealGpioSys(), bool statusEdges = false);
    // Releases the lines as the last writes left them.
    ~GpioPort() override;
    GpioPort(const GpioPort&) = delete;
    GpioPort& operator=(const GpioPort&) = delete;

    // Each is one ioctl on the line request, which the kernel serialises, so
    // the timer thread and the window's thread may call these at once.
    void Write(Register r, uint8_t value) override;
    uint8_t Read(Register r) override;
    std::string Describe() const override { return Description().English(); }
    Text Description() const override;
    std::string ShortName() const override { return "gpio"; }

    // What carries a signal, for a bench that labels its pins: the line's name
    // on the chip ("GPIO4", or "line 5" when it has none) and its pin on the
    // Pi's header (0 when the map does not say).
    struct Wire {
        std::string line;
        int headerPin = 0;
    };
    Wire WireOf(Line line) const;
    // The chip's node, /dev/gpiochipN.
    const std::string& Path() const { return path_; }
    // The output lines of Data or Control as the kernel reads them back, as that
    // register's value (bits with no line as last written): what the lines carry,
    // where Read gives what was last written. lptwire says it after putting the
    // safe state on them. nullopt, the failure said on standard error, when the
    // read fails.
    std::optional<uint8_t> ReadBack(Register r);

    // With statusEdges: waits for the status lines' next edges and hands each on
    // as the status register just after it, with the kernel's time of the edge
    // (CLOCK_MONOTONIC, the journal's clock). False when the read fails (said on
    // standard error).
    bool WaitStatusEdges(const std::function<void(uint8_t status, uint64_t timeNs)>& edge);

    // With statusEdges: the edges the kernel holds now, without waiting, each as its
    // line, its direction, the kernel's time (CLOCK_MONOTONIC) and its number in the
    // request (a gap: the kernel's buffer overflowed and dropped some). False when the
    // read fails (said on standard error).
    struct StatusEdge {
        Line line;
        bool rising;
        uint64_t timeNs;
        uint32_t seqno;
    };
    bool TakeStatusEdges(std::vector<StatusEdge>& edges);
    // The line request, which polls readable while edges wait.
    int EdgeFd() const { return requestFd_; }

private:
    void reportFailure(const char* request);

    std::string path_;
    std::string label_;
    Text how_; // how the lines were found, for Describe
    GpioMap map_;
    std::array<std::string, LineCount> lineNames_;
    GpioSys& sys_;
    int requestFd_ = -1;
    std::array<unsigned, LineCount> offsets_{};
    std::atomic<uint8_t> status_ = 0x7F; // as last read or reported by an edge
    std::atomic<uint8_t> data_ = 0, control_ = 0; // as last written: the outputs read back
    std::atomic<bool> failureReported_ = false;
};

// CHIP as LPT_PORT gives it: /dev/gpiochipN, gpiochipN or the chip's label.
// Returns the chip's node; PortError when no chip answers to it.
std::string FindGpioChip(const std::string& chip, GpioSys& sys = RealGpioSys());

// The port on the first chip, in the order of /dev/gpiochipN, that has every
// line of the map; PortError when none has, or the first that has refuses.
std::unique_ptr<GpioPort> OpenFirstGpioChip(const GpioMap& map, GpioSys& sys = RealGpioSys(), bool statusEdges = false);

} // namespace lpt
