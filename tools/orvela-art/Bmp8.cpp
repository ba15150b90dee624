/*
 * Builds the whole BMP in memory and writes it to disk in one call. A first pass over the pixels
 * gives each new colour the next palette index; a second looks those indices up as pixel bytes.
 * Both passes force alpha to opaque, because a key built differently would miss the hash and
 * silently become index 0.
 */
#include "Bmp8.h"

#include <QFile>
#include <QHash>
#include <QVector>

#include <cstdint>

namespace art {

namespace {

void put16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QString WriteBmp8(const QImage& picture, const QString& path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();

    // Palette in order of first appearance, scanning from the top.
    QVector<QRgb> palette;
    QHash<QRgb, int> index;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = rgb.pixel(x, y) | 0xFF000000u;
            if (index.contains(c)) continue;
            // Tested only for a colour not yet listed, so exactly 256 colours pass and the 257th
            // fails before a file is opened.
            if (palette.size() == 256) return QStringLiteral("%1: more than 256 colours").arg(path);
            index.insert(c, int(palette.size()));
            palette.append(c);
        }

    // BMP rows are padded to a multiple of four bytes: width 141 gives 144, while 760 stays 760.
    const int stride = (w + 3) & ~3;
    const uint32_t headerSize = 14 + 40 + 256 * 4;
    const uint32_t dataSize = uint32_t(stride) * uint32_t(h);
    QByteArray b;
    b.reserve(int(headerSize + dataSize));
    b.append("BM", 2);
    put32(b, headerSize + dataSize);
    put32(b, 0);
    put32(b, headerSize);
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, 8);
    put32(b, 0); // no compression
    put32(b, dataSize);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    // Unused entries are written too, since the pixel offset in the header counts a full table: 14
    // + 40 + 1024 = 1078.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    // A positive height in the header means the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) b.append(char(index.value(rgb.pixel(x, y) | 0xFF000000u)));
        for (int x = w; x < stride; ++x) b.append(char(0));
    }

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("open(%1): %2").arg(path, f.errorString());
    if (f.write(b) != b.size()) return QStringLiteral("write(%1): %2").arg(path, f.errorString());
    f.close();
    // Buffered bytes may reach the disk only on closing, so a late failure shows up here.
    if (f.error() != QFileDevice::NoError) return QStringLiteral("close(%1): %2").arg(path, f.errorString());
    return {};
}

} // namespace art
