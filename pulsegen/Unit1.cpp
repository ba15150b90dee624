#include "Unit1.h"

#include "Application.h"
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "MMTimer.h"
#include "SysUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

TForm1* Form1 = nullptr;
int HalfPeriodMs = 0;
unsigned TimerId = 0;
uint8_t OutputLevel = 0;
int TraceX = 0;
int TraceY = 0;
LevelQueue TickLevels;

namespace {
constexpr int TraceHighY = 205;
constexpr int TraceLowY = 255;
constexpr int TraceLeft = 25;
constexpr int TraceRight = 750;
constexpr int SegmentsPerTick = 11;

int halfPeriodFor(int frequency) { return int(Round(FloatDivide(500, frequency))); }
} // namespace

void TimerProc(unsigned, unsigned, uintptr_t, uintptr_t, uintptr_t)
{
    const uint8_t level = OutputLevel;
    PortWrite(DataPort, level == 1 ? 1 : 0);
    TickLevels.Push(level);
    OutputLevel = level ^ 1;
}

TForm1::TForm1()
{
    SetBounds(192, 107, 696, 349);
    SetCaption(tr("                           Формирование  импульсов  с  помощью  мультимедийного  таймера  ( MMTimer )"));
    SetBorderIcons(true, true);
    SetFont({.Name = QStringLiteral("MS Sans Serif"), .Height = -11});
    OnCreate = [this] { FormCreate(); };
    OnPaint = [this] { FormPaint(); };
    OnDestroy = &TForm1::FormDestroy;

    Label1->SetFont({.Height = -19, .Color = clMaroon, .Style = fsBold});
    Label1->SetBounds(120, 96, 419, 24);
    Label1->SetCaption(tr("Частота  импульсов     (максимум  500 Гц )"));
    Label2->SetFont({.Height = -19, .Color = clWindowText, .Style = fsBold});
    Label2->SetBounds(360, 144, 25, 24);
    Label2->SetCaption(tr("Гц"));
    Label3->SetFont({.Height = -16, .Color = clMaroon, .Style = fsBold | fsItalic});
    Label3->SetBounds(24, 288, 646, 20);
    Label3->SetCaption(tr("Выход импульсов  - контакт  2  LPT - порта  ( регистр  \"data\"  -->   $378 . 0 )"));

    const TFont button{.Height = -19, .Color = clNavy, .Style = fsBold};
    BitBtn1->SetFont(button);
    BitBtn1->SetBounds(160, 24, 113, 49);
    BitBtn1->SetCaption(tr("Старт"));
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->SetFont(button);
    BitBtn2->SetBounds(368, 24, 105, 49);
    BitBtn2->SetCaption(tr("Стоп"));
    BitBtn2->OnClick = [this] { BitBtn2Click(); };

    Edit1->SetFont({.Height = -19, .Color = clBlack, .Style = fsBold});
    Edit1->SetBounds(256, 136, 57, 32);
    Edit1->SetText(QStringLiteral("100")); // loaded before the handler is bound: no change event
    Edit1->OnChange = [this] { Edit1Change(); };
    SetTabOrder({BitBtn1, BitBtn2, Edit1});
}

void TForm1::FormCreate()
{
    HalfPeriodMs = halfPeriodFor(StrToInt(Edit1->Text()));
    PortWrite(DataPort, 0);
    TickLevels.Open();
    if (!tickNotifier_) {
        tickNotifier_ = new QSocketNotifier(TickLevels.WakeFd(), QSocketNotifier::Read, this);
        QObject::connect(tickNotifier_, &QSocketNotifier::activated, this, [this] { ticksWaiting(); });
        frameTimer_ = new QTimer(this);
        frameTimer_->setSingleShot(true);
        frameTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(frameTimer_, &QTimer::timeout, this, [this] { drawFrame(); });
    }
}

int TForm1::FramePeriodMs()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() >= 10 ? screen->refreshRate() : 60.0;
    return std::max(1, int(std::lround(1000.0 / rate)));
}

