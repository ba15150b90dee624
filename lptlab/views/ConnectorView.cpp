/*
 * Draws a 25-pin connector with each signal pin coloured by the level on its wire, and reports
 * clicks on the pins that can be driven. Shell, ground pins and labels are painted once into a
 * background, and three full-size copies of it hold the signal pins drawn low, high and unknown.
 * Showing a level then means copying one small square from the right copy. Render rebuilds these
 * images when the background's size differs from the canvas, and SetWiring empties the background
 * to force that. A click changes nothing here: the new level shows once SetRegisters brings it.
 */
#include "ConnectorView.h"

#include "Colours.h"
#include "DrawnTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lab {

namespace {
constexpr int Pitch = 50;   // between pins in a row
constexpr int Left = 34;    // pin 1's centre from the left
constexpr int TopRow = 78;
constexpr int BottomRow = 118;
constexpr int Radius = 13;

// The register's letter and the bit: "C.0 inv" for an inverted one.
QString bitName(const lpt::LineInfo& i)
{
    static const char* regLetter = "DSC"; // by Register
    const QChar letter(regLetter[static_cast<int>(i.reg)]);
    return (i.inverted ? ConnectorView::tr("%1.%2 inv") : QStringLiteral("%1.%2")).arg(letter).arg(i.bit);
}
} // namespace

ConnectorView::ConnectorView(QWidget* parent) : ImageWidget(parent)
{
    setMinimumSize(sizeHint());
    setToolTip(tr("Pin colours are the levels on the wires (red high, blue low, hatched not known). "
                  "Click a data or control pin to flip it."));
}

void ConnectorView::SetKnown(uint32_t lines)
{
    // A change here redraws the whole view, because SetRegisters compares levels only and would
    // not notice a pin becoming known or unknown.
    if (lines == known_) return;
    known_ = lines;
    Redraw();
}

QPoint ConnectorView::PinCentre(int pin) const
{
    // Pins 1 to 13 run along the top from x = 34 to 634; pins 14 to 25 sit half a pitch in, from
    // 59 to 609. Both rows move down by wiringHeight() to leave room for the wiring labels above.
    if (pin <= 13) return {Left + (pin - 1) * Pitch, TopRow + wiringHeight()};
    return {Left + Pitch / 2 + (pin - 14) * Pitch, BottomRow + wiringHeight()};
}

void ConnectorView::SetWiring(const std::array<QString, lpt::LineCount>& wiring)
{
    wiring_ = wiring;
    // Render compares only sizes, so new labels on a canvas of the same size would otherwise never
    // appear.
    background_ = {}; // the labels are drawn again
    setMinimumSize(sizeHint());
    updateGeometry();
    Redraw();
}

// A running program changes a few pins a frame: only those are copied in
// from the sprites and repainted.
void ConnectorView::SetRegisters(const lpt::RegisterValues& regs)
{
    // The sprites are made together with the background, so its size tells whether they match the
    // canvas and can be copied from.
    const bool spritesFit = background_.size() == Canvas().size();
    DisplayChanges(regs_, regs, [this](QPainter& p, const lpt::RegisterValues& before) {
        QRegion changed;
        for (int pin = 1; pin <= 25; ++pin) {
            const int line = lpt::LineOnPin(pin);
            // Wire levels are compared, not register bits; regs_ must already hold the new values
            // when this runs. A negative line is a ground pin, which never changes.
            if (line >= 0 && lpt::WireLevel(lpt::LineAt(line), before) != lpt::WireLevel(lpt::LineAt(line), regs_))
                changed += drawPinLevel(p, pin);
        }
        return changed;
    }, spritesFit);
}

// The pin must carry a line: callers check LineOnPin first, as a ground pin has no level to look
// up.
QRect ConnectorView::drawPinLevel(QPainter& p, int pin)
{
    // 29 pixels square, 14 each side of the centre, so the outline and its smoothed edge are
    // replaced along with the fill.
    const QRect box(PinCentre(pin) - QPoint(Radius + 1, Radius + 1), QSize(2 * Radius + 3, 2 * Radius + 3));
    const qreal ratio = Canvas().devicePixelRatio();
    // The source rectangle is in the sprite's own pixels, the target in widget coordinates: at a
    // ratio of 2, 29 becomes 58.
    const QRectF source(box.topLeft() * ratio, box.size() * ratio);
    const lpt::Line line = lpt::LineAt(lpt::LineOnPin(pin));
    // Index 0 is low, 1 high and 2 not known; an unknown line ignores its register value.
    p.drawImage(box, sprites_[Known(line) ? int(lpt::WireLevel(line, regs_)) : 2], source);
    return box;
}

