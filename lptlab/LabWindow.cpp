/*
 * Joins one port feed to the models and views of the bench. The constructor builds the widgets,
 * connects them, begins the feed and starts a timer; from then on Tick carries data from the feed
 * into the models and on to the views. User input goes the other way: a pressed input or a clicked
 * pin changes one line in a copy of its register and puts that register back to the feed. A feed
 * that is a saved capture is recognised by its type and gets a note instead of inputs.
 */
#include "LabWindow.h"

#include "AnalyserBar.h"
#include "AnalyserView.h"
#include "Clock.h"
#include "ConnectorView.h"
#include "InputPanel.h"
#include "MotorView.h"
#include "OpenVcd.h"
#include "RegisterView.h"
#include "Units.h"
#include "VcdExport.h"
#include "VcdFeed.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <fstream>

namespace lab {

// Takes ownership of the feed, which must not be null. The parameter is empty once moved from, so
// the body uses feed_ throughout.
LabWindow::LabWindow(std::unique_ptr<PortFeed> feed, QWidget* parent) : QWidget(parent), feed_(std::move(feed))
{
    setWindowTitle(tr("lptlab — %1").arg(QString::fromStdString(feed_->Describe())));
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
                               .arg(QString::fromStdString(feed_->Describe()))
                         : tr("%1 — exact: every write from the port's journal, with its time to the nanosecond")
                               .arg(QString::fromStdString(feed_->Describe())));

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(connector_);
    left->addWidget(registers_, 0, Qt::AlignLeft);
    top->addLayout(left);
    // makeSide may create inputs_, so it has to run before connectControls, which connects the
    // panel only if it exists.
    top->addWidget(makeSide());
    top->addStretch();
    auto* motorBox = new QVBoxLayout;
    motorBox->addWidget(motorView_);
    stepsPerRev_ = new QSpinBox;
    stepsPerRev_->setRange(4, 100000);
    stepsPerRev_->setValue(200);
    stepsPerRev_->setPrefix(tr("steps/rev "));
    motorBox->addWidget(stepsPerRev_);
    top->addLayout(motorBox);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(bar_);
    // The only stretch factor in this column, so extra height goes to the analyser.
    all->addWidget(analyser_, 1);
    all->addWidget(status_);

    connectControls();
    // Keys go to the analyser first (zoom, pan); the digit shortcuts reach the buttons from there.
    analyser_->setFocus();
    // Begin is the first call that is handed the models, so it comes before the capture's first
    // update and before showSavedCapture, which reads the lanes' first and last times.
    feed_->Begin(lanes_, motor_);
    capture_.Update(lanes_, feed_->NowNs());
    if (const auto* file = dynamic_cast<const VcdFeed*>(feed_.get())) showSavedCapture(*file);
    frame_ = new QTimer(this);
    frame_->setTimerType(Qt::PreciseTimer);
    connect(frame_, &QTimer::timeout, this, &LabWindow::Tick);
    frame_->start(FrameMs);
}

// Chooses the panel by kind of feed. Only a feed that is neither a file nor sampled gets an
// InputPanel; otherwise inputs_ stays null, and so does what Inputs() returns. The file test comes
// first because the second one looks at Sampled() alone.
QWidget* LabWindow::makeSide()
{
    if (const auto* file = dynamic_cast<const VcdFeed*>(feed_.get())) {
        QString text = tr("<b>Inputs</b><br>None: this is a saved capture,<br>no port is open.<br><br>"
                          "The connector and the motor<br>show the file's last levels.");
        if (const std::string missing = file->MissingLines(); !missing.empty())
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

void LabWindow::connectControls()
{
    if (inputs_) connect(inputs_, &InputPanel::LevelChanged, this, &LabWindow::setInput);
    connect(connector_, &ConnectorView::OutputClicked, this, &LabWindow::flipOutput);
    connect(bar_, &AnalyserBar::RunClicked, this, [this] { capture_.Run(); });
    connect(bar_, &AnalyserBar::StopClicked, this, [this] { capture_.Stop(); });
    connect(bar_, &AnalyserBar::SingleClicked, this, [this] {
        // If the bar yields no trigger, the click leaves the capture as it was.
        if (const auto trigger = bar_->ChosenTrigger()) capture_.Single(*trigger, armAt());
    });
    connect(bar_, &AnalyserBar::NormalClicked, this, [this] {
        if (const auto trigger = bar_->ChosenTrigger()) capture_.Normal(*trigger, armAt());
    });
    connect(bar_, &AnalyserBar::OpenVcd, this, [this] {
        // An empty path means the dialog was cancelled.
        if (const QString path = AskVcdPath(this); !path.isEmpty()) OpenVcdWindow(path, this);
    });
    connect(bar_, &AnalyserBar::TriggerPositionChanged, this, [this](double f) { capture_.SetTriggerPosition(f); });
    connect(bar_, &AnalyserBar::ExportVcd, this, &LabWindow::exportVcd);
    connect(bar_, &AnalyserBar::ExportPng, this, &LabWindow::exportPng);
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Readout()); });
    addAction(copy);
}

