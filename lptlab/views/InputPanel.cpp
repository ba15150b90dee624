#include "InputPanel.h"

#include "Clock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace lab {

namespace {
struct InputRow {
    lpt::Line line;
    const char* use; // what stepdrive makes of the line going low
};
// Indexed by row; pin 15 first, the line that starts stepdrive.
constexpr InputRow Rows[InputPanel::Inputs] = {
    {lpt::Line::nError, QT_TRANSLATE_NOOP("lab::InputPanel", "stepdrive Start")},
    {lpt::Line::Select, QT_TRANSLATE_NOOP("lab::InputPanel", "stepdrive Stop")},
    {lpt::Line::PaperOut, QT_TRANSLATE_NOOP("lab::InputPanel", "stepdrive +50 Hz")},
    {lpt::Line::nAck, QT_TRANSLATE_NOOP("lab::InputPanel", "stepdrive -50 Hz")},
    {lpt::Line::Busy, nullptr},
};
} // namespace

lpt::Line InputPanel::InputLine(int row) { return Rows[row].line; }

InputPanel::InputPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(new QLabel(tr("<b>Inputs</b> (pulled up; a press grounds the pin)")), 0, 0, 1, 3);
    for (int r = 0; r < Inputs; ++r) {
        const lpt::LineInfo& info = lpt::Info(Rows[r].line);
        Row& row = rows_[r];
        const QString key = QString::number(r + 1);
        row.button = new QPushButton(tr("pin %1 %2  [%3]").arg(info.pin).arg(info.name).arg(key));
        row.button->setToolTip(tr("Push-button: pin %1 low while held, a tap for %2 ms (key %3)")
                                   .arg(info.pin).arg(TapMs).arg(key));
        row.latch = new QCheckBox(tr("switch"));
        row.latch->setToolTip(tr("Latched: pin %1 stays low while on (Ctrl+%2)").arg(info.pin).arg(key));
        row.release = new QTimer(this);
        row.release->setSingleShot(true);
        row.release->setTimerType(Qt::PreciseTimer); // a tap's length is what a polling program counts
        grid->addWidget(row.button, r + 1, 0);
        grid->addWidget(row.latch, r + 1, 1);
        grid->addWidget(new QLabel(Rows[r].use ? tr(Rows[r].use) : QString()), r + 1, 2);
        connect(row.button, &QPushButton::pressed, this, [this, r] { press(r); });
        connect(row.button, &QPushButton::released, this, [this, r] { release(r); });
        connect(row.release, &QTimer::timeout, this, [this, r] { update(r); });
        connect(row.latch, &QCheckBox::toggled, this, [this, r](bool on) {
            rows_[r].model.Latch(on);
            update(r);
        });
        auto* toggle = new QAction(this);
        toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + key));
        connect(toggle, &QAction::triggered, row.latch, &QCheckBox::toggle);
        addAction(toggle);
    }
    // The labels well inside their buttons, all of one width.
    int widest = 0;
    for (const Row& row : rows_) widest = std::max(widest, row.button->fontMetrics().horizontalAdvance(row.button->text()));
    for (Row& row : rows_) row.button->setMinimumWidth(widest + 2 * row.button->fontMetrics().height());
    grid->setRowStretch(Inputs + 1, 1);
    qApp->installEventFilter(this);
}

bool InputPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window()) return false;
    // Digits typed into a field stay the field's.
    if (widget->inherits("QAbstractSpinBox") || widget->inherits("QLineEdit")) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = key->key() - Qt::Key_1;
    if (row < 0 || row >= Inputs || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    // A key kept down repeats; the button stays down from its first press to its last release.
    if (!key->isAutoRepeat()) {
        QPushButton* b = rows_[row].button;
        if (event->type() == QEvent::KeyPress && !b->isDown()) {
            b->setDown(true);
            press(row);
        } else if (event->type() == QEvent::KeyRelease && b->isDown()) {
            b->setDown(false);
            release(row);
        }
    }
    return true;
}

void InputPanel::press(int r)
{
    rows_[r].model.Down(platform::MonotonicNs());
    update(r);
}

void InputPanel::release(int r)
{
    rows_[r].model.Up(platform::MonotonicNs());
    update(r);
}

void InputPanel::update(int r)
{
    // A polling program counts a tap by its length, so its end is kept to the
    // microsecond: the timer wakes a little early and the rest is waited out here,
    // instead of ending whenever a busy event loop gets round to it.
    constexpr uint64_t FinishNs = 5'000'000;
    Row& row = rows_[r];
    uint64_t now = platform::MonotonicNs();
    const uint64_t until = row.model.ReleaseNs();
    if (until > now && until <= now + FinishNs)
        while (until > now) now = platform::MonotonicNs();
    if (const bool low = row.model.Low(now); low != row.low) {
        row.low = low;
        emit LevelChanged(Rows[r].line, !low);
        if (low) row.model.Reached(platform::MonotonicNs());
    }
    now = platform::MonotonicNs();
    if (const uint64_t next = row.model.ReleaseNs(); next > now)
        row.release->start(int((next - now > FinishNs ? next - now - FinishNs : 0) / 1'000'000));
}

} // namespace lab
