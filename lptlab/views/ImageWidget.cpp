#include "ImageWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

namespace lab {

QSize ImageWidget::ShownSize() const
{
    // Nothing shows more than all the screens together, or than the bench's own
    // content where it scrolls on a small screen: a larger widget is drawn only as
    // far as that, so its memory stays bounded however large it is made.
    const QScreen* s = screen();
    const QSize screens = s ? s->virtualSize() : QSize(0, 0);
    return size().boundedTo(screens.expandedTo(QSize(MostScrolled, MostScrolled)));
}

void ImageWidget::Redraw()
{
    const QSize size = ShownSize() * devicePixelRatioF();
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatioF());
    Render(image_);
    shown_ = true;
    ++renders_;
    update();
}

void ImageWidget::paintEvent(QPaintEvent* event)
{
    // Only the part the window system asks for.
    QPainter p(this);
    const QRect r = event->rect();
    const qreal ratio = image_.devicePixelRatio();
    if (!image_.isNull())
        p.drawImage(r, image_, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void ImageWidget::resizeEvent(QResizeEvent*) { Redraw(); }

} // namespace lab
