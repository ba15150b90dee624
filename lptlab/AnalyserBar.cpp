/*
 * Builds one row of controls that report clicks as signals and keep no capture state of their own.
 * Changing the trigger line or edge sends no signal; the getters read the boxes when called. The
 * state comes back the other way, as text set through ShowMode.
 */
#include "AnalyserBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace lab {

AnalyserBar::AnalyserBar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    run_ = new QPushButton(tr("Run"));
    stop_ = new QPushButton(tr("Stop"));
    single_ = new QPushButton(tr("Single"));
    run_->setShortcut(QKeySequence(QStringLiteral("R")));
    stop_->setShortcut(QKeySequence(QStringLiteral("S")));
    single_->setShortcut(QKeySequence(QStringLiteral("T")));
    line_ = new QComboBox;
    // Item k is LineAt(k), and TriggerLine turns the index back the same way, so sorting or
    // filtering the list would pick wrong lines.
    for (int k = 0; k < lpt::LineCount; ++k) line_->addItem(QString::fromLatin1(lpt::Info(lpt::LineAt(k)).name));
    edge_ = new QComboBox;
    // Rising must stay first: Edge() takes index 0 as rising and anything else as falling.
    edge_->addItems({tr("rising"), tr("falling")});
    position_ = new QSlider(Qt::Horizontal);
    position_->setRange(0, 100);
    // The middle matches Capture's initial position of 0.5. It is set before valueChanged is
    // connected, so no signal announces it.
    position_->setValue(50);
    position_->setFixedWidth(120);
    position_->setToolTip(tr("Where the trigger sits in the window"));
    mode_ = new QLabel;
    mode_->setMinimumWidth(190);
    auto* vcd = new QPushButton(tr("Export VCD…"));
    auto* png = new QPushButton(tr("Export PNG…"));
    for (QWidget* w : {static_cast<QWidget*>(run_), static_cast<QWidget*>(stop_), static_cast<QWidget*>(single_)})
        row->addWidget(w);
    row->addWidget(new QLabel(tr("trigger")));
    row->addWidget(line_);
    row->addWidget(edge_);
    row->addWidget(new QLabel(tr("at")));
    row->addWidget(position_);
    row->addWidget(mode_);
    row->addStretch();
    row->addWidget(vcd);
    row->addWidget(png);
    connect(run_, &QPushButton::clicked, this, &AnalyserBar::RunClicked);
    connect(stop_, &QPushButton::clicked, this, &AnalyserBar::StopClicked);
    connect(single_, &QPushButton::clicked, this, &AnalyserBar::SingleClicked);
    connect(vcd, &QPushButton::clicked, this, &AnalyserBar::ExportVcd);
    connect(png, &QPushButton::clicked, this, &AnalyserBar::ExportPng);
    // The divisor is a double: 25 gives 0.25, where integer division would give 0 for everything
    // below 100.
    connect(position_, &QSlider::valueChanged, this, [this](int v) { emit TriggerPositionChanged(v / 100.0); });
}

lpt::Line AnalyserBar::TriggerLine() const { return lpt::LineAt(line_->currentIndex()); }
TriggerEdge AnalyserBar::Edge() const { return edge_->currentIndex() == 0 ? TriggerEdge::Rising : TriggerEdge::Falling; }

// While armed, `triggered` tells a window still filling from a search still going on; while
// running it is ignored.
void AnalyserBar::ShowMode(CaptureMode mode, bool triggered)
{
    QString text;
    switch (mode) {
    case CaptureMode::Running: text = tr("● running"); break;
    case CaptureMode::Stopped: text = triggered ? tr("■ stopped on trigger") : tr("■ stopped"); break;
    case CaptureMode::Armed: text = triggered ? tr("◆ triggered, filling") : tr("◇ waiting for trigger"); break;
    }
    mode_->setText(text);
}

} // namespace lab
