/*
 * Builds the analyser's two rows of controls and turns their state into triggers, settings and
 * signals; it captures nothing itself. The constructor sets the starting values before it connects
 * the trigger's controls, so building the bar announces no change. Later edits go out as signals,
 * and ChosenTrigger and FindPattern read the controls afresh at each call. The indices of line_
 * and edge_ carry meaning throughout: the handlers compare them, and Settings and Apply exchange
 * them with a session.
 */
#include "AnalyserBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

namespace lab {

QPushButton* AnalyserBar::zoomMenu()
{
    // The keys are the analyser's own (the trace keeps the keyboard): the menu only shows them.
    auto* button = new QPushButton(tr("View"));
    button->setToolTip(tr("Zoom to A–B, go back a zoom, copy the cursors' times; a drag on the time axis zooms to "
                          "the range dragged"));
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(button);
    const auto item = [this, menu](const QString& text, const QKeySequence& key, void (AnalyserBar::*signal)()) {
        QAction* action = menu->addAction(text, this, signal);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
    };
    item(tr("Zoom to A–B"), QKeySequence(Qt::Key_Z), &AnalyserBar::ZoomCursorsClicked);
    item(tr("Back a zoom"), QKeySequence(Qt::Key_Backspace), &AnalyserBar::BackClicked);
    item(tr("Copy times"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &AnalyserBar::CopyTimesClicked);
    button->setMenu(menu);
    return button;
}

AnalyserBar::AnalyserBar(QWidget* parent) : QWidget(parent)
{
    // Two rows: the capture's buttons, finding and files; under them the trigger.
    auto* rows = new QVBoxLayout(this);
    // The widgets below are made without a parent; they get this bar as theirs when they enter a
    // layout under rows.
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* row = new QHBoxLayout;
    auto* triggerRow = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(triggerRow);
    run_ = new QPushButton(tr("Run"));
    stop_ = new QPushButton(tr("Stop"));
    single_ = new QPushButton(tr("Single"));
    run_->setShortcut(QKeySequence(QStringLiteral("R")));
    stop_->setShortcut(QKeySequence(QStringLiteral("S")));
    single_->setShortcut(QKeySequence(QStringLiteral("T")));
    normal_ = new QPushButton(tr("Normal"));
    normal_->setShortcut(QKeySequence(QStringLiteral("N")));
    normal_->setToolTip(tr("Trigger again and again: the latest triggered window stays on screen (N)"));
    line_ = new QComboBox;
    // Entry k is line k, and the pattern entry added after them has index lpt::LineCount, which
    // the handlers and ChosenTrigger test for. Another order would break that, and change what an
    // index in saved settings means.
    for (int k = 0; k < lpt::LineCount; ++k) line_->addItem(QString::fromLatin1(lpt::Info(lpt::LineAt(k)).name));
    line_->addItem(tr("pattern"));
    pattern_ = new QLineEdit(QStringLiteral("0001"));
    pattern_->setToolTip(tr("Lines from the last character up: D0, D1 … D7, then nStrobe, nAutoFd, nInit, nSelectIn, "
                            "nError, Select, PaperOut, nAck, Busy (up to 17); 0, 1, or x for any. "
                            "Fires when the pattern becomes true."));
    pattern_->setMaxLength(lpt::LineCount);
    pattern_->setFixedWidth(pattern_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    // Hidden by hand because the list starts on its first entry, a line, and the handler that
    // shows and hides the field is not connected yet.
    pattern_->setVisible(false);
    edge_ = new QComboBox;
    // In EdgeChoice's order.
    edge_->addItems({tr("rising"), tr("falling"), tr("either edge"), tr("high pulse <"), tr("high pulse >"),
                     tr("low pulse <"), tr("low pulse >")});
    edge_->setToolTip(tr("An edge, or a pulse shorter (<) or longer (>) than the time beside: it fires at the "
                         "pulse's end (glitch hunting)"));
    width_ = new QDoubleSpinBox;
    // In microseconds, so from 10 ns to 10 s; with two decimals, 10 ns is also the finest
    // difference that can be entered.
    width_->setRange(0.01, 10'000'000);
    width_->setDecimals(2);
    width_->setValue(100);
    // Numbers with a point in every language, as the readout shows them; the unit as the reader writes it.
    width_->setLocale(QLocale::c());
    width_->setSuffix(QStringLiteral(" %1").arg(QCoreApplication::translate("lab::Units", "µs")));
    width_->setVisible(false);
    percent_ = new QLabel(tr("50 % before"));
    percent_->setToolTip(tr("The share of the window before the trigger"));
    holdOff_ = new QDoubleSpinBox;
    holdOff_->setRange(0, 10'000);
    holdOff_->setDecimals(1);
    holdOff_->setLocale(QLocale::c());
    holdOff_->setSuffix(QStringLiteral(" %1").arg(QCoreApplication::translate("lab::Units", "ms")));
    holdOff_->setToolTip(tr("Normal mode: no new trigger is taken for this long after one"));
    auto_ = new QCheckBox(tr("auto"));
    auto_->setToolTip(tr("Normal mode: when no trigger comes for a screen's time, the live picture shows"));
    position_ = new QSlider(Qt::Horizontal);
    // Whole percents of the window. The 50 set next must agree with the text percent_ starts with,
    // as no signal updates that text yet.
    position_->setRange(0, 100);
    position_->setValue(50);
    position_->setFixedWidth(120);
    position_->setToolTip(tr("Where the trigger sits in the window"));
    auto* fit = new QPushButton(tr("Fit"));
    fit->setMaximumWidth(fit->fontMetrics().horizontalAdvance(fit->text()) + 24);
    fit->setToolTip(tr("Shows the whole capture or file (F); Home: the trigger or the start, End: the end"));
    auto* reset = new QPushButton(tr("Reset view"));
    reset->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    reset->setToolTip(tr("Back to how the bench starts: 10 ms/div, running, the trigger on D0's rising edge "
                         "in the middle, no cursors; the motor's position and invalid patterns counted afresh (Ctrl+0)"));
    mode_ = new QLabel;
    mode_->setMinimumWidth(150);
    find_ = new QLineEdit;
    find_->setPlaceholderText(tr("find pattern"));
    find_->setToolTip(tr("A pattern as the trigger's (the last character is D0, up to 17 lines, x for any): "
                         "F3 finds where it next becomes true, Shift+F3 the one before; Ctrl+Right and Ctrl+Left "
                         "the next and previous edge of the lane under the mouse"));
    find_->setMaxLength(lpt::LineCount);
    // The wider of the two decides, so that a long translated placeholder still fits.
    find_->setFixedWidth(std::max(find_->fontMetrics().horizontalAdvance(find_->placeholderText()),
                                  find_->fontMetrics().horizontalAdvance(QStringLiteral("00000000"))) + 16);
    // What Export VCD writes is chosen from its menu: never time without data.
    auto* vcd = new QPushButton(tr("Export VCD"));
    auto* scopes = new QMenu(vcd);
    const std::pair<QString, ExportScope> choices[] = {{tr("The window…"), ExportScope::Window},
                                                       {tr("The whole capture…"), ExportScope::Whole},
                                                       {tr("From cursor A to B…"), ExportScope::Cursors}};
    for (const auto& [text, scope] : choices)
        connect(scopes->addAction(text), &QAction::triggered, this, [this, scope] { emit ExportVcd(scope); });
    vcd->setMenu(scopes);
    auto* png = new QPushButton(tr("Export PNG…"));
    auto* open = new QPushButton(tr("Open VCD…"));
    open->setShortcut(QKeySequence::Open);
    for (QWidget* w : {static_cast<QWidget*>(run_), static_cast<QWidget*>(stop_), static_cast<QWidget*>(single_),
                      static_cast<QWidget*>(normal_)})
        row->addWidget(w);
    triggerRow->addWidget(new QLabel(tr("trigger")));
    triggerRow->addWidget(line_);
    triggerRow->addWidget(pattern_);
    triggerRow->addWidget(edge_);
    triggerRow->addWidget(width_);
    triggerRow->addWidget(new QLabel(tr("at")));
    triggerRow->addWidget(position_);
    triggerRow->addWidget(percent_);
    triggerRow->addSpacing(12);
    triggerRow->addWidget(new QLabel(tr("hold-off")));
    triggerRow->addWidget(holdOff_);
    triggerRow->addWidget(auto_);
    triggerRow->addStretch();
    row->addWidget(fit);
    row->addWidget(zoomMenu());
    row->addWidget(reset);
    row->addWidget(mode_);
    row->addStretch();
    row->addWidget(find_);
    row->addWidget(open);
    row->addWidget(vcd);
    row->addWidget(png);
    connect(run_, &QPushButton::clicked, this, &AnalyserBar::RunClicked);
    connect(stop_, &QPushButton::clicked, this, &AnalyserBar::StopClicked);
    connect(single_, &QPushButton::clicked, this, &AnalyserBar::SingleClicked);
    connect(normal_, &QPushButton::clicked, this, &AnalyserBar::NormalClicked);
    connect(open, &QPushButton::clicked, this, &AnalyserBar::OpenVcd);
    connect(fit, &QPushButton::clicked, this, &AnalyserBar::FitClicked);
    connect(reset, &QPushButton::clicked, this, &AnalyserBar::ResetClicked);
    // The pattern field takes the place of the edge list and the width. The edge list keeps its
    // choice while hidden, so going back to a line brings the width back too if a pulse was
    // chosen.
    connect(line_, &QComboBox::currentIndexChanged, this, [this](int index) {
        pattern_->setVisible(index == lpt::LineCount);
        edge_->setVisible(index != lpt::LineCount);
        width_->setVisible(index != lpt::LineCount && edge_->currentIndex() >= HighShorter);
        emit TriggerChanged();
    });
    connect(edge_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The four pulse entries come last in EdgeChoice, so one comparison tells them from the
        // three edges.
        width_->setVisible(index >= HighShorter);
        emit TriggerChanged();
    });
    connect(width_, &QDoubleSpinBox::valueChanged, this, &AnalyserBar::TriggerChanged);
    // Milliseconds become whole nanoseconds: 2.5 is sent as 2,500,000.
    connect(holdOff_, &QDoubleSpinBox::valueChanged, this, [this](double ms) { emit HoldOffChanged(uint64_t(ms * 1e6)); });
    connect(auto_, &QCheckBox::toggled, this, &AnalyserBar::AutoChanged);
    // While the text is not a pattern it is coloured red and nothing is emitted, so a half-typed
    // pattern is not announced as a change of trigger.
    connect(pattern_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool valid = ParsePattern(text.toStdString()).has_value();
        pattern_->setStyleSheet(valid ? QString() : QStringLiteral("color: #ff6060"));
        if (valid) emit TriggerChanged();
    });

    // An empty field is not coloured as an error. FindChanged goes out for text that is no pattern
    // too, so that a listener can learn that the earlier one no longer stands.
    connect(find_, &QLineEdit::textChanged, this, [this](const QString& text) {
        find_->setStyleSheet(text.isEmpty() || ParsePattern(text.toStdString()) ? QString() : QStringLiteral("color: #ff6060"));
        emit FindChanged();
    });
    connect(find_, &QLineEdit::returnPressed, this, &AnalyserBar::FindNext);
    connect(png, &QPushButton::clicked, this, &AnalyserBar::ExportPng);
    connect(position_, &QSlider::valueChanged, this, [this](int v) {
        percent_->setText(tr("%1 % before").arg(v));
        // Divided by 100.0 because v / 100 would be an integer division, giving 0 for everything
        // below 100; 25 is sent as 0.25.
        emit TriggerPositionChanged(v / 100.0);
    });
}

// Meant for a line's entry only: the pattern entry's index lies one past the last line, so
// ChosenTrigger deals with the pattern before it calls this.
lpt::Line AnalyserBar::TriggerLine() const { return lpt::LineAt(line_->currentIndex()); }
TriggerEdge AnalyserBar::Edge() const
{
    // Knows edges only: the pulse entries would come out as Rising, so ChosenTrigger handles those
    // first.
    return edge_->currentIndex() == Falling ? TriggerEdge::Falling : edge_->currentIndex() == Either ? TriggerEdge::Either : TriggerEdge::Rising;
}

std::optional<Trigger> AnalyserBar::ChosenTrigger() const
{
    if (line_->currentIndex() == lpt::LineCount) return ParsePattern(pattern_->text().toStdString());
    const int choice = edge_->currentIndex();
    // The second argument is true for a high pulse, the third for a shorter one: LowShorter gives
    // false and true. A width of 2.5 µs becomes 2500 ns, rounded because many decimal fractions
    // are inexact in a double and cutting off could lose a nanosecond.
    if (choice >= HighShorter)
        return Trigger::OnWidth(TriggerLine(), choice <= HighLonger, choice == HighShorter || choice == LowShorter,
                                uint64_t(std::llround(width_->value() * 1000)));
    return Trigger::OnEdge(TriggerLine(), Edge());
}

void AnalyserBar::SetSavedCapture()
{
    saved_ = true;
    run_->setEnabled(false);
    normal_->setEnabled(false);
    single_->setText(tr("Next trigger"));
    // setText replaces a button's shortcut with the text's mnemonic, or with none when it has no
    // ampersand, so T must be set again after it.
    single_->setShortcut(QKeySequence(QStringLiteral("T")));
    single_->setToolTip(tr("Finds the next trigger in the file after the one shown (T)"));
}

void AnalyserBar::SetLineNames(const QStringList& names)
{
    // Only the texts change; the indices stay, so the chosen entry still means the same line. The
    // loop stops before the pattern entry, and a list that is too short leaves the remaining names
    // as they were.
    for (int k = 0; k < lpt::LineCount && k < names.size(); ++k) line_->setItemText(k, names[k]);
}

std::optional<Trigger> AnalyserBar::FindPattern() const { return ParsePattern(find_->text().toStdString()); }

TriggerSettings AnalyserBar::Settings() const
{
    // Filled by position, so the order must follow the fields of TriggerSettings. The width is in
    // µs and the hold-off in ms, as Apply puts them back.
    return {line_->currentIndex(), edge_->currentIndex(), pattern_->text(), width_->value(),
            position_->value(),    holdOff_->value(),     auto_->isChecked()};
}

// The controls are set one after another, and each one that changes can emit its signal, so a
// listener may be told several times while only part of the settings is in place.
void AnalyserBar::Apply(const TriggerSettings& s)
{
    // An index out of range goes to the nearest entry, -1 to the first and 99 to the last;
    // setCurrentIndex(-1) would leave nothing chosen.
    line_->setCurrentIndex(std::clamp(s.line, 0, line_->count() - 1));
    edge_->setCurrentIndex(std::clamp(s.edge, 0, edge_->count() - 1));
    pattern_->setText(s.pattern);
    width_->setValue(s.widthUs);
    position_->setValue(s.position);
    holdOff_->setValue(s.holdOffMs);
    auto_->setChecked(s.autoMode);
}

QString AnalyserBar::ModeText() const { return mode_->text(); }

void AnalyserBar::ShowMode(CaptureMode mode, bool triggered, bool autoRunning)
{
    QString text;
    // Stands before the saved_ test and the switch, so this text wins whatever mode and triggered
    // say.
    if (autoRunning) return mode_->setText(tr("◇ auto: no trigger, live"));
    if (saved_) mode = CaptureMode::Stopped; // a file never runs
    switch (mode) {
    case CaptureMode::Running: text = tr("● running"); break;
    case CaptureMode::Stopped:
        text = saved_ ? (triggered ? tr("■ saved capture, on a trigger") : tr("■ saved capture"))
                      : (triggered ? tr("■ stopped on trigger") : tr("■ stopped"));
        break;
    case CaptureMode::Armed: text = triggered ? tr("◆ triggered, filling") : tr("◇ waiting for trigger"); break;
    case CaptureMode::Normal: text = triggered ? tr("◆ normal: the latest trigger") : tr("◇ normal: waiting for trigger"); break;
    }
    mode_->setText(text);
}

} // namespace lab
