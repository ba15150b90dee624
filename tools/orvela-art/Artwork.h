#pragma once
// The seven pictures of the moulding-machine mimic, drawn from code so they can
// be reviewed, changed and made again.
#include <QImage>
#include <QRgb>
#include <QString>
#include <array>

namespace art {

// Colours of the artwork. The first six are the ones the program finds at its
// places and recolours; the rest only dress the picture.
namespace colour {
constexpr QRgb White = 0xFFFFFFFF;      // background, left out when drawn transparent
constexpr QRgb Black = 0xFF000000;      // every outline: fills stop here
constexpr QRgb Cream = 0xFFFFFBF0;      // lamps at rest
constexpr QRgb Red = 0xFFFF0000;        // sensors that are made at rest
constexpr QRgb GreyGreen = 0xFFC0DCC0;  // sensors that are open at rest, heater zones
constexpr QRgb Olive = 0xFF808000;      // hydraulic cylinders
constexpr QRgb SteelDark = 0xFF68707C;  // machine bed, caps, brackets
constexpr QRgb Steel = 0xFF9CA4B0;      // platens, barrel, carriage
constexpr QRgb SteelLight = 0xFFC4CAD2; // tie bars, rods, ram
constexpr QRgb Mould = 0xFF96B0CE;      // mould halves
constexpr QRgb MouldDark = 0xFF7890B2;  // cavity and core inserts
constexpr QRgb Bore = 0xFF3C4048;       // inside of the barrel where it is cut open
constexpr QRgb Screw = 0xFF8A8F98;      // screw root
constexpr QRgb Flight = 0xFFD8DCE2;     // screw flights
constexpr QRgb Hopper = 0xFFE6DCC0;     // hopper body
constexpr QRgb Granule = 0xFFFF8C00;    // plastic granules and the moulded part
constexpr QRgb PartShade = 0xFFC86400;  // the part's shaded side
constexpr QRgb Pipe = 0xFF000080;       // hydraulic lines
constexpr QRgb Motor = 0xFF466EA0;      // pump motor
constexpr QRgb Tank = 0xFFB4BCC6;       // oil tank
constexpr QRgb Oil = 0xFFB48C28;        // oil in the sight glass
constexpr QRgb Bin = 0xFF5A7896;        // parts bin, front and sides
constexpr QRgb BinInside = 0xFF3C546E;  // parts bin, inside
constexpr QRgb Plate = 0xFFEAE6DA;      // name plate
constexpr QRgb Floor = 0xFFC8C8C8;      // floor
} // namespace colour

enum Picture { A1, A2, A3, A4, A5, A6, A7, PictureCount };

struct PictureFormat {
    const char* name;
    int width, height;
};

// Names and sizes of the pictures, indexed by Picture.
inline constexpr std::array<PictureFormat, PictureCount> Pictures{{
    {"A1", 760, 420}, // background: the machine at rest without its moving parts
    {"A2", 141, 160}, // moving platen, mould half, ejector cylinder
    {"A3", 11, 61},   // ejector plate
    {"A4", 362, 200}, // injection unit
    {"A5", 60, 190},  // foreground strip over the falling part
    {"A6", 28, 42},   // moulded part
    {"A7", 27, 15},   // rod end of the injection cylinder
}};

using PictureSet = std::array<QImage, PictureCount>;

PictureSet DrawPictures();

// The scene as the program assembles it: the background, the mould composite
// left out where white at (mouldX, 63), the unit composite likewise at (unitX, 23).
QImage ComposeScene(const PictureSet& pictures, int mouldX, int unitX);

} // namespace art
