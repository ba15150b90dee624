#include "PushButton.h"

namespace lab {

void PushButton::Down(uint64_t nowNs)
{
    if (down_) return;
    down_ = true;
    // A tap's hold still running: this press is one poll more.
    holdUntilNs_ = (nowNs < holdUntilNs_ ? holdUntilNs_ : nowNs) + TapNs;
}

void PushButton::Up(uint64_t nowNs)
{
    if (!down_) return;
    down_ = false;
    // Held longer than a tap: the line goes up with the button.
    if (holdUntilNs_ < nowNs) holdUntilNs_ = nowNs;
}

void PushButton::Reached(uint64_t nowNs)
{
    if (holdUntilNs_ < nowNs + TapNs) holdUntilNs_ = nowNs + TapNs;
}

} // namespace lab
