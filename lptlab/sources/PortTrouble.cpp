/*
 * Reduces repeated failures and successes to two events, an outage's start and its end, and words
 * the status line for each.
 */
#include "PortTrouble.h"

#include "capture/Units.h"

namespace lab {

bool PortTrouble::Failed(const lpt::Text& message, uint64_t nowNs)
{
    // Set on repeats too, as ShouldTry counts its wait from the latest failure, while sinceNs_
    // stays at the first.
    lastFailureNs_ = nowNs;
    message_ = message;
    if (down_) return false;
    down_ = true;
    sinceNs_ = nowNs;
    return true;
}

bool PortTrouble::Answered(uint64_t nowNs)
{
    if (!down_) return false;
    down_ = false;
    // Failures at 5 s and 6 s, then an answer at 7.5 s, give 2.5 s.
    lastedNs_ = nowNs > sinceNs_ ? nowNs - sinceNs_ : 0;
    return true;
}

lpt::Text PortTrouble::Outage() const
{
    return lpt::Text(QT_TRANSLATE_NOOP("lab::PortTrouble",
                                       "The port does not answer: %1 The trace is kept as it was; retrying every second."),
                     {message_});
}

lpt::Text PortTrouble::Recovered() const
{
    return lpt::Text(QT_TRANSLATE_NOOP("lab::PortTrouble", "The port answers again, after %1 s without it."),
                     {Fixed(double(lastedNs_) / 1e9, 1)});
}

} // namespace lab
