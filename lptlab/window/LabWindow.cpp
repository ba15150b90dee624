#include "LabWindow.h"

#include "Clock.h"
#include "sources/VcdFeed.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "views/ConnectorView.h"
#include "views/InputPanel.h"
#include "views/MotorView.h"
#include "views/Reading.h"
#include "views/RegisterView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace lab {

LabWindow::LabWindow(std::unique_ptr<PortFeed> feed, QWidget* parent) : QWidget(parent), feed_(std::move(feed))
{
    setWindowTitle(tr("lptlab — %1").arg(QString::fromStdString(feed_->ShortName())));
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(32, 34, 40));
    dark.setColor(QPalette::WindowText, QColor(220, 222, 228));
    setPalette(dark);
    setAutoFillBackground(true);

    connector_ = new ConnectorView;
    registers_ = new RegisterView;
    motorView_ = new MotorView;
    bar_ = new AnalyserBar;
    analyser_ = new AnalyserView(lanes_, capture_);
    analyser_->SetSampled(feed_->Sampled());
    status_ = new QLabel;
    status_->setText(feed_->Sampled()
                         ? tr("%1 — sampled: the registers are read about 1000 times a second, so the trace "
                              "misses shorter pulses and its times are good to about 1 ms")
                               .arg(Said(feed_->Description()))
                         : tr("%1 — exact: every write from the port's journal, with its time to the nanosecond")
                               .arg(Said(feed_->Description())));

    // A long message wraps rather than widening the window.
    status_->setWordWrap(true);
    status_->setContentsMargins(10, 0, 10, 0);

    // The panels above the analyser scroll inside their part of a splitter, which
    // gives way to the analyser on a low screen; where even that is more than the
    // screen holds (large scale factors), the whole bench scrolls.
    auto* panels = new QWidget;
    auto* top = new QHBoxLayout(panels);
    top->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(connector_);
    left->addWidget(registers_, 0, Qt::AlignLeft);
    top->addLayout(left);
    top->addWidget(makeSide());
    top->addStretch();
    auto* motorBox = new QVBoxLayout;
    motorBox->addWidget(motorView_);
    stepsPerRev_ = new QSpinBox;
    stepsPerRev_->setRange(4, 100000);
    stepsPerRev_->setValue(200);
    stepsPerRev_->setPrefix(tr("steps/rev "));
    stepsPerRev_->setLocale(QLocale::c());
    motorBox->addWidget(stepsPerRev_);
    top->addLayout(motorBox);
    auto* panelScroll = scrolling(panels);
    panelScroll->setMinimumHeight(PanelsLeast);

    auto* scope = new QWidget;
    auto* scopeBox = new QVBoxLayout(scope);
    scopeBox->setContentsMargins(0, 0, 0, 0);
    scopeBox->addWidget(bar_);
    scopeBox->addWidget(analyser_, 1);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(panelScroll);
    split->addWidget(scope);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    bench_ = new QWidget;
    auto* all = new QVBoxLayout(bench_);
    all->addWidget(split, 1);
    // The status line stays in sight below whatever scrolls.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 4);
    outer->addWidget(scrolling(bench_), 1);
    outer->addWidget(status_);
    // As large as the bench would like, within the screen (a scroll area's own hint
    // is a modest box, whatever it holds).
    const QSize wanted(std::max(bench_->sizeHint().width(), panels->sizeHint().width() + 3 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24),
                       panels->sizeHint().height() + scope->sizeHint().height() + 4 * status_->sizeHint().height());
    if (const QScreen* s = screen()) resize(wanted.boundedTo(s->availableSize()));

    // No larger than all the screens together: the window's own buffers grow with it.
    if (const QScreen* s = screen()) setMaximumSize(s->virtualSize());
    connectControls();
    keepKeysOnTrace();
    // Keys go to the analyser first (zoom, pan); the digit shortcuts reach the buttons from there.
    analyser_->setFocus();
    Tick();
    if (const auto* file = dynamic_cast<const VcdFeed*>(feed_.get())) showSavedCapture(*file);
    frame_ = new QTimer(this);
    frame_->setTimerType(Qt::PreciseTimer);
    connect(frame_, &QTimer::timeout, this, &LabWindow::Tick);
    frame_->start(FrameMs);
}

QScrollArea* LabWindow::scrolling(QWidget* inside)
{
    auto* area = new QScrollArea;
    area->setWidget(inside);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setBackgroundRole(QPalette::Window);
    return area;
}

QSize LabWindow::LeastUnscrolled() const { return bench_->minimumSizeHint(); }

QWidget* LabWindow::makeSide()
{
    if (const auto* file = dynamic_cast<const VcdFeed*>(feed_.get())) {
        QString text = tr("<b>Inputs</b><br>None: this is a saved capture,<br>no port is open.<br><br>"
                          "The connector and the motor<br>show the file's last levels.");
        if (!file->PortDump())
            text += tr("<br><br>Signals not named as the port's<br>lines are on the analyser only:<br>"
                       "the connector hatches the pins<br>the file does not give.");
        else if (const std::string missing = file->MissingLines(); !missing.empty())
            text += tr("<br><br><b>Not in the file</b> (hatched):<br>%1").arg(QString::fromStdString(missing));
        auto* note = new QLabel(text);
        note->setWordWrap(true);
        note->setMaximumWidth(260);
        note->setAlignment(Qt::AlignTop);
        return note;
    }
    if (!feed_->Sampled()) {
        inputs_ = new InputPanel;
        return inputs_;
    }
    // On a real port the status lines are driven from outside: the connector
    // shows them live, and its output pins take clicks for checking wiring.
    auto* note = new QLabel(tr("<b>Inputs</b><br>The status pins (10, 11, 12, 13, 15)<br>show the real port's "
                               "live inputs.<br><br><b>Outputs</b><br>Click a data or control pin<br>to flip it "
                               "and check your wiring."));
    note->setAlignment(Qt::AlignTop);
    return note;
}

