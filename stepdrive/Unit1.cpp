#include "Unit1.h"

#include "Application.h"
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "RealTime.h"
#include "SysUtils.h"

TForm1* Form1 = nullptr;
uint8_t Running = 0;
bool LoopActive = false;
bool ErrorBoxOpen = false;
std::function<uint64_t()> TimeStampMs = platform::TickCountMs;
PassClock LoopClock = MonotonicPassClock();
PassWaiting LoopWaiting = PassWaiting::SleepBetweenEdges;

namespace {

// What the data register gets in each phase: one coil on at a time.
constexpr uint8_t PhasePattern[] = {
    0, // idle, between runs
    1, // phase 1: bit 0
    2, // phase 2: bit 1
    4, // phase 3: bit 2
    8, // phase 4: bit 3
};

// The status lines read as remote push-buttons, each pressed while it reads 0,
// tested in this order on every poll.
struct RemoteLine {
    int bit;
    void (TForm1::*handler)();
};
constexpr RemoteLine RemoteLines[] = {
    {3, &TForm1::Button1Click}, // Start
    {4, &TForm1::Button2Click}, // Stop
    {5, &TForm1::Button3Click}, // +50 Hz
    {6, &TForm1::Button4Click}, // -50 Hz
};

// Above every ordinary thread, which is all the loop needs; below the multimedia
// timer's thread and the kernel's interrupt threads.
constexpr int LoopPriority = 20;

constexpr int LowestFrequency = 50;
constexpr int HighestFrequency = 3000;
constexpr int FrequencyStep = 50;

} // namespace

TForm1::TForm1()
{
    SetBounds(192, 114, 431, 367);
    SetCaption(tr("  Управление  4 - фазным  шаговым  двигателем"));
    SetBorderIcons(false, false);
    SetFont({.Name = QStringLiteral("MS Sans Serif"), .Height = -11});

    Label1->SetFont({.Height = -13, .Color = clNavy, .Style = fsBold | fsItalic});
    Label1->SetBounds(72, 80, 279, 16);
    Label1->SetCaption(tr("Частота  импульсов  управления  Гц"));
    Label2->SetFont({.Height = -19, .Color = clPurple, .Style = fsBold});
    Label2->SetBounds(112, 268, 67, 24);
    Label2->SetCaption(tr("Режим"));
    Label3->SetFont({.Height = -13, .Color = clRed, .Style = fsBold});
    Label3->SetBounds(240, 272, 43, 16);
    Label3->SetCaption(tr("СТОП"));
    Label4->SetFont({.Height = -13, .Color = clMaroon, .Style = fsBold});
    Label4->SetBounds(104, 120, 213, 16);
    Label4->SetCaption(tr("Задано                 Фактически"));
    Label5->SetFont({.Height = -16, .Style = fsBold});
    Label5->SetBounds(272, 152, 11, 20);
    Label5->SetCaption(QStringLiteral("0"));

    const TFont command{.Height = -13, .Style = fsBold};
    const TFont entry{.Height = -16, .Style = fsBold};
    Button1->SetFont(command);
    Button1->SetBounds(64, 24, 97, 33);
    Button1->SetCaption(tr("Пуск"));
    Button1->OnClick = [this] { ReportFailure(&TForm1::Button1Click); };
    Edit1->SetFont(entry);
    Edit1->SetBounds(104, 152, 57, 28);
    Edit1->SetText(QStringLiteral("1000"));
    Button3->SetFont(entry);
    Button3->SetBounds(32, 192, 89, 33);
    Button3->SetCaption(tr("+  50  Гц"));
    Button3->OnClick = [this] { ReportFailure(&TForm1::Button3Click); };
    Button4->SetFont(entry);
    Button4->SetBounds(144, 192, 81, 33);
    Button4->SetCaption(tr("-  50  Гц"));
    Button4->OnClick = [this] { ReportFailure(&TForm1::Button4Click); };
    Button2->SetFont(command);
    Button2->SetBounds(216, 24, 89, 33);
    Button2->SetCaption(tr("Стоп"));
    Button2->OnClick = [this] { ReportFailure(&TForm1::Button2Click); };
    SetTabOrder({Button1, Edit1, Button3, Button4, Button2});

    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->SetEnabled(true);
}

