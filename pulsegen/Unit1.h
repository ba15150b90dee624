#pragma once
// The pulse generator: a square wave on data bit 0 of the printer port, one level
// per tick of a periodic multimedia timer, and a running trace of it in the window.
#include "Controls.h"
#include "Form.h"
#include "LevelQueue.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

class QSocketNotifier;
class QTimer;

// Module state beside the window.
extern int HalfPeriodMs;     // the timer period: half the output period
extern unsigned TimerId;     // the timer the last Start made
extern uint8_t OutputLevel;  // the level the next tick writes; the timer thread's own while it runs
extern int TraceX;           // x of the next trace point
extern int TraceY;           // y the trace pen returns to after a wrap or a clear
extern LevelQueue TickLevels; // levels written by ticks, waiting to be drawn

// The timer callback, on the timer's thread: writes the level, hands it on, flips it.
void TimerProc(unsigned timerId, unsigned message, uintptr_t user, uintptr_t, uintptr_t);

class TForm1 : public TForm {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

public:
    // Trace steps drawn per wake-up of the window's thread; more waiting are drawn
    // on the next, so input and painting are not held up behind a long backlog.
    static constexpr size_t TicksPerDrain = 1000;

    TForm1();

    TLabel* Label1 = new TLabel(this);
    TLabel* Label2 = new TLabel(this);
    TLabel* Label3 = new TLabel(this);
    TBitBtn* BitBtn1 = new TBitBtn(this);
    TBitBtn* BitBtn2 = new TBitBtn(this);
    TEdit* Edit1 = new TEdit(this);

    void FormCreate();
    void FormPaint();
    // Runs from the base window's destructor, so it touches module state only.
    static void FormDestroy();
    void Edit1Change();
    void BitBtn1Click();
    void BitBtn2Click();

    void DrawTraceStep(uint8_t level);
    void ClearTrace();
    // Draws the steps of ticks waiting in TickLevels, oldest first, up to `max`.
    void DrawQueuedTicks(size_t max = TicksPerDrain);

    // The ticks are drawn once per screen frame, however many came since the
    // last: drawn and shown tick by tick the trace would look the same, but cost
    // a wake-up and a repaint for each.
    static int FramePeriodMs();

private:
    void ticksWaiting();
    void drawFrame();

    QSocketNotifier* tickNotifier_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    uint64_t lastFrameNs_ = 0;
};

extern TForm1* Form1;