// The feed is pumped first, so everything below works from this frame's data. One value of `now`
// serves the motor speed, the capture and the analyser, which keeps them on the same moment.
void LabWindow::Tick()
{
    feed_->Pump(lanes_, motor_);
    const uint64_t now = feed_->NowNs();
    const lpt::RegisterValues regs = feed_->Now();
    connector_->SetRegisters(regs);
    registers_->SetRegisters(regs);
    MotorState m;
    m.coils = motor_.Coils();
    m.steps = motor_.Steps();
    m.stepsPerSecond = motor_.StepsPerSecond(now);
    // Read anew each frame, so the spin box needs no connection of its own.
    m.stepsPerRevolution = stepsPerRev_->value();
    m.invalid = motor_.InvalidPatterns();
    motorView_->SetState(m);
    // Comes before the check below, so that a search in a saved capture gets its pass over the
    // record before it is ended. The mode label follows both and shows the outcome in the same
    // frame.
    capture_.Update(lanes_, now);
    // Nothing more comes in a saved capture: a search or a window still open at its end is over.
    if (!feed_->Live() && capture_.Mode() == CaptureMode::Armed) capture_.Stop();
    bar_->ShowMode(capture_.Mode(), capture_.Triggered());
    analyser_->SetNow(now);
    analyser_->Refresh();
}

void LabWindow::showSavedCapture(const VcdFeed& file)
{
    // A disabled widget receives no mouse clicks, so pins cannot be flipped when there is no port
    // to write to.
    connector_->setEnabled(false);
    const uint64_t span = lanes_.LastNs() - lanes_.FirstNs();
    capture_.View(lanes_.FirstNs(), lanes_.LastNs());
    // Passing the three texts to one arg call fills all the places in a single pass, so a percent
    // sign and digit inside the description are not taken for a place to fill.
    status_->setText(tr("%1 — a saved capture (timescale %2), %3 long: no port is open")
                         .arg(QString::fromStdString(feed_->Describe()),
                              QString::fromStdString(file.Trace().timescale),
                              QString::fromStdString(FormatTime(double(span)))));
}

// On a live feed a search begins at the present. In a saved capture it goes on from the last
// trigger, so repeated clicks step through the file: after one at 40 ms the next search looks past
// 40 ms. With no trigger found it begins at the window's left edge.
uint64_t LabWindow::armAt() const
{
    if (feed_->Live()) return feed_->NowNs();
    return capture_.Triggered() ? capture_.TriggerNs() : capture_.LeftNs();
}

QString LabWindow::Readout() const { return analyser_->Readout(); }

void LabWindow::setInput(lpt::Line line, bool high)
{
    // Starts from the current status value, so the other input lines keep their levels. `high` is
    // the level at the pin, which WithWireLevel turns into the register's bit; on a PC parallel
    // port the two are opposite for Busy.
    const uint8_t status = feed_->Now()[static_cast<int>(lpt::Register::Status)];
    feed_->Put(lpt::Register::Status, lpt::WithWireLevel(line, status, high));
}

void LabWindow::flipOutput(lpt::Line line)
{
    // One snapshot supplies both the level to invert and the rest of the register. The register is
    // looked up from the line, as data and control pins live in different ones.
    const lpt::RegisterValues regs = feed_->Now();
    const lpt::Register r = lpt::Info(line).reg;
    feed_->Put(r, lpt::WithWireLevel(line, regs[static_cast<int>(r)], !lpt::WireLevel(line, regs)));
}

void LabWindow::exportVcd()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export VCD"), "trace.vcd", tr("Value Change Dump (*.vcd)"));
    if (path.isEmpty()) return;
    std::ofstream out(path.toStdString());
    // Only the window on screen is written, not the whole record.
    if (out) WriteVcd(lanes_, capture_.LeftNs(), capture_.RightNs(), out);
    // Tested again after writing, so this catches a file that did not open as well as an error the
    // stream met in WriteVcd.
    if (!out) QMessageBox::warning(this, windowTitle(), tr("Could not write %1.").arg(path));
}

void LabWindow::exportPng()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export PNG"), "trace.png", tr("PNG picture (*.png)"));
    if (path.isEmpty()) return;
    // Saves the picture as last rendered. The format is named, so a file name without the .png
    // ending works too.
    if (!analyser_->Image().save(path, "PNG")) QMessageBox::warning(this, windowTitle(), tr("Could not write %1.").arg(path));
}

} // namespace lab
