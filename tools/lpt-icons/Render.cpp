/*
 * Turns an icon's shape list into SVG text or a pixel image. ToSvg builds one element per shape
 * through svgShape and svgStyle, and Paint draws one through paintShape and setStyle, both in list
 * order, so later shapes cover earlier ones. The two paths mirror each other: a new shape kind or
 * style rule has to go into both, or the outputs differ. Coordinates stay in grid units until the
 * viewBox or the painter's scale sizes them.
 */
#include "Render.h"

#include <QPainter>
#include <QPainterPath>

namespace icons {
namespace {

QString number(double v) { return QString::number(v, 'g', 6); }

QString colour(const QColor& c) { return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("none"); }

QString svgStyle(const Style& s)
{
    // The fill is written even when it is none, because SVG fills a shape black by default; a
    // missing stroke already means no outline.
    QString out = QStringLiteral(" fill=\"%1\"").arg(colour(s.fill));
    if (s.stroke.isValid())
        out += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"")
                   .arg(colour(s.stroke), number(s.strokeWidth));
    return out;
}

QString svgShape(const Shape& shape)
{
    if (const auto* r = std::get_if<Rect>(&shape))
        return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"%6/>\n")
            .arg(number(r->box.x()), number(r->box.y()), number(r->box.width()), number(r->box.height()),
                 number(r->radius), svgStyle(r->style));
    if (const auto* c = std::get_if<Circle>(&shape))
        return QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>\n")
            .arg(number(c->centre.x()), number(c->centre.y()), number(c->radius), svgStyle(c->style));
    const auto& p = std::get<Poly>(shape);
    QString points;
    for (const QPointF& pt : p.points) points += number(pt.x()) + ',' + number(pt.y()) + ' ';
    return QStringLiteral("  <%1 points=\"%2\"%3/>\n")
        .arg(p.closed ? QStringLiteral("polygon") : QStringLiteral("polyline"), points.trimmed(), svgStyle(p.style));
}

void setStyle(QPainter& painter, const Style& s)
{
    // The painter keeps its brush and pen between shapes, so both are set each time, or an
    // unfilled line would inherit the last fill.
    painter.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
    painter.setPen(s.stroke.isValid() ? QPen(s.stroke, s.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                      : QPen(Qt::NoPen));
}

void paintShape(QPainter& painter, const Shape& shape)
{
    if (const auto* r = std::get_if<Rect>(&shape)) {
        setStyle(painter, r->style);
        painter.drawRoundedRect(r->box, r->radius, r->radius);
    } else if (const auto* c = std::get_if<Circle>(&shape)) {
        setStyle(painter, c->style);
        painter.drawEllipse(c->centre, c->radius, c->radius);
    } else {
        const auto& p = std::get<Poly>(shape);
        setStyle(painter, p.style);
        const QPolygonF polygon(QList<QPointF>(p.points.begin(), p.points.end()));
        if (p.closed) painter.drawPolygon(polygon);
        else painter.drawPolyline(polygon);
    }
}

} // namespace

QString ToSvg(const Icon& icon)
{
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(number(Grid));
    for (const Shape& shape : icon.shapes) svg += svgShape(shape);
    return svg + QStringLiteral("</svg>\n");
}

QImage Paint(const Icon& icon, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing them keeps the area no shape covers
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grid is a double, so the division keeps its fraction: 256 pixels give 5.333, where integers
    // would give 5. Outline widths scale too.
    painter.scale(pixels / Grid, pixels / Grid);
    for (const Shape& shape : icon.shapes) paintShape(painter, shape);
    return image;
}

} // namespace icons
