#pragma once
// Texts a view draws again and again (bit digits, register names, step
// phases), each laid out once for the painter's font and then only copied:
// shaping the same strings anew every frame cost more than the rest of a frame.
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

namespace lab {

class TextCache {
public:
    // `text` in `box` as QPainter::drawText(box, align, text) places one line,
    // in the painter's font and pen.
    void Draw(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text);
    // The width of `text` in the painter's font.
    qreal Width(QPainter& p, const QString& text) { return laidOut(p, text).size().width(); }

    static constexpr int MostTexts = 512;

private:
    const QStaticText& laidOut(QPainter& p, const QString& text);

    QHash<QString, QStaticText> texts_;
    QFont font_; // the font they were laid out in
};

} // namespace lab
