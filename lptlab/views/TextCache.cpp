#include "TextCache.h"

#include "DrawnTexts.h"

#include <QPainter>

namespace lab {

const QStaticText& TextCache::laidOut(QPainter& p, const QString& text)
{
    if (p.font() != font_) {
        texts_.clear();
        font_ = p.font();
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // A view draws a handful of texts; one that shows ever new ones (a
        // running count) would otherwise grow this without bound.
        if (texts_.size() >= MostTexts) texts_.clear();
        it = texts_.insert(text, QStaticText(text));
        it->setTextFormat(Qt::PlainText);
        it->prepare(QTransform(), font_);
    }
    return *it;
}

void TextCache::Draw(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text)
{
    DrawnTexts::Note(p, box, text);
    const QStaticText& t = laidOut(p, text);
    const QSizeF size = t.size();
    qreal x = box.left();
    if (align & Qt::AlignHCenter) x = box.center().x() - size.width() / 2;
    else if (align & Qt::AlignRight) x = box.right() - size.width();
    qreal y = box.top();
    if (align & Qt::AlignVCenter) y = box.center().y() - size.height() / 2;
    else if (align & Qt::AlignBottom) y = box.bottom() - size.height();
    p.drawStaticText(QPointF(x, y), t);
}

} // namespace lab
