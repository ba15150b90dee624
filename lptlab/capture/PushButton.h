#pragma once
// One push-button on a pulled-up input line, as a program that polls the line
// meets it. A press held down (mouse button or key kept down) grounds the line
// until it is let go, as a real button does. A tap, let go sooner than a poll
// period, still grounds the line for exactly TapNs, one period of a program
// polling every 100 ms (stepdrive): polls a period apart land once in any
// stretch of one period, whatever their phase, so such a program sees a tap
// exactly once, as long as its polls and our release keep their times. A tap
// during another's hold adds a period to it: two taps, two polls. The switch
// latches the line low while on.
#include <cstdint>

namespace lab {

class PushButton {
public:
    static constexpr uint64_t TapNs = 100'000'000;

    void Down(uint64_t nowNs);
    void Up(uint64_t nowNs);
    void Latch(bool on) { latched_ = on; }
    // The press reached the wire at `nowNs`, a little after Down: a program counts the
    // tap from there, so its hold runs a whole period from that moment.
    void Reached(uint64_t nowNs);

    bool Low(uint64_t nowNs) const { return down_ || latched_ || nowNs < holdUntilNs_; }
    // When the line goes high by itself unless something else happens; 0 when it will not.
    uint64_t ReleaseNs() const { return down_ ? 0 : holdUntilNs_; }

private:
    bool down_ = false;
    bool latched_ = false;
    uint64_t holdUntilNs_ = 0; // a tap's hold runs until then
};

} // namespace lab