void LabWindow::Tick()
{
    // One reading of the clock for the whole frame: the window's right edge and how
    // far the lanes are known must be the same time, or the newest column flickers
    // between known and not from frame to frame.
    const uint64_t now = feed_->NowNs();
    // The feed's time stands still in a saved capture: what paces the figures is this.
    const uint64_t frameNs = platform::MonotonicNs();
    if (trouble_.ShouldTry(frameNs)) {
        try {
            if (!begun_) feed_->Begin(lanes_, motor_);
            begun_ = true;
            if (inputsOwed_) applyInputs();
            feed_->Pump(lanes_, motor_);
            regs_ = feed_->Now();
            readNs_ = now;
            portAnswered();
        } catch (const lpt::PortError& e) {
            portFailed(e);
        }
    }
    // The title says what the shared port is wired to, and lptwire's lag.
    const QString wire = said(feed_->Wire());
    const QString port = QString::fromStdString(feed_->ShortName());
    const QString title = wire.isEmpty() ? tr("lptlab — %1").arg(port) : tr("lptlab — %1 — %2").arg(port, wire);
    if (windowTitle() != title) setWindowTitle(title);
    if (const QString notice = said(feed_->Notice()); notice != portNotice_) {
        // The port's own word takes the status line while it lasts.
        if (portNotice_.isEmpty()) usualStatus_ = status_->text();
        portNotice_ = notice;
        status_->setText(notice.isEmpty() ? usualStatus_ : notice);
    }
    connector_->SetRegisters(regs_);
    registers_->SetRegisters(regs_);
    MotorState m;
    m.coils = motor_.Coils();
    m.steps = motor_.Steps();
    m.stepsPerSecond = motor_.StepsPerSecond(now);
    m.stepsPerRevolution = stepsPerRev_->value();
    m.invalid = motor_.InvalidPatterns();
    m.lastInvalid = motor_.LastInvalid();
    m.known = motorKnown_;
    motorView_->SetState(m, frameNs);
    capture_.Update(lanes_, now);
    // Nothing more comes in a saved capture: a search or a window still open at its end is over.
    if (!feed_->Live() && capture_.Mode() == CaptureMode::Armed) capture_.Stop();
    bar_->ShowMode(capture_.Mode(), capture_.Triggered(), capture_.AutoRunning());
    // While the port is silent the lanes are known only up to its last answer.
    analyser_->SetNow(readNs_);
    analyser_->Refresh();
}

QString LabWindow::said(const lpt::Text& text)
{
    return Said(text);
}

void LabWindow::portFailed(const lpt::PortError& e)
{
    if (trouble_.Failed(e.Message(), platform::MonotonicNs()))
        std::fprintf(stderr, "lptlab: %s\n", said(e.Message()).toLocal8Bit().constData());
    status_->setText(said(trouble_.Outage()));
}

void LabWindow::portAnswered()
{
    if (!trouble_.Answered(platform::MonotonicNs())) return;
    const QString text = said(trouble_.Recovered());
    std::fprintf(stderr, "lptlab: %s\n", text.toLocal8Bit().constData());
    status_->setText(text);
}

QString LabWindow::Readout() const { return analyser_->ReadoutCopy(); }
QString LabWindow::StatusText() const { return status_->text(); }

void LabWindow::setInput(lpt::Line line, bool high)
{
    if (trouble_.Down()) {
        inputsOwed_ = true; // put on the port when it answers again
        return;
    }
    try {
        const uint8_t status = feed_->Now()[static_cast<int>(lpt::Register::Status)];
        feed_->Put(lpt::Register::Status, lpt::WithWireLevel(line, status, high));
    } catch (const lpt::PortError& e) {
        inputsOwed_ = true;
        portFailed(e);
    }
}

void LabWindow::applyInputs()
{
    uint8_t status = feed_->Now()[static_cast<int>(lpt::Register::Status)];
    for (int row = 0; row < InputPanel::Inputs; ++row)
        status = lpt::WithWireLevel(InputPanel::InputLine(row), status, !inputs_->Low(row));
    // A retry while the port is out only tries: the window never waits out the lock's bound again.
    if (trouble_.Down()) feed_->TryPut(lpt::Register::Status, status);
    else feed_->Put(lpt::Register::Status, status);
    inputsOwed_ = false;
}

void LabWindow::flipOutput(lpt::Line line)
{
    try {
        const lpt::RegisterValues regs = feed_->Now();
        const lpt::Register r = lpt::Info(line).reg;
        const uint8_t value = lpt::WithWireLevel(line, regs[static_cast<int>(r)], !lpt::WireLevel(line, regs));
        // While the port is out, a click only tries: it does not hold the window for the lock's bound.
        if (trouble_.Down()) feed_->TryPut(r, value);
        else feed_->Put(r, value);
    } catch (const lpt::PortError& e) {
        portFailed(e); // a click is not repeated later: the user sees it did not take
    }
}

} // namespace lab
