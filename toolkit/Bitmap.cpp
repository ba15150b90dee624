/*
 * Replaces the picture with a resource or a white area, always as Format_RGB32, then hands it to
 * the canvas again.
 */
#include "Bitmap.h"

#include "SysUtils.h"

#include <QCoreApplication>
#include <QFile>

void TBitmap::LoadFromResourceName(const QString& name)
{
    const QString path = QStringLiteral(":/bitmaps/") + name;
    QImage loaded;
    // Throws before image_ is touched, so a failed load keeps the old picture.
    if (!QFile::exists(path) || !loaded.load(path))
        throw EResNotFound(QCoreApplication::translate("toolkit", "Resource %1 not found").arg(name));
    image_ = loaded.convertToFormat(QImage::Format_RGB32);
    canvas_.SetTarget(&image_);
}

void TBitmap::SetSize(int width, int height)
{
    QImage sized(width, height, QImage::Format_RGB32);
    sized.fill(Qt::white);
    image_ = sized;
    canvas_.SetTarget(&image_);
}

TColor TBitmap::TransparentColor() const
{
    if (image_.isNull()) return clWhite;
    // Rows count from 0: at height 16 this reads (0, 15).
    return TColor::FromRgb(image_.pixel(0, image_.height() - 1));
}
