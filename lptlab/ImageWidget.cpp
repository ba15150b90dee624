#include "ImageWidget.h"

#include <QPainter>

namespace lab {

void ImageWidget::Redraw()
{
    const QSize size = this->size() * devicePixelRatioF();
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatioF());
    Render(image_);
    update();
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void ImageWidget::resizeEvent(QResizeEvent*) { Redraw(); }

} // namespace lab
