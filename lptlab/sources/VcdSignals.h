#pragma once
// A Value Change Dump's declarations turned into the analyser's lanes: the
// $scope, $upscope and $var commands of its header, any tool's.
//  - Every $var is one-bit signals: a vector data[7:0] is data[7] ... data[0].
//  - A signal named as a port line (D0 to D7, nStrobe ... Busy, in any case; a
//    vector D[7:0] as D7 to D0) is that line, on its own lane, and the
//    connector, the motor and the decoders read it as the port's. Only the
//    first signal of a line's name is the line: a later one is another signal.
//  - Every other signal takes a lane the port-named ones leave free, in the
//    file's order, under its own name; a name that two signals share is told
//    apart by the scopes around it (tb.clk, dut.clk). In a file that names no
//    port line, its first vector of 2 to 8 bits lies on D0 upwards, lowest bit
//    on D0, so that the bus row reads it whole.
//  - The lanes are shown in the file's order; at most lpt::LineCount signals,
//    more are refused with their count.
// What a file gives is bounded as it is read: scopes nest at most MaxScopeDepth
// deep, a name shown is at most MaxShownName bytes, no more than the lanes'
// worth of signals is kept however many a header declares.
#include "PortPins.h"
#include "Text.h"
#include "capture/LaneWord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lab {

// A one-bit signal of the file on its lane.
struct VcdSignal {
    std::string name; // as the lane is labelled: the port line's name, or the file's own
    int lane = 0;     // the lane it lies on: lpt::LineAt(lane)
    bool portLine = false;
    bool operator==(const VcdSignal&) const = default;
};

class VcdSignals {
public:
    static constexpr size_t MaxScopeDepth = 64;
    static constexpr size_t MaxShownName = 32;

    // `fail` says what is wrong at the line being read, and does not return.
    using Fail = std::function<void(const lpt::Text& what)>;
    explicit VcdSignals(Fail fail) : fail_(std::move(fail)) {}

    void Scope(const std::vector<std::string>& words); // "module tb"
    void Upscope();
    void Var(const std::vector<std::string>& words); // "wire 8 # data [7:0]"
    // At $enddefinitions: the signals laid on lanes.
    void Finish();

    // The lanes each code's changes go to, lowest bit first; a code that
    // several $var share (one net in several scopes) goes to each.
    using Bindings = std::vector<std::vector<int>>;
    const std::map<std::string, Bindings, std::less<>>& Codes() const { return codes_; }
    // In the file's order, a vector's bits as it declares them (data[7] first for [7:0]).
    const std::vector<VcdSignal>& Signals() const { return signals_; }
    // The lanes of the vector the bus row reads, and its name ("data[7:0]"); 0 when none.
    LineMask BusLines() const { return busLines_; }
    const std::string& BusName() const { return busName_; }

private:
    struct Declared {
        std::vector<std::string> scope;
        std::string name, code;
        std::vector<long long> bits; // as declared, left to right
        bool vector = false;         // written with a range, or wider than one bit
    };
    [[noreturn]] void fail(const lpt::Text& what) const;

    Fail fail_;
    std::vector<std::string> scope_;
    std::vector<Declared> declared_;
    uint64_t count_ = 0; // one-bit signals declared, kept or not (saturating)
    std::map<std::string, Bindings, std::less<>> codes_;
    std::vector<VcdSignal> signals_;
    LineMask busLines_ = 0;
    std::string busName_;
};

// A name from a file as a label may show it: no control characters, at most `bytes` long.
std::string ShownSignalName(const std::string& name, size_t bytes = VcdSignals::MaxShownName);

} // namespace lab