void TForm1::Button1Click()
{
    if (LoopActive) return; // a run is in progress: no second loop inside it
    if (Application->Terminated()) return; // the program is ending: no new run
    lpt::RejoinPortFile(); // a port file replaced since the last run is joined between runs
    Label3->SetFontColor(clGreen);
    Label3->SetCaption(tr("РАБОТА"));
    Running = 1;
    Repaint(); // the new mode shows before the loop starts
    RunStepper();
}

void TForm1::Button2Click() { Running = 0; }

void TForm1::Button3Click()
{
    // In 64 bits: the field may hold any 32-bit number, and the sum must not wrap.
    const long long raised = static_cast<long long>(StrToInt(Edit1->Text())) + FrequencyStep;
    Edit1->SetText(IntToStr(raised));
    if (raised >= HighestFrequency) Edit1->SetText(IntToStr(HighestFrequency));
}

void TForm1::Button4Click()
{
    const long long lowered = static_cast<long long>(StrToInt(Edit1->Text())) - FrequencyStep;
    Edit1->SetText(IntToStr(lowered));
    if (lowered < LowestFrequency) Edit1->SetText(IntToStr(LowestFrequency));
}

void TForm1::ShowStopped()
{
    Label3->SetFontColor(clRed);
    Label3->SetCaption(tr("СТОП"));
}

void TForm1::RunStepper()
{
    int Phase = 1;
    long long passCounter = 0;
    long long StepCount = 0;
    long long LoopsPerStep = 0;
    try {
        const int f = StrToInt(Edit1->Text());
        LoopsPerStep = Round(FloatDivide(32000.0, f));
    } catch (const Exception&) {
        // A frequency the run cannot start with leaves nothing marked as running.
        Running = 0;
        ShowStopped();
        throw;
    }

    // The run steps at real-time priority where the system allows it, so a busy
    // desktop cannot starve the motor, and is ordinary again however it ends.
    platform::RealTimeScope realTime(LoopPriority);
    const uint64_t start = TimeStampMs();
    PassPacer pacer(LoopClock, LoopWaiting);
    pacer.Start();
    LoopActive = true;
    while (Running == 1) {
        PortWrite(DataPort, PhasePattern[Phase]);
        pacer.Wrote();
        ++passCounter;
        // Every pending message is handled here, between two passes; the pacer
        // says when one may be pending (see PassPacer::LookIntervalNs), so the
        // passes in between do not ask the system each time.
        if (pacer.MessagesDue()) Application->ProcessMessages();
        const bool stepEnds = passCounter >= LoopsPerStep;
        if (stepEnds) {
            passCounter = 0;
            Phase = Phase % 4 + 1;
            ++StepCount;
        }
        const uint64_t waited = pacer.EndPass(stepEnds ? 0 : uint64_t(LoopsPerStep - passCounter));
        if (realTime.Entered()) realTime.Breathe(waited, pacer.SleptNs());
    }
    LoopActive = false;
    PortWrite(DataPort, PhasePattern[0]);
    const uint64_t end = TimeStampMs();

    ShowStopped();
    // Full four-step cycles a second.
    Label5->SetCaption(IntToStr(Round(FloatDivide(StepCount * 250.0, double(end - start)))));
}

void TForm1::Timer1Timer()
{
    if (ErrorBoxOpen) return; // the poll waits until the open box is dismissed
    ReportFailure(&TForm1::PollRemoteLines);
}

void TForm1::PollRemoteLines()
{
    // A fresh read for every line: a run started by one test has ended by the next.
    for (const RemoteLine& line : RemoteLines)
        if (ByteToBits(PortRead(StatusPort) & 0xFF)[line.bit] == 0) (this->*line.handler)();
}

// Shows a failed handler's error in the toolkit's box, as the application would,
// and marks the box open meanwhile so the poll cannot stack more boxes on it.
void TForm1::ReportFailure(void (TForm1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const Exception& e) {
        const bool outer = ErrorBoxOpen;
        ErrorBoxOpen = true;
        Application->ShowException(e.Message());
        ErrorBoxOpen = outer;
    }
}
