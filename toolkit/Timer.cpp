#include "Timer.h"

#include "Application.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type TickType = static_cast<QEvent::Type>(QEvent::registerEventType());

struct TickEvent : QEvent {
    explicit TickEvent(unsigned generation) : QEvent(TickType), generation(generation) {}
    unsigned generation;
};

} // namespace

TTimer::TTimer(QObject* owner, int intervalMs, bool enabled) : QObject(owner)
{
    timer_.setInterval(intervalMs);
    // Qt never re-enters a timer whose slot is still running, so the tick is handed
    // on as a posted event: a handler that pumps messages then sees its next tick.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (tickPending_) return;
        tickPending_ = true;
        QCoreApplication::postEvent(this, new TickEvent(generation_));
    });
    SetEnabled(enabled);
}

void TTimer::SetInterval(int ms)
{
    timer_.setInterval(ms);
    if (enabled_) timer_.start();
}

void TTimer::SetEnabled(bool on)
{
    enabled_ = on;
    if (on) {
        timer_.start();
        return;
    }
    timer_.stop();
    // A tick already posted belongs to the timer as it was before; it must not run
    // after the timer is enabled again.
    ++generation_;
    tickPending_ = false;
}

bool TTimer::event(QEvent* e)
{
    if (e->type() != TickType) return QObject::event(e);
    if (static_cast<TickEvent*>(e)->generation != generation_) return true;
    // The flag goes first: the input handled below may open a box or start a run
    // that pumps messages for long, and the ticks that come meanwhile must get through.
    tickPending_ = false;
    const unsigned taken = ++generation_;
    // Input that arrived while the last handler ran goes first, in order, so a
    // click that disables the timer is seen before the next tick starts work.
    QCoreApplication::processEvents();
    // A tick handled inside that input, or a disable, makes this one stale.
    if (generation_ != taken) return true;
    if (enabled_ && OnTimer) Application->Dispatch(OnTimer);
    return true;
}