void ConnectorView::drawPin(QPainter& p, int pin, const QBrush& fill) const
{
    const QPoint c = PinCentre(pin);
    p.setPen(QPen(colours::Text, 1));
    p.setBrush(fill);
    p.drawEllipse(c, Radius, Radius);
    DrawText(p, QRect(c.x() - Radius, c.y() - Radius, 2 * Radius, 2 * Radius), Qt::AlignCenter, QString::number(pin));
}

void ConnectorView::renderStatic(const QImage& like)
{
    // What never changes: the shell, the ground pins and every label. The signal
    // pins are drawn once in each level and copied in, since text is what costs.
    background_ = QImage(like.size(), like.format());
    // Set before painting, so the drawing below can use widget coordinates at any pixel ratio.
    background_.setDevicePixelRatio(like.devicePixelRatio());
    background_.fill(colours::Background);
    QPainter p(&background_);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shell;
    const int x0 = Left - 30, x1 = Left + 12 * Pitch + 30;
    const int shellTop = PinCentre(1).y() - 28, shellBottom = PinCentre(14).y() + 28;
    shell.moveTo(x0, shellTop);
    shell.lineTo(x1, shellTop);
    shell.lineTo(x1 - 24, shellBottom);
    shell.lineTo(x0 + 24, shellBottom);
    shell.closeSubpath();
    p.setPen(QPen(colours::Dim, 2));
    p.setBrush(colours::Panel);
    p.drawPath(shell);

    QFont small = p.font();
    small.setPixelSize(10);
    p.setFont(small);
    for (int pin = 1; pin <= 25; ++pin) {
        const QPoint c = PinCentre(pin);
        const int line = lpt::LineOnPin(pin);
        // Ground pins are drawn only here; the sprites get them by copying the background.
        if (line < 0) drawPin(p, pin, colours::Ground);
        // Names above the top row and below the bottom one, two lines: name, bit.
        const bool top = pin <= 13;
        // Labels stay clear of the shell, whose edges lie 28 from the pin centres: the upper ones
        // end 32 above theirs, the lower ones start 30 below.
        const QRect label(c.x() - Pitch / 2, top ? c.y() - 64 : c.y() + 30, Pitch, 32);
        const QString text = line < 0 ? QStringLiteral("GND")
                                      : QStringLiteral("%1\n%2").arg(QString::fromLatin1(lpt::Info(lpt::LineAt(line)).name),
                                                                     bitName(lpt::Info(lpt::LineAt(line))));
        p.setPen(line < 0 ? colours::Dim : colours::Text);
        DrawText(p, label, Qt::AlignHCenter | (top ? Qt::AlignBottom : Qt::AlignTop), text);
        // The sign is tested first, since a ground pin's negative line must not index wiring_.
        if (line < 0 || wiring_[line].isEmpty()) continue;
        // Further from the pin than the name: what the signal leaves the port on.
        const QRect wire(label.x(), top ? label.y() - wiringHeight() : label.bottom() + 1, Pitch, wiringHeight());
        p.setPen(colours::Dim);
        DrawText(p, wire, Qt::AlignHCenter | (top ? Qt::AlignBottom : Qt::AlignTop), wiring_[line]);
    }
    // Copied only after the background is complete, so a square taken from a sprite brings the
    // right surroundings with the pin.
    for (int level = 0; level < 3; ++level) {
        sprites_[level] = background_.copy();
        QPainter s(&sprites_[level]);
        s.setRenderHint(QPainter::Antialiasing);
        s.setFont(small);
        const QBrush fill = level == 2 ? QBrush(colours::Unknown, Qt::BDiagPattern) : QBrush(level ? colours::High : colours::Low);
        for (int pin = 1; pin <= 25; ++pin)
            if (lpt::LineOnPin(pin) >= 0) drawPin(s, pin, fill);
    }
}

void ConnectorView::Render(QImage& image)
{
    if (background_.size() != image.size()) renderStatic(image);
    QPainter p(&image);
    p.drawImage(0, 0, background_);
    for (int pin = 1; pin <= 25; ++pin)
        if (lpt::LineOnPin(pin) >= 0) drawPinLevel(p, pin);
}

void ConnectorView::mousePressEvent(QMouseEvent* event)
{
    for (int pin = 1; pin <= 25; ++pin) {
        const QPoint d = event->position().toPoint() - PinCentre(pin);
        // A hit includes the rim: an offset of (5, 12) gives 25 + 144 = 169, exactly the radius
        // squared. The circles don't overlap, so the first hit is the only one.
        if (d.x() * d.x() + d.y() * d.y() > Radius * Radius) continue;
        const int line = lpt::LineOnPin(pin);
        // Status lines are inputs to the port, so a click on one, or on a ground pin, ends here
        // without a signal.
        if (line >= 0 && lpt::Info(lpt::LineAt(line)).reg != lpt::Register::Status) emit OutputClicked(lpt::LineAt(line));
        return;
    }
}

} // namespace lab
