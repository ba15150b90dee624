#pragma once
// Shared by AnalyserView's own files only: the helpers more than one of them needs.
#include <QImage>
#include <QString>
#include <cstring>
#include <string>

namespace lab {

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// `from`'s pixels into `to`, of the same size and format, into the memory `to`
// already has: a new image each frame would fault its pages in afresh.
inline void copyPixels(const QImage& from, QImage& to)
{
    if (to.size() != from.size() || to.format() != from.format() || to.bytesPerLine() != from.bytesPerLine()) {
        const qreal ratio = to.devicePixelRatio();
        to = from.copy();
        to.setDevicePixelRatio(ratio);
        return;
    }
    std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
}

} // namespace lab
