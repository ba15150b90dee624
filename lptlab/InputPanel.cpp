/*
 * Grounds input lines from buttons, switches and keys, and reports each change of level. Presses,
 * releases, timeouts and switch changes all end in update, which combines the three sources of a
 * row and emits only when the result differs from the last one.
 */
#include "InputPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace lab {

namespace {
struct InputRow {
    lpt::Line line;
    const char* use; // what stepdrive makes of the line going low
};
// Indexed by row; pin 15 first, the line that starts stepdrive.
constexpr InputRow Rows[InputPanel::Inputs] = {
    {lpt::Line::nError, "stepdrive Start"},
    {lpt::Line::Select, "stepdrive Stop"},
    {lpt::Line::PaperOut, "stepdrive +50 Hz"},
    {lpt::Line::nAck, "stepdrive -50 Hz"},
    {lpt::Line::Busy, ""},
};
} // namespace

// `row` indexes the table directly and must be from 0 to Inputs - 1.
lpt::Line InputPanel::InputLine(int row) { return Rows[row].line; }

InputPanel::InputPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(new QLabel(tr("<b>Inputs</b> (pulled up; a press grounds the pin)")), 0, 0, 1, 3);
    for (int r = 0; r < Inputs; ++r) {
        const lpt::LineInfo& info = lpt::Info(Rows[r].line);
        Row& row = rows_[r];
        // Row 0 gets key 1; the same digit with Ctrl works the switch.
        const QString key = QString::number(r + 1);
        row.button = new QPushButton(tr("pin %1 %2  [%3]").arg(info.pin).arg(info.name).arg(key));
        row.button->setShortcut(QKeySequence(key));
        row.button->setToolTip(tr("Momentary push-button: pin %1 low while held (key %2)").arg(info.pin).arg(key));
        row.latch = new QCheckBox(tr("switch"));
        row.latch->setToolTip(tr("Latched: pin %1 stays low while on (Ctrl+%2)").arg(info.pin).arg(key));
        row.hold = new QTimer(this);
        row.hold->setSingleShot(true);
        grid->addWidget(row.button, r + 1, 0);
        grid->addWidget(row.latch, r + 1, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(Rows[r].use)), r + 1, 2);
        connect(row.button, &QPushButton::pressed, this, [this, r] { press(r); });
        connect(row.button, &QPushButton::released, this, [this, r] { release(r); });
        // A single-shot QTimer is already inactive when it emits timeout, so update no longer
        // counts the hold and can let the line rise.
        connect(row.hold, &QTimer::timeout, this, [this, r] { update(r); });
        connect(row.latch, &QCheckBox::toggled, this, [this, r] { update(r); });
        auto* toggle = new QAction(this);
        toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + key));
        connect(toggle, &QAction::triggered, row.latch, &QCheckBox::toggle);
        addAction(toggle);
    }
    // The heading takes grid row 0, so Inputs + 1 is the first row below the inputs; it takes the
    // spare height.
    grid->setRowStretch(Inputs + 1, 1);
}

void InputPanel::press(int r)
{
    rows_[r].pressed.start();
    rows_[r].hold->stop();
    update(r);
}

// A click of 100 ms starts a hold of 150. The timer must start before update, or update would find
// no source active and report the line high at once.
void InputPanel::release(int r)
{
    const qint64 held = rows_[r].pressed.elapsed();
    if (held < MinPressMs) rows_[r].hold->start(int(MinPressMs - held));
    update(r);
}

void InputPanel::update(int r)
{
    Row& row = rows_[r];
    const bool low = row.button->isDown() || row.hold->isActive() || row.latch->isChecked();
    if (low == row.low) return;
    // Stored before the signal, so a slot that asks Low() gets the new state.
    row.low = low;
    emit LevelChanged(Rows[r].line, !low);
}

} // namespace lab
