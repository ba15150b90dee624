// The picture files themselves: format, sizes, transparent keys, and that they
// are exactly what the generator draws today.
#include "ArtScene.h"
#include "Artwork.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace arttest;

namespace {

struct Size {
    int pic, width, height;
};

const Size sizes[] = {
    {A1, 760, 420}, {A2, 141, 160}, {A3, 11, 61}, {A4, 362, 200},
    {A5, 60, 190},  {A6, 28, 42},   {A7, 27, 15},
};

// Reads the bytes from last to first, so the lowest address ends up as the lowest byte: F8 02 00
// 00 gives 0x2F8, which is 760. The caller has to make sure that at + bytes stays within the
// array.
uint32_t le(const QByteArray& b, int at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

} // namespace

TEST(OrvelaArtFiles, EachPictureIsAnUncompressed256ColourBmpOfItsSize)
{
    for (const Size& s : sizes) {
        SCOPED_TRACE(ResPath(s.pic).toStdString());
        QFile f(ResPath(s.pic));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // The file header (14 bytes) and info header (40 bytes) must be present before the fixed
        // offsets below are read, so this has to end the test rather than let it go on.
        ASSERT_GE(b.size(), 54);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        EXPECT_EQ(le(b, 18, 4), uint32_t(s.width));
        // A BMP stored top-down has a negative height, so this also requires the bottom-up row
        // order.
        EXPECT_EQ(le(b, 22, 4), uint32_t(s.height));
        EXPECT_EQ(le(b, 28, 2), 8u) << "bits per pixel";
        EXPECT_EQ(le(b, 30, 4), 0u) << "compression";

        QImage img;
        ASSERT_TRUE(img.loadFromData(b, "BMP"));
        EXPECT_EQ(img.format(), QImage::Format_Indexed8);
        EXPECT_EQ(img.size(), QSize(s.width, s.height));
        // No picture uses the colour the fill checks paint with.
        const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
        // FillFrom finds filled pixels by comparing the scene before and after, so a pixel that
        // already had this colour would be missed.
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) ASSERT_NE(rgb.pixel(x, y), qRgb(1, 2, 3));
    }
}

TEST(OrvelaArtFiles, PicturesDrawnTransparentHaveAWhiteBottomLeftPixel)
{
    for (int pic : {A2, A4, A5, A6, A7}) {
        // A2 and A4 matter through their composites: A3 and A7 are drawn away from the bottom-left
        // corner, so the mould and the unit keep this pixel.
        const QImage& img = Loaded().bmp[size_t(pic)].Image();
        EXPECT_EQ(img.pixel(0, img.height() - 1) | 0xFF000000u, qRgb(255, 255, 255)) << "A" << pic + 1;
    }
    // The unit's top-left corner shows lamp Y272 through it; the ejector plate,
    // drawn opaque, must not punch white holes into the mould composite.
    const QImage& unit = Loaded().bmp[A4].Image();
    // With the unit forward at (274,23), the lamp covers x 48-64 and y 32-48 of the unit, inside
    // this 80x60 corner.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(unit.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    const QImage& plate = Loaded().bmp[A3].Image();
    for (int y = 0; y < plate.height(); ++y)
        for (int x = 0; x < plate.width(); ++x) ASSERT_NE(plate.pixel(x, y), qRgb(255, 255, 255));
}

TEST(OrvelaArtFiles, ForegroundStripRepeatsTheBackgroundWhereItIsNotWhite)
{
    const QImage& strip = Loaded().bmp[A5].Image();
    const QImage& back = Loaded().bmp[A1].Image();
    // Counts the compared pixels, so that a nearly all-white strip, which skips almost every
    // comparison, cannot pass.
    int drawn = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            if (strip.pixel(x, y) == qRgb(255, 255, 255)) continue;
            ++drawn;
            ASSERT_EQ(strip.pixel(x, y), back.pixel(215 + x, 193 + y)) << x << "," << y;
        }
    // Tie bar, bed and the bin's front make up a good part of the strip.
    EXPECT_GT(drawn, strip.width() * strip.height() / 4);
}

TEST(OrvelaArtFiles, CommittedPicturesAreWhatTheGeneratorDraws)
{
    const art::PictureSet drawn = art::DrawPictures();
    for (int i = 0; i < PicCount; ++i) {
        SCOPED_TRACE(ResPath(i).toStdString());
        const QImage& file = Loaded().bmp[size_t(i)].Image();
        // Colours are compared, not file bytes, so a different palette order makes no difference.
        const QImage now = drawn[size_t(i)].convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(file.size(), now.size());
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x)
                ASSERT_EQ(file.pixel(x, y), now.pixel(x, y)) << "differs at " << x << "," << y
                                                             << ": run orvela-art orvela/res";
    }
}
