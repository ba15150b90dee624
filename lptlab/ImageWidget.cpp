/*
 * Renders into an image of device pixels on request or on resize, and paints by copying from it.
 */
#include "ImageWidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace lab {

void ImageWidget::Redraw()
{
    const QSize size = this->size() * devicePixelRatioF();
    // At an unchanged size the image is reused, so Render starts on the previous picture.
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
    // The source is in image pixels: at ratio 2, x = 10 reads from 20.
    if (!image_.isNull())
        p.drawImage(r, image_, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void ImageWidget::resizeEvent(QResizeEvent*) { Redraw(); }

} // namespace lab
