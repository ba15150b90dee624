#include "ImageWidget.h"

#include <QPainter>
#include <QScreen>

namespace lab {

QSize ImageWidget::ShownSize() const
{
    // No screen shows more than all of them together: a larger widget is drawn only
    // as far as that, so its memory stays bounded however large it is made.
    const QScreen* s = screen();
    const QSize most = s ? s->virtualSize() : QSize(MostPixels, MostPixels);
    return size().boundedTo(most).boundedTo(QSize(MostPixels, MostPixels));
}

void ImageWidget::Redraw()
{
    const QSize size = ShownSize() * devicePixelRatioF();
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
