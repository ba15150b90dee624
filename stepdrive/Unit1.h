#pragma once
// The stepper drive: a 4-phase motor on data bits 0 to 3, stepped by a loop
// inside the Start handler that handles the window's messages between its passes;
// Start, Stop, +50 Hz and -50 Hz from the buttons and from four status lines.
#include "Controls.h"
#include "Form.h"
#include "PassPacer.h"
#include "Timer.h"

#include <QCoreApplication>

#include <cstdint>
#include <functional>

// Module state beside the window.
extern uint8_t Running;     // 1 while a run is wanted: set by Start, cleared by Stop
extern bool LoopActive;     // a stepping loop is in progress; a further Start is ignored
extern bool ErrorBoxOpen;   // one of this window's error boxes is open; the poll waits
// The clocks a run is timed on: the millisecond readings of the measured
// frequency and the pace of the passes. Tests and the benchmark replace them.
extern std::function<uint64_t()> TimeStampMs;
extern PassClock LoopClock;
// How a run waits between passes; the benchmark compares the two.
extern PassWaiting LoopWaiting;

class TForm1 : public TForm {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

public:
    TForm1();

    TLabel* Label1 = new TLabel(this);
    TLabel* Label2 = new TLabel(this);
    TLabel* Label3 = new TLabel(this); // the mode
    TLabel* Label4 = new TLabel(this);
    TLabel* Label5 = new TLabel(this); // the measured frequency
    TButton* Button1 = new TButton(this);
    TEdit* Edit1 = new TEdit(this);    // the set frequency, Hz
    TButton* Button3 = new TButton(this);
    TButton* Button4 = new TButton(this);
    TButton* Button2 = new TButton(this);
    TTimer* Timer1 = new TTimer(this, 100, false);

    void Button1Click(); // Start
    void Button2Click(); // Stop
    void Button3Click(); // +50 Hz
    void Button4Click(); // -50 Hz
    void Timer1Timer();  // the status-line poll
    void RunStepper();

private:
    void ShowStopped();
    void PollRemoteLines();
    void ReportFailure(void (TForm1::*handler)());
};

extern TForm1* Form1;
