#pragma once
// A window timer. Ticks never queue: while one is waiting to be handled no other
// is added, and a handler that pumps messages may see its own timer tick again.
#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner, int intervalMs = 1000, bool enabled = true);

    std::function<void()> OnTimer;

    void SetInterval(int ms);
    int Interval() const { return timer_.interval(); }
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

protected:
    bool event(QEvent* e) override;

private:
    QTimer timer_;
    bool enabled_ = false;
    bool tickPending_ = false;
    // Moves on when a tick is taken up and when the timer is disabled; a tick that
    // finds it moved since its posting (or since it was taken up) is stale.
    unsigned generation_ = 0;
};
