#pragma once
// A saved capture in place of a port: the lanes of a Value Change Dump, all
// there from the start. No port is opened; nothing can be put on the lines and
// nothing new comes, so the bench's time stands at the file's last time stamp.
#include "PortFeed.h"
#include "VcdFile.h"
#include "capture/LaneWord.h"

#include <memory>
#include <string>

namespace lab {

class VcdFeed : public PortFeed {
public:
    VcdFeed(VcdTrace trace, std::string path);

    void Begin(LaneModel& lanes, MotorModel& motor) override;
    uint64_t Pump(LaneModel&, MotorModel&) override { return 0; }
    lpt::RegisterValues Now() override { return regs_; }
    void Put(lpt::Register, uint8_t) override {}
    bool Sampled() const override { return false; }
    std::string Describe() const override { return path_; }
    bool Live() const override { return false; }
    uint64_t NowNs() const override { return trace_.lastNs; }
    // What the file said besides its lanes, which Begin moves into the model.
    const VcdTrace& Trace() const { return trace_; }
    // True when every signal of the file is named as a port line (lptlab's and lptsim's dumps).
    bool PortDump() const;
    // The lanes that carry the port's own lines, named so in the file.
    LineMask PortLines() const;
    // The port's lines the file names none of, comma-separated; empty when it has all.
    std::string MissingLines() const;
    // The motor turns only on the port's D0-D3, all four in the file.
    bool MotorKnown() const { return (PortLines() & CoilLines) == CoilLines; }
    // The port's lines the connector can show: in the file, their last level known.
    LineMask KnownAtEnd(const LaneModel& lanes) const;

private:
    VcdTrace trace_;
    std::string path_;
    lpt::RegisterValues regs_{};
};

// The feed of the file at `path`; throws VcdError when it cannot be read as a capture.
std::unique_ptr<VcdFeed> OpenVcdFeed(const std::string& path);

} // namespace lab
