#pragma once
// Decoded lanes: the data bus as one byte, D0 to D3 as the coils of a
// 4-phase stepper (1, 2, 4, 8 forward; two neighbours on hold the half step
// between them), and the printer handshake: the byte each nStrobe pulse hands
// over. Plain models over the lanes, drawn by DecodedLanes.
#include "LaneWord.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lab {

// A stretch of time over which a word keeps one value.
struct WordSegment {
    uint64_t fromNs = 0, toNs = 0;
    std::optional<LineMask> value; // nothing: a line's level is unknown
    bool busy = false;             // changes too close together to show one by one
    uint8_t faults = 0;            // the printer row's: PrinterFault bits of the byte
};

// The word over [fromNs, toNs), one segment per value; runs of segments shorter
// than `minNs` become one busy segment, so a dense stretch costs one segment
// per `minNs`, not one per change.
std::vector<WordSegment> WordSegments(const LaneModel& model, LineMask lines, uint64_t fromNs, uint64_t toNs,
                                      uint64_t minNs);

// One line's periods over [fromNs, toNs), rising edge to rising edge: a segment
// per whole period (value 1, its length from the rise before its start to its
// end), value 0 where no whole period lies (before the first rise, after the
// last), nothing where the level is not known; runs of periods shorter than
// `minNs` become one busy segment, as in WordSegments.
std::vector<WordSegment> PeriodSegments(const Lane& lane, uint64_t fromNs, uint64_t toNs, uint64_t minNs);
// The last rising edge at or before `t` (the first after it), of measured time:
// a rise put at the start of an unknown stretch is none. Nothing when there is none.
std::optional<uint64_t> LastRise(const Lane& lane, uint64_t t);
std::optional<uint64_t> NextRise(const Lane& lane, uint64_t t);

// The half-step position 0 to 7 the coils hold (1 at 0, 3 at 1, 2 at 2 ... 9 at
// 7), or -1 when they hold none: no coil, opposing coils, three or four.
int HalfStepPosition(uint8_t coils);
// The coils that hold half-step position `position` (0 to 7): HalfStepPosition's inverse.
uint8_t HalfStepPattern(int position);

// An invalid change of the coils, kept to say what it was: `coils` alone where
// they hold no position (opposing coils on at once, three or four of them),
// else a jump past a phase from `from`, the pattern held before.
struct InvalidChange {
    uint8_t from = 0, coils = 0;
    bool Jump() const { return HalfStepPosition(coils) >= 0; }
    bool operator==(const InvalidChange&) const = default;
};

enum class StepPhase { Off, OneCoil, TwoCoils, HalfStep, Invalid };
enum class StepDirection { None, Forward, Back };

struct Step {
    StepPhase phase = StepPhase::Off;
    StepDirection direction = StepDirection::None;
    bool operator==(const Step&) const = default;
};

// What the change of the coils from `previous` to `coils` is (low 4 bits
// count). From no coil or an invalid pattern there is no direction.
Step ClassifyStep(std::optional<uint8_t> previous, uint8_t coils);

struct StepperReading {
    std::optional<uint8_t> coils; // nothing: unknown at that time
    std::optional<uint8_t> before; // the coils before the change that set them, where known
    Step step;                    // the change that set the coils
    double stepsPerSecond = 0;    // from the stretch between that change and the next; 0 if either is missing
};

// The stepper on D0 to D3 at `t`.
StepperReading StepperAt(const LaneModel& model, uint64_t t);
// What was invalid in the change `r` read, when it was.
std::optional<InvalidChange> InvalidIn(const StepperReading& r);

// In English, marked for translation in the context "lab::Decoders".
const char* PhaseName(StepPhase phase);
const char* DirectionName(StepDirection direction);

// The printer handshake (Centronics, IEEE 1284's compatibility mode), on the
// levels of the wires as the lanes hold them: the host puts a byte on D0-D7,
// waits, pulls nStrobe low for a while and lets it go; the printer pulses nAck
// low when it has taken the byte and holds Busy high while it cannot take one.
// The printer clocks the byte in on nStrobe's falling (leading, active) edge:
// that edge is the byte's time, the data there is its value, and the host must
// have held the data steady for the set-up time before it.
//
// The least set-up and strobe the standard asks of a host: 0.5 us each. A
// printer may latch the data anywhere in the strobe; a host that keeps them
// shorter sends bytes a printer may read wrong.
constexpr uint64_t PrinterSetUpNs = 500;
constexpr uint64_t PrinterStrobeNs = 500;

enum PrinterFault : uint8_t {
    ShortSetUp = 1,  // the data changed less than PrinterSetUpNs before the strobe
    ShortStrobe = 2, // nStrobe low for less than PrinterStrobeNs
    WhileBusy = 4,   // Busy was high as the strobe began: the printer could not take it
};

struct PrinterByte {
    uint64_t strobeNs = 0;              // nStrobe's falling edge
    std::optional<uint64_t> strobeEndNs; // its rise; nothing while it is still low
    std::optional<uint8_t> value;       // D0-D7 at the edge; nothing: a line not known there
    std::optional<uint64_t> setUpNs;    // since the data last changed; nothing: held since the record began
    std::optional<bool> busy;           // Busy just before the edge; nothing: not known
    std::optional<uint64_t> ackNs;      // nAck's fall after the edge, before the next strobe
    uint8_t faults = 0;                 // PrinterFault bits
};

// The falling edges of nStrobe at or after `t` (at or before it), of measured
// time: one put at the start of an unknown stretch is none.
std::optional<uint64_t> NextStrobe(const LaneModel& model, uint64_t t);
std::optional<uint64_t> LastStrobe(const LaneModel& model, uint64_t t);
// The byte the strobe falling at `strobeNs` hands over, with what the lanes
// hold up to `knownTo`.
PrinterByte PrinterByteAt(const LaneModel& model, uint64_t strobeNs, uint64_t knownTo);
// How many bytes are strobed in [fromNs, toNs), counted from the edges' places
// alone: as cheap for a million strobes as for one.
size_t StrobesIn(const LaneModel& model, uint64_t fromNs, uint64_t toNs);
// The bytes strobed in [fromNs, toNs), at most `most` of them.
std::vector<PrinterByte> PrinterBytes(const LaneModel& model, uint64_t fromNs, uint64_t toNs, size_t most);
// The printer row over [fromNs, toNs): a segment per byte from its strobe to
// where the data next changes after the strobe ends, or to the next strobe,
// whichever comes first (toNs when neither does), its value the byte and its
// faults; nothing between bytes. Bytes shorter than `minNs`, each with the next
// strobe within `minNs`, become one busy segment, as in WordSegments.
std::vector<WordSegment> PrinterSegments(const LaneModel& model, uint64_t fromNs, uint64_t toNs, uint64_t minNs);

} // namespace lab
