// The bench's key map: its shortcuts, the trace keeping the keyboard, and the controls wired to
// the models.
#include "LabWindow.h"

#include "OpenVcd.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "views/ConnectorView.h"
#include "views/InputPanel.h"
#include "views/Reading.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace lab {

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
    connect(bar_, &AnalyserBar::ZoomCursorsClicked, analyser_, &AnalyserView::ZoomToCursors);
    connect(bar_, &AnalyserBar::BackClicked, analyser_, &AnalyserView::Back);
    connect(bar_, &AnalyserBar::CopyTimesClicked, analyser_, &AnalyserView::CopyTimes);
    connect(bar_, &AnalyserBar::ResetClicked, this, &LabWindow::ResetView);
    connect(analyser_, &AnalyserView::ResetAsked, this, &LabWindow::ResetView);
    // A trigger changed while one is awaited applies at once, from now.
    connect(bar_, &AnalyserBar::TriggerChanged, this, [this] {
        if (const auto trigger = bar_->ChosenTrigger(); trigger && feed_->Live()) capture_.SetTrigger(*trigger, armAt());
    });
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

void LabWindow::ResetView()
{
    capture_.Reset();
    // The bar's fields put their values into the capture as they change: the same start.
    bar_->Apply(TriggerSettings{});
    // A file opens whole: there is no live trace to run.
    if (!feed_->Live()) capture_.View(lanes_.FirstNs(), lanes_.LastNs());
    analyser_->ResetView();
    motor_.ClearCounts();
    Tick();
}

void LabWindow::nextTriggerInFile(const Trigger& trigger)
{
    const TimeSpan known = capture_.Known(lanes_, readNs_);
    const uint64_t t = FindTrigger(lanes_, trigger, armAt());
    if (t == 0 || t > known.toNs) {
        status_->setText(tr("No further trigger in the file after %1; Home goes back to its start.")
                             .arg(TimeText(double(armAt() - known.fromNs))));
        return;
    }
    capture_.ShowTrigger(t);
    status_->setText(tr("Trigger at %1 into the file; T finds the next one.")
                         .arg(TimeText(double(t - known.fromNs))));
}

uint64_t LabWindow::armAt() const
{
    if (feed_->Live()) return feed_->NowNs();
    return capture_.Triggered() ? capture_.TriggerNs() : capture_.LeftNs();
}

} // namespace lab
