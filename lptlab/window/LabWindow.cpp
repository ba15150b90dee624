#include "LabWindow.h"

#include "Clock.h"
#include "OpenVcd.h"
#include "capture/Units.h"
#include "files/AtomicSave.h"
#include "files/VcdExport.h"
#include "sources/VcdFeed.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "views/ConnectorView.h"
#include "views/InputPanel.h"
#include "views/MotorView.h"
#include "views/RegisterView.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lab {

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

void LabWindow::keepKeysOnTrace()
{
    // The trace keeps the keyboard whatever control was used last: a click on a
    // button, a list, a slider or an empty part of a panel leaves the focus where
    // it was, and a field typed into gives it back to the trace when done.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
            qobject_cast<QAbstractScrollArea*>(w))
            w->setFocusPolicy(Qt::NoFocus);
        if (auto* field = qobject_cast<QLineEdit*>(w)) connect(field, &QLineEdit::editingFinished, this, [this] { analyser_->setFocus(); });
        if (auto* field = qobject_cast<QAbstractSpinBox*>(w))
            connect(field, &QAbstractSpinBox::editingFinished, this, [this] { analyser_->setFocus(); });
    }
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
        const auto trigger = bar_->ChosenTrigger();
        if (!trigger) return;
        // A file has nothing more to wait for: the next trigger in it is found at once.
        if (!feed_->Live()) nextTriggerInFile(*trigger);
        else capture_.Single(*trigger, armAt());
    });
    connect(bar_, &AnalyserBar::NormalClicked, this, [this] {
        if (const auto trigger = bar_->ChosenTrigger()) capture_.Normal(*trigger, armAt());
    });
    connect(bar_, &AnalyserBar::OpenVcd, this, [this] {
        if (const QString path = AskVcdPath(this); !path.isEmpty()) OpenVcdWindow(path, this);
    });
    connect(bar_, &AnalyserBar::TriggerPositionChanged, this, [this](double f) { capture_.SetTriggerPosition(f); });
    connect(bar_, &AnalyserBar::ExportVcd, this, [this](ExportScope scope) {
        exportScope_ = scope;
        AskAndExportVcd();
    });
    connect(bar_, &AnalyserBar::FitClicked, analyser_, &AnalyserView::Fit);
    connect(bar_, &AnalyserBar::HoldOffChanged, this, [this](uint64_t ns) { capture_.SetHoldOff(ns); });
    connect(bar_, &AnalyserBar::AutoChanged, this, [this](bool on) { capture_.SetAuto(on); });
    connect(bar_, &AnalyserBar::FindChanged, this, [this] { analyser_->SetSearch(bar_->FindPattern()); });
    connect(bar_, &AnalyserBar::FindNext, this, [this] { analyser_->Find(true, false); });
    connect(bar_, &AnalyserBar::ExportPng, this, &LabWindow::AskAndExportPng);
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Readout()); });
    addAction(copy);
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
    const QString wire = QString::fromStdString(feed_->Wire());
    const QString title = wire.isEmpty() ? tr("lptlab — %1").arg(QString::fromStdString(feed_->Describe()))
                                         : tr("lptlab — %1 — %2").arg(QString::fromStdString(feed_->Describe()), wire);
    if (windowTitle() != title) setWindowTitle(title);
    if (const QString notice = QString::fromStdString(feed_->Notice()); notice != portNotice_) {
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
    motorView_->SetState(m, frameNs);
    capture_.Update(lanes_, now);
    // Nothing more comes in a saved capture: a search or a window still open at its end is over.
    if (!feed_->Live() && capture_.Mode() == CaptureMode::Armed) capture_.Stop();
    bar_->ShowMode(capture_.Mode(), capture_.Triggered(), capture_.AutoRunning());
    // While the port is silent the lanes are known only up to its last answer.
    analyser_->SetNow(readNs_);
    analyser_->Refresh();
}

void LabWindow::portFailed(const lpt::PortError& e)
{
    if (trouble_.Failed(e.what(), platform::MonotonicNs())) std::fprintf(stderr, "lptlab: %s\n", e.what());
    status_->setText(QString::fromStdString(trouble_.Outage()));
}

void LabWindow::portAnswered()
{
    if (!trouble_.Answered(platform::MonotonicNs())) return;
    std::fprintf(stderr, "lptlab: %s\n", trouble_.Recovered().c_str());
    status_->setText(QString::fromStdString(trouble_.Recovered()));
}

