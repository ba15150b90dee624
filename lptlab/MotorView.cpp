/*
 * Draws a stepper motor as four coil boxes around a rotor with a marker, and its speed and
 * position as text below. SetState passes the stored and the new state to the base class, and
 * Render takes its figures from state_.
 */
#include "MotorView.h"

#include "Colours.h"
#include "MotorModel.h"

#include <QPainter>
#include <QtMath>

namespace lab {

MotorView::MotorView(QWidget* parent) : ImageWidget(parent) { setMinimumSize(sizeHint()); }

void MotorView::SetState(const MotorState& state) { Display(state_, state); }

void MotorView::Render(QImage& image)
{
    image.fill(colours::Background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, 110);
    const double r = 60;
    // Coils: bit k at k quarter turns clockwise from the top.
    for (int k = 0; k < 4; ++k) {
        const double a = k * M_PI / 2;
        // Widget y grows downwards, hence the minus: k = 0 lands at the top and k = 1 on the
        // right. Centres lie 81 px out, which leaves 6 px between box and rotor above and below.
        const QPointF centre = c + QPointF(std::sin(a), -std::cos(a)) * (r + 21);
        const QRectF coil(centre - QPointF(16, 15), QSizeF(32, 30));
        const bool on = (state_.coils >> k) & 1;
        p.setPen(QPen(colours::Dim, 1));
        p.setBrush(on ? colours::High : colours::BitClear);
        p.drawRoundedRect(coil, 4, 4);
        p.setPen(on ? Qt::black : colours::Text);
        p.drawText(coil, Qt::AlignCenter, QStringLiteral("D%1").arg(k));
    }
    p.setPen(QPen(colours::Dim, 2));
    p.setBrush(colours::Panel);
    p.drawEllipse(c, r, r);
    // The marker: 0° at the top, clockwise with the 1, 2, 4, 8 sequence.
    const int perRev = std::max(state_.stepsPerRevolution, 1);
    // At 200 steps per revolution, 250 steps leave 50, a quarter turn, so the marker points right.
    // fmod keeps the sign, so negative positions turn anticlockwise. perRev is at least 1, as a
    // zero would make the angle NaN.
    const double angle = std::fmod(state_.steps, perRev) / perRev * 2 * M_PI;
    const QPointF tip = c + QPointF(std::sin(angle), -std::cos(angle)) * (r - 6);
    p.setPen(QPen(colours::BitSet, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, tip);
    p.setBrush(colours::BitSet);
    p.drawEllipse(c, 6, 6);

    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(colours::Text);
    const QString text = QStringLiteral("%1 steps/s   %2 rpm\nposition %3 steps\ninvalid patterns %4")
                             .arg(state_.stepsPerSecond, 0, 'f', 0)
                             .arg(Rpm(state_.stepsPerSecond, perRev), 0, 'f', 1)
                             .arg(state_.steps, 0, 'f', 1)
                             .arg(state_.invalid);
    // The lowest coil box ends at y = 110 + 81 + 15 = 206, so the text starts clear of it.
    p.drawText(QRect(0, 215, width(), 70), Qt::AlignHCenter | Qt::AlignTop, text);
}

} // namespace lab
