#include "MotorView.h"

#include "Colours.h"
#include "DecodedLanes.h"
#include "DrawnTexts.h"
#include "capture/MotorModel.h"

#include <QPainter>
#include <QtMath>

namespace lab {

namespace {
constexpr double DialRadius = 60;
constexpr int DialY = 110;
constexpr int FiguresTop = 215;

int perRevolution(const MotorState& s) { return std::max(s.stepsPerRevolution, 1); }

// The marker's angle: 0 at the top, clockwise with the 1, 2, 4, 8 sequence.
double markerAngle(const MotorState& s)
{
    return std::fmod(s.steps, perRevolution(s)) / perRevolution(s) * 2 * M_PI;
}

// The figures' lines: a turning motor changes its position every frame, its
// speed and invalid count seldom, so each line is drawn on its own.
constexpr int FigureLineHeight = 16;

QString figure(const MotorState& s, int line)
{
    if (!s.known) {
        if (line == 0) return MotorView::tr("No motor to show:");
        if (line == 1) return MotorView::tr("the file lacks some of D0–D3");
        return QString();
    }
    switch (line) {
    case 0:
        return MotorView::tr("%1 steps/s   %2 rpm")
            .arg(s.stepsPerSecond, 0, 'f', 0)
            .arg(Rpm(s.stepsPerSecond, perRevolution(s)), 0, 'f', 1);
    case 1: return MotorView::tr("position %1 steps").arg(s.steps, 0, 'f', 1);
    // What the last invalid pattern was, on two lines: it is as wide as the panel.
    case 3: return s.lastInvalid ? MotorView::tr("the last of them:") : QString();
    case 4: return s.lastInvalid ? DecodedLanes::InvalidText(*s.lastInvalid) : QString();
    default: {
        // The plural's form by a count that fits an int; the count itself as it is.
        const int n = int(std::min<long long>(s.invalid, 1'000'000'000));
        const QString text = n == 1 ? MotorView::tr("%1 invalid pattern", nullptr, n)
                                    : MotorView::tr("%1 invalid patterns", nullptr, n);
        return text.arg(s.invalid);
    }
    }
}
} // namespace

MotorView::MotorView(QWidget* parent) : ImageWidget(parent) { setMinimumSize(sizeHint()); }

QPointF MotorView::centre() const { return {width() / 2.0, double(DialY)}; }

QRectF MotorView::coilRect(int k) const
{
    const double a = k * M_PI / 2;
    const QPointF at = centre() + QPointF(std::sin(a), -std::cos(a)) * (DialRadius + 21);
    return {at - QPointF(16, 15), QSizeF(32, 30)};
}

QRect MotorView::coilArea(int k) const { return coilRect(k).toAlignedRect().adjusted(-2, -2, 2, 2); }

QRect MotorView::dialArea() const
{
    const int r = int(DialRadius) + 2;
    return QRect(int(centre().x()) - r - 1, DialY - r - 1, 2 * r + 3, 2 * r + 3);
}

QRect MotorView::figureArea(int line) const
{
    return QRect(0, FiguresTop + line * FigureLineHeight, width(), FigureLineHeight);
}

// A running motor changes its figures and marker every frame but its coils
// only now and then: only the parts that changed are drawn again.
void MotorView::SetState(const MotorState& state, uint64_t nowNs)
{
    Drawn next{state, drawn_.figures};
    // While the figures keep changing they follow the state at the figures' pace;
    // the first change after a still spell shows at once, and the last one within
    // FigureRefreshNs.
    if (!Shown() || FiguresDue(figuresNs_, nowNs) || state.known != drawn_.state.known) {
        for (int line = 0; line < FigureLines; ++line) next.figures[size_t(line)] = figure(state, line);
        if (next.figures != drawn_.figures || !Shown()) figuresNs_ = nowNs;
    }
    DisplayChanges(drawn_, next, [this](QPainter& p, const Drawn& before) {
        p.setRenderHint(QPainter::Antialiasing);
        QRegion changed;
        const bool all = before.state.known != drawn_.state.known;
        for (int k = 0; k < 4; ++k)
            if (all || (((before.state.coils ^ drawn_.state.coils) >> k) & 1))
                changed += drawPart(p, coilArea(k), [&] { drawCoil(p, k); });
        if (all || markerAngle(before.state) != markerAngle(drawn_.state)) changed += drawPart(p, dialArea(), [&] { drawDial(p); });
        for (int line = 0; line < FigureLines; ++line)
            if (before.figures[size_t(line)] != drawn_.figures[size_t(line)])
                changed += drawPart(p, figureArea(line), [&] { drawFigure(p, line); });
        return changed;
    });
}

template <typename Draw>
QRect MotorView::drawPart(QPainter& p, const QRect& area, Draw draw)
{
    p.fillRect(area, colours::Background);
    p.save();
    p.setClipRect(area);
    draw();
    p.restore();
    return area;
}

void MotorView::Render(QImage& image)
{
    image.fill(colours::Background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 4; ++k) drawCoil(p, k);
    drawDial(p);
    for (int line = 0; line < FigureLines; ++line) drawFigure(p, line);
}

void MotorView::drawCoil(QPainter& p, int k)
{
    p.setFont(QFont()); // the figures set their own size
    const QRectF coil = coilRect(k);
    const bool on = drawn_.state.known && ((drawn_.state.coils >> k) & 1);
    p.setPen(QPen(colours::Dim, 1));
    p.setBrush(!drawn_.state.known ? QBrush(colours::Unknown, Qt::BDiagPattern) : QBrush(on ? colours::High : colours::BitClear));
    p.drawRoundedRect(coil, 4, 4);
    p.setPen(on ? Qt::black : colours::Text);
    texts_.Draw(p, coil, Qt::AlignCenter, QStringLiteral("D%1").arg(k));
}

void MotorView::drawDial(QPainter& p)
{
    const QPointF c = centre();
    // The rotor's face is the same every frame: drawn once, then copied.
    const QRect area = dialArea();
    const qreal ratio = p.device()->devicePixelRatioF();
    if (face_.size() != area.size() * ratio || face_.devicePixelRatio() != ratio) {
        face_ = QImage(area.size() * ratio, QImage::Format_RGB32);
        face_.setDevicePixelRatio(ratio);
        face_.fill(colours::Background);
        QPainter f(&face_);
        f.setRenderHint(QPainter::Antialiasing);
        f.setPen(QPen(colours::Dim, 2));
        f.setBrush(colours::Panel);
        f.drawEllipse(c - area.topLeft(), DialRadius, DialRadius);
    }
    p.drawImage(area.topLeft(), face_);
    if (!drawn_.state.known) return; // no rotor position to mark
    const double angle = markerAngle(drawn_.state);
    const QPointF tip = c + QPointF(std::sin(angle), -std::cos(angle)) * (DialRadius - 6);
    p.setPen(QPen(colours::BitSet, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, tip);
    p.setBrush(colours::BitSet);
    p.drawEllipse(c, 6, 6);
}

void MotorView::drawFigure(QPainter& p, int line)
{
    QFont f = p.font();
    f.setPixelSize(13);
    // A count of many digits, in a language of long words, takes a smaller size rather than lose its ends.
    const QString& text = drawn_.figures[size_t(line)];
    while (f.pixelSize() > 9 && QFontMetrics(f).horizontalAdvance(text) > figureArea(line).width()) f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(colours::Text);
    DrawText(p, figureArea(line), Qt::AlignHCenter | Qt::AlignTop, text);
}

} // namespace lab