void LabWindow::showSavedCapture(const VcdFeed& file)
{
    connector_->setEnabled(false);
    bar_->SetSavedCapture();
    const uint64_t span = lanes_.LastNs() - lanes_.FirstNs();
    capture_.View(lanes_.FirstNs(), lanes_.LastNs()); // opens fitted: the whole file in view, as Fit shows it
    std::ifstream header(feed_->Describe(), std::ios::binary);
    fileBase_ = MonotonicBase(header);
    header.clear();
    header.seekg(0);
    analyser_->SetMarkers(ReadMarkers(header)); // kept in the file by an earlier export
    restoreSession();
    status_->setText(tr("%1 — a saved capture (timescale %2), %3 long: no port is open")
                         .arg(QString::fromStdString(feed_->Describe()),
                              QString::fromStdString(file.Trace().timescale),
                              QString::fromStdString(FormatTime(double(span)))));
}

void LabWindow::nextTriggerInFile(const Trigger& trigger)
{
    const TimeSpan known = capture_.Known(lanes_, readNs_);
    const uint64_t t = FindTrigger(lanes_, trigger, armAt());
    if (t == 0 || t > known.toNs) {
        status_->setText(tr("No further trigger in the file after %1; Home goes back to its start.")
                             .arg(QString::fromStdString(FormatTime(double(armAt() - known.fromNs)))));
        return;
    }
    capture_.ShowTrigger(t);
    status_->setText(tr("Trigger at %1 into the file; T finds the next one.")
                         .arg(QString::fromStdString(FormatTime(double(t - known.fromNs)))));
}

