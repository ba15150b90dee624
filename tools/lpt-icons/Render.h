#pragma once
// Writing an icon out: as SVG text, or painted at a size in pixels.
#include "Shapes.h"

#include <QImage>

namespace icons {

QString ToSvg(const Icon& icon);
QImage Paint(const Icon& icon, int pixels);

} // namespace icons