// Ticks have come since the last frame: they are drawn at the next one. Until
// then the wake-up stays pending and is not watched; the ticks that follow it
// wait in the queue without waking this thread.
void TForm1::ticksWaiting()
{
    tickNotifier_->setEnabled(false);
    const uint64_t periodNs = uint64_t(FramePeriodMs()) * 1'000'000u;
    const uint64_t sinceNs = platform::MonotonicNs() - lastFrameNs_;
    frameTimer_->start(sinceNs >= periodNs ? 0 : int((periodNs - sinceNs + 999'999) / 1'000'000));
}

// While ticks keep coming, each frame times the next one: the thread wakes once
// a frame, and the timer thread makes no wake-up for it. A frame that finds no
// tick hands the waiting back to the wake-up.
void TForm1::drawFrame()
{
    lastFrameNs_ = platform::MonotonicNs();
    size_t drawn = 0;
    Application->Dispatch([&] {
        // A frame's ticks are some two hundred short segments: drawn as one run.
        TCanvas::Run run(*Canvas());
        drawn = TickLevels.DrainWhileVisiting([this](uint8_t level) { DrawTraceStep(level); }, TicksPerDrain);
    });
    if (drawn > 0) frameTimer_->start(FramePeriodMs());
    else tickNotifier_->setEnabled(true);
}

void TForm1::FormDestroy()
{
    // The timer goes before the window it draws on.
    timeKillEvent(TimerId);
    TickLevels.Discard();
}

void TForm1::Edit1Change()
{
    const int frequency = StrToInt(Edit1->Text());
    if (frequency <= 500) {
        HalfPeriodMs = halfPeriodFor(frequency);
        return;
    }
    Application->MessageBox(tr("Заданная частота не более  500 Гц.Нажмите OK"),
                            tr("   Формирование импульсов"), MB_OK | MB_ICONQUESTION);
    Edit1->SetText(QStringLiteral("500"));
}

void TForm1::BitBtn1Click()
{
    // A period under 1 ms (from a negative frequency) makes no timer: Start does nothing.
    if (HalfPeriodMs < int(TimerPeriodMin)) return;
    // Start while running restarts the wave at the current period; the old timer is
    // gone first, so TimerId always names the one Stop must cancel.
    timeKillEvent(TimerId);
    lpt::RejoinPortFile(); // a port file replaced since the last run is joined between runs
    OutputLevel = 1;
    TimerId = timeSetEvent(unsigned(HalfPeriodMs), 0, TimerProc, 0, TIME_PERIODIC);
}

void TForm1::BitBtn2Click()
{
    timeKillEvent(TimerId);
    OutputLevel = 0;
    // Ticks written before the timer stopped are drawn before the strip is cleared.
    DrawQueuedTicks(std::numeric_limits<size_t>::max());
    ClearTrace();
    PortWrite(DataPort, 0);
}

void TForm1::FormPaint()
{
    TCanvas* c = Canvas();
    TraceX = 20;
    TraceY = 260;
    c->Pen.Width = 1;
    c->Pen.Color = clGray;
    c->MoveTo(20, 260);
    c->LineTo(20, 160);
    c->MoveTo(20, 260);
    c->LineTo(720, 260);
    TraceX = TraceLeft;
    TraceY = TraceLowY;
    c->MoveTo(TraceLeft, TraceLowY);
}

void TForm1::DrawTraceStep(uint8_t level)
{
    TCanvas* c = Canvas();
    c->Pen.Color = clBlue;
    c->Pen.Width = 2;
    for (int i = 0; i < SegmentsPerTick; ++i) {
        c->LineTo(TraceX, level == 1 ? TraceHighY : TraceLowY);
        ++TraceX;
        if (TraceX > TraceRight) {
            TraceX = TraceLeft;
            c->Pen.Color = clBtnFace;
            c->Brush.Color = clBtnFace;
            c->Rectangle(22, 200, 702, 256);
            c->MoveTo(TraceLeft, TraceY);
            c->Pen.Color = clBlue;
        }
    }
}

void TForm1::ClearTrace()
{
    TCanvas* c = Canvas();
    c->Pen.Color = clBtnFace;
    c->Brush.Color = clBtnFace;
    c->Rectangle(22, 200, 702, 256);
    TraceX = TraceLeft;
    TraceY = TraceLowY;
    c->MoveTo(TraceLeft, TraceLowY);
}

void TForm1::DrawQueuedTicks(size_t max)
{
    TickLevels.Drain([this](uint8_t level) { DrawTraceStep(level); }, max);
}