void LabWindow::LoadDefaults()
{
    QSettings settings(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
    if (!settings.contains("defaults/division_ns")) return;
    TriggerSettings t = bar_->Settings();
    t.line = settings.value("defaults/trigger_line", t.line).toInt();
    t.edge = settings.value("defaults/trigger_edge", t.edge).toInt();
    t.pattern = settings.value("defaults/trigger_pattern", t.pattern).toString();
    t.widthUs = settings.value("defaults/trigger_width_us", t.widthUs).toDouble();
    t.position = settings.value("defaults/trigger_position", t.position).toInt();
    t.holdOffMs = settings.value("defaults/trigger_hold_off_ms", t.holdOffMs).toDouble();
    t.autoMode = settings.value("defaults/trigger_auto", t.autoMode).toBool();
    bar_->Apply(t);
    capture_.SetDivision(settings.value("defaults/division_ns").toULongLong());
    analyser_->SetReadoutChoices(settings.value("defaults/between_cursors").toBool(),
                                 settings.value("defaults/period_frequency").toBool());
}

void LabWindow::SaveDefaults() const
{
    QSettings settings(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
    const TriggerSettings t = bar_->Settings();
    settings.setValue("defaults/division_ns", quint64(capture_.DivisionNs()));
    settings.setValue("defaults/trigger_line", t.line);
    settings.setValue("defaults/trigger_edge", t.edge);
    settings.setValue("defaults/trigger_pattern", t.pattern);
    settings.setValue("defaults/trigger_width_us", t.widthUs);
    settings.setValue("defaults/trigger_position", t.position);
    settings.setValue("defaults/trigger_hold_off_ms", t.holdOffMs);
    settings.setValue("defaults/trigger_auto", t.autoMode);
    settings.setValue("defaults/between_cursors", analyser_->BetweenCursors());
    settings.setValue("defaults/period_frequency", analyser_->PeriodFrequency());
}

void LabWindow::saveSessionBeside(const QString& vcdPath, uint64_t dumpStartNs)
{
    // On the dump's axis: its 0 is `dumpStartNs`; what lies before it is no time of the dump.
    const auto onDump = [dumpStartNs](uint64_t t) { return t > dumpStartNs ? t - dumpStartNs : 0; };
    Session s;
    s.leftNs = onDump(capture_.LeftNs());
    s.spanNs = capture_.SpanNs();
    s.divisionNs = capture_.DivisionNs();
    s.cursorA = analyser_->CursorA() > dumpStartNs ? onDump(analyser_->CursorA()) : 0;
    s.cursorB = analyser_->CursorB() > dumpStartNs ? onDump(analyser_->CursorB()) : 0;
    s.betweenCursors = analyser_->BetweenCursors();
    s.periodFrequency = analyser_->PeriodFrequency();
    s.trigger = bar_->Settings();
    s.lanes = QString::fromStdString(analyser_->Layout().Save());
    const QString session = SessionPathFor(vcdPath);
    if (const QString failed = SaveSession(s, session); !failed.isEmpty())
        std::fprintf(stderr, "lptlab: %s\n", failed.toLocal8Bit().constData());
}

void LabWindow::restoreSession()
{
    Session s;
    if (!LoadSession(SessionPathFor(QString::fromStdString(feed_->Describe())), s)) return;
    bar_->Apply(s.trigger);
    capture_.Restore(s.leftNs, s.spanNs, s.divisionNs);
    analyser_->SetCursors(s.cursorA, s.cursorB);
    analyser_->SetReadoutChoices(s.betweenCursors, s.periodFrequency);
    if (LaneLayout lanes; lanes.Load(s.lanes.toStdString())) analyser_->SetLayout(lanes);
}

uint64_t LabWindow::armAt() const
{
    if (feed_->Live()) return feed_->NowNs();
    return capture_.Triggered() ? capture_.TriggerNs() : capture_.LeftNs();
}

QString LabWindow::Readout() const { return analyser_->Readout(); }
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

QString LabWindow::askPath(const QString& title, const QString& name, const QString& filter)
{
    if (exportFolder_.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        exportFolder_ = QDir(documents).exists() ? documents : QDir::homePath();
    }
    // A name not yet taken, so one Enter saves without a question about replacing.
    const QFileInfo given(QDir(exportFolder_).filePath(name));
    QString offered = given.filePath();
    for (int n = 2; QFileInfo::exists(offered) && n < 1000; ++n)
        offered = given.dir().filePath(QStringLiteral("%1-%2.%3").arg(given.completeBaseName()).arg(n).arg(given.suffix()));
    const QString path = QFileDialog::getSaveFileName(this, title, offered, filter);
    if (!path.isEmpty()) exportFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void LabWindow::AskAndExportVcd()
{
    const QString path = askPath(tr("Export VCD"), "trace.vcd", tr("Value Change Dump (*.vcd)"));
    if (path.isEmpty()) return;
    const QString failed = ExportVcdTo(path);
    if (!failed.isEmpty()) QMessageBox::warning(this, windowTitle(), failed);
}

void LabWindow::AskAndExportPng()
{
    const QString path = askPath(tr("Export PNG"), "trace.png", tr("PNG picture (*.png)"));
    if (path.isEmpty()) return;
    const QString failed = ExportPngTo(path);
    if (!failed.isEmpty()) QMessageBox::warning(this, windowTitle(), failed);
}

// A span and where it lies on the analyser's axis, as the status line says it.
QString LabWindow::spanText(TimeSpan span) const
{
    const uint64_t zero = capture_.ZeroNs();
    const auto at = [zero](uint64_t t) {
        const double d = double(t) - double(zero);
        return (d > 0 ? "+" : "") + QString::fromStdString(FormatTime(d));
    };
    return tr("%1 (%2 to %3)")
        .arg(QString::fromStdString(FormatTime(double(span.toNs - span.fromNs))), at(span.fromNs), at(span.toNs));
}

QString LabWindow::ExportVcdTo(const QString& path)
{
    const TimeSpan known = capture_.Known(lanes_, readNs_);
    const std::optional<TimeSpan> span =
        ExportSpan(exportScope_, {capture_.LeftNs(), capture_.RightNs()}, known, analyser_->CursorA(), analyser_->CursorB());
    if (!span) {
        const QString text = exportScope_ == ExportScope::Cursors && !(analyser_->CursorA() && analyser_->CursorB())
                                 ? tr("Nothing exported: place both cursors (click and right click) to export A–B.")
                                 : tr("Nothing exported: no data lies in the stretch chosen.");
        status_->setText(text);
        return text;
    }
    std::ostringstream text;
    VcdNotes notes;
    notes.axisZeroNs = capture_.ZeroNs();
    notes.zeroIs = capture_.Triggered()                        ? "the trigger"
                   : !feed_->Live()                            ? "the end of the file"
                   : capture_.Mode() == CaptureMode::Stopped   ? "the end of the stopped capture"
                                                               : "the window's right edge";
    if (!feed_->Live()) {
        notes.timeBase = "the start of " + feed_->Describe();
        notes.monotonicBaseNs = fileBase_;
    }
    notes.markers = analyser_->Markers();
    WriteVcd(lanes_, span->fromNs, span->toNs, text, notes);
    const QString failed = save(path, text.str(), spanText(*span));
    if (failed.isEmpty()) saveSessionBeside(path, span->fromNs);
    return failed;
}

QString LabWindow::ExportPngTo(const QString& path)
{
    // Encoded in memory: the image writer's success says nothing of the disk.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const QImage& image = analyser_->Image();
    if (!image.save(&buffer, "PNG")) return tr("Could not encode the picture as PNG.");
    return save(path, png.toStdString(), tr("%1, %2×%3 px").arg(spanText({capture_.LeftNs(), capture_.RightNs()})).arg(image.width()).arg(image.height()));
}

QString LabWindow::save(const QString& path, const std::string& bytes, const QString& what)
{
    const std::string failed = SaveAtomically(path.toStdString(), bytes);
    if (!failed.empty()) {
        const QString text = tr("Could not write %1: %2").arg(path, QString::fromStdString(failed));
        status_->setText(text);
        return text;
    }
    status_->setText(tr("Wrote %1: %2, %3")
                         .arg(path, what, QLocale::system().formattedDataSize(qint64(bytes.size()), 1,
                                                                              QLocale::DataSizeSIFormat)));
    return {};
}

} // namespace lab
