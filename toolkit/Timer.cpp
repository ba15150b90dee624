#include "Timer.h"

#include "Application.h"

#include <QCoreApplication>
#include <QEvent>

static const QEvent::Type TickEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

TTimer::TTimer(QObject* owner, int intervalMs, bool enabled) : QObject(owner)
{
    timer_.setInterval(intervalMs);
    // Qt never re-enters a timer whose slot is still running, so the tick is handed
    // on as a posted event: a handler that pumps messages then sees its next tick.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (tickPending_) return;
        tickPending_ = true;
        QCoreApplication::postEvent(this, new QEvent(TickEvent));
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
    if (on) timer_.start();
    else timer_.stop();
}

bool TTimer::event(QEvent* e)
{
    if (e->type() != TickEvent) return QObject::event(e);
    // Input that arrived while the last handler ran goes first, in order, so a
    // click that disables the timer is seen before the next tick starts work.
    QCoreApplication::processEvents();
    tickPending_ = false;
    if (enabled_ && OnTimer) Application->Dispatch(OnTimer);
    return true;
}
