#include "Artwork.h"

#include "Sketch.h"

#include <QPainter>

namespace art {

using namespace colour;

namespace {

// ---- Background (A1) -------------------------------------------------------

void drawFloorAndLegs(Sketch& s)
{
    s.Paint(0, 399, 760, 420, Floor);
    s.Line(0, 398, 759, 398, Black);
    for (int x = 4; x < 760; x += 8) s.Line(x, 402, x + 6, 408, SteelDark);
    s.Box(12, 250, 26, 399, SteelDark);
    s.Box(344, 250, 358, 399, SteelDark);
    s.Box(698, 250, 712, 399, SteelDark);
}

// The machine bed; it stands in front of the falling part.
void drawBed(Sketch& s)
{
    s.Box(2, 224, 720, 231, Steel);
    s.Box(6, 230, 716, 251, SteelDark);
    s.Box(26, 234, 93, 247, Plate);
    s.Text(30, 237, "ORVELA 170", Black);
}

// The lower tie bar; the piece between the mould halves is in front of the part.
void drawLowerTieBar(Sketch& s)
{
    s.Box(66, 209, 324, 216, SteelLight);
}

void drawClampUnit(Sketch& s)
{
    // Tie bars, held by nuts on the rear plate and on the fixed platen.
    s.Box(66, 70, 324, 77, SteelLight);
    drawLowerTieBar(s);
    // Clamp cylinder on the rear plate, its ram reaching into the moving platen.
    s.Box(82, 137, 176, 150, SteelLight);
    s.Box(9, 126, 79, 161, Olive);
    s.Box(4, 122, 10, 165, SteelDark);
    s.Box(78, 65, 85, 221, Steel);
    for (int y : {67, 206}) {
        s.Box(68, y, 79, y + 13, SteelDark);
        s.Box(318, y + 2, 324, y + 11, SteelDark);
    }
    // Behind the ejector plate of the open mould: the pocket it leaves when it
    // moves, shown as the ejector erases its old place.
    s.Paint(208, 113, 219, 174, MouldDark);
    s.Line(219, 113, 219, 173, Black);
    // Fixed platen with its mould half; the nozzle comes through the middle.
    s.Box(274, 93, 301, 194, Mould);
    s.Box(274, 116, 283, 171, MouldDark);
    s.Box(300, 65, 319, 221, Steel);
    s.Box(300, 137, 319, 150, SteelDark);
    // Valves of the clamp cylinder and their lines.
    s.Line(22, 116, 22, 125, Pipe);
    s.Line(66, 116, 66, 125, Pipe);
    s.Lamp(14, 99, 30, 116);
    s.Lamp(58, 99, 74, 116);
    s.TextCentred(22, 89, "Y102", Black);
    s.TextCentred(66, 89, "Y101", Black);
}

void drawMouldSensors(Sketch& s)
{
    s.Box(150, 44, 311, 49, SteelDark);
    s.Box(305, 48, 311, 66, SteelDark);
    s.Box(171, 48, 184, 62, Red);
    s.Box(227, 48, 240, 62, GreyGreen);
    s.Text(187, 52, "PO", Black);
    s.Text(243, 52, "PC", Black);
}

void drawCarriageCylinders(Sketch& s)
{
    for (int y : {80, 180}) {
        s.Box(360, y + 7, 424, y + 14, SteelLight);
        s.Box(323, y + 3, 361, y + 18, Olive);
        s.Box(318, y, 324, y + 21, SteelDark);
    }
    // Their valves: back and forward.
    s.Line(330, 72, 330, 82, Pipe);
    s.Line(390, 72, 390, 77, Pipe);
    s.Line(354, 77, 390, 77, Pipe);
    s.Line(354, 77, 354, 82, Pipe);
    s.Lamp(322, 55, 339, 72);
    s.Lamp(382, 55, 399, 72);
    s.TextCentred(330, 45, "Y272", Black);
    s.TextCentred(390, 45, "Y271", Black);
    // End-position sensors of the carriage, on the bed.
    s.Box(402, 210, 415, 225, GreyGreen);
    s.Box(462, 210, 475, 225, Red);
    s.Text(418, 213, "SC", Black);
    s.Text(478, 213, "SO", Black);
    // Slide rail of the injection unit.
    s.Box(484, 221, 700, 225, SteelLight);
}

void drawPowerPack(Sketch& s)
{
    // Valve block of the pump, fed from the pump and feeding the machine.
    s.Line(528, 251, 528, 261, Pipe);
    s.Line(588, 251, 588, 261, Pipe);
    s.Box(524, 262, 592, 296, Steel);
    s.Lamp(534, 270, 551, 287);
    s.Lamp(563, 270, 580, 287);
    s.Text(497, 275, "Y022", Black);
    s.Text(596, 275, "Y021", Black);
    s.Line(572, 296, 572, 301, Pipe); // pipes stop short of the pump outline, which must stay closed
    // Pump and its motor on the tank.
    s.Box(548, 338, 652, 346, SteelDark);
    s.Box(590, 316, 609, 323, SteelLight);
    s.Ellipse(555, 302, 591, 338, White);
    s.Polygon({{573, 303}, {580, 313}, {566, 313}}, Black, {573, 308});
    s.Ellipse(608, 302, 644, 338, Motor);
    s.Text(624, 317, "M", White);
    s.Box(492, 345, 692, 397, Tank);
    s.Box(660, 356, 672, 386, Oil);
    s.Paint(661, 357, 671, 366, Tank);
    s.Line(661, 366, 670, 366, Black);
    // Return line through the unloading valve into the tank; suction line of the pump.
    s.Line(508, 290, 523, 290, Pipe);
    s.Line(508, 290, 508, 366, Pipe);
    s.Line(508, 366, 549, 366, Pipe);
    s.Lamp(550, 358, 567, 375);
    s.TextCentred(558, 379, "Y311", Black);
    s.Line(532, 324, 554, 324, Pipe);
    s.Line(532, 324, 532, 344, Pipe);
}

// The parts bin behind the falling part: its inside and sides.
void drawBinBack(Sketch& s)
{
    s.Box(212, 304, 297, 372, BinInside);
    s.Polygon({{287, 328}, {296, 304}, {296, 371}, {287, 381}}, Bin, {292, 340});
    s.Polygon({{204, 328}, {212, 304}, {212, 328}}, Bin, {210, 322});
}

// The front of the parts bin, in front of the falling part.
void drawBinFront(Sketch& s)
{
    s.Box(204, 328, 288, 382, Bin);
    s.Box(202, 326, 290, 331, SteelLight);
}

void drawForeground(Sketch& s)
{
    drawLowerTieBar(s);
    drawBed(s);
    drawBinFront(s);
}

Sketch drawBackground()
{
    Sketch s(760, 420);
    drawFloorAndLegs(s);
    drawBinBack(s);
    drawPowerPack(s);
    drawClampUnit(s);
    drawMouldSensors(s);
    drawCarriageCylinders(s);
    drawForeground(s);
    return s;
}

// ---- Moving platen (A2) and ejector plate (A3) --------------------------------

QImage drawMouldPlaten()
{
    Sketch s(141, 160);
    // Ejector cylinder on the back of the platen, with its valves and end sensors.
    s.Line(30, 63, 30, 69, Pipe);
    s.Line(63, 63, 63, 69, Pipe);
    s.Box(25, 70, 67, 91, Olive);
    s.Box(19, 64, 26, 97, SteelDark);
    s.Box(66, 66, 77, 95, SteelDark);
    s.Lamp(22, 46, 39, 63);
    s.Lamp(55, 46, 72, 63);
    s.TextCentred(30, 37, "Y103", Black);
    s.TextCentred(63, 37, "Y104", Black);
    s.Box(28, 116, 77, 120, SteelDark);
    s.Box(33, 104, 46, 117, Red);
    s.Box(63, 104, 76, 117, GreyGreen);
    s.TextCentred(39, 123, "TC", Black);
    s.TextCentred(69, 123, "TO", Black);
    // Platen, with the tie bars' bushes, and its mould half.
    s.Box(75, 2, 97, 158, Steel);
    s.Box(75, 5, 97, 17, SteelDark);
    s.Box(75, 143, 97, 156, SteelDark);
    s.Box(96, 30, 141, 131, Mould);
    s.Box(97, 77, 131, 84, SteelLight);
    s.Box(124, 44, 141, 117, MouldDark);
    return s.Image();
}

QImage drawEjectorPlate()
{
    Sketch s(11, 61);
    s.Box(0, 0, 11, 61, SteelLight);
    for (int y : {12, 30, 48}) s.Line(2, y, 8, y, SteelDark);
    return s.Image();
}

// ---- Injection unit (A4) and its rod end (A7) ---------------------------------

void drawScrewSection(Sketch& s, int x1, int x2)
{
    s.Paint(x1, 112, x2, 129, Bore);
    s.Paint(x1, 117, x2, 124, Screw);
    for (int x = x1 + 2; x + 4 < x2; x += 7) s.Line(x, 128, x + 4, 113, Flight);
}

QImage drawInjectionUnit()
{
    Sketch s(362, 200);
    // Carriage: arms reaching to the carriage cylinders' rods, yoke on the barrel.
    s.Box(90, 60, 152, 75, Steel);
    s.Box(90, 160, 152, 175, Steel);
    s.Box(138, 54, 152, 181, Steel);
    s.Ellipse(92, 63, 101, 72, SteelDark);
    s.Ellipse(92, 163, 101, 172, SteelDark);
    // Barrel, cut open between the heater zones to show the screw.
    s.Box(14, 108, 242, 133, Steel);
    drawScrewSection(s, 28, 44);
    drawScrewSection(s, 134, 152);
    drawScrewSection(s, 208, 241);
    s.Box(14, 104, 28, 137, SteelDark);
    s.Polygon({{0, 117}, {14, 111}, {14, 129}, {0, 123}}, Steel, {7, 120});
    s.Box(44, 103, 134, 138, GreyGreen);
    s.Box(152, 103, 208, 138, GreyGreen);
    // Hopper over the feed throat.
    s.Box(211, 63, 230, 109, Steel);
    s.Polygon({{196, 15}, {244, 15}, {229, 64}, {212, 64}}, Hopper, {220, 40});
    for (int y = 22; y < 60; y += 5)
        for (int x = 200 + (y % 10 ? 3 : 0); x < 242; x += 6) {
            const double half = 24.0 - (y - 15) * 15.5 / 49.0;
            if (x > 220 - half + 1 && x < 220 + half - 1) s.Paint(x, y, x + 2, y + 2, Granule);
        }
    s.Box(194, 10, 247, 16, Steel);
    // Injection cylinder, its tail rod and the rod-end sensors.
    s.Box(240, 94, 248, 147, SteelDark);
    s.Box(247, 98, 290, 143, Olive);
    s.Box(289, 100, 295, 141, SteelDark);
    s.Box(294, 117, 324, 124, SteelLight);
    s.Box(293, 107, 332, 111, SteelDark);
    s.Box(295, 94, 306, 108, Red);
    s.Box(315, 94, 326, 108, Red);
    s.TextCentred(300, 85, "DV", Black);
    s.TextCentred(320, 85, "DL", Black);
    // Valves of injection, plasticization and back pressure.
    s.Lamp(241, 52, 258, 69);
    s.Lamp(274, 52, 291, 69);
    s.Text(241, 42, "Y351", Black);
    s.Text(274, 42, "Y352", Black);
    s.Line(249, 69, 249, 93, Pipe);
    s.Line(282, 69, 282, 97, Pipe);
    // Slide shoe on the bed rail, and the bracket carrying it.
    s.Box(252, 142, 286, 187, Steel);
    s.Box(220, 186, 352, 199, SteelDark);
    s.Lamp(257, 167, 275, 184);
    s.Text(227, 172, "Y601", Black);
    return s.Image();
}

// The rod end keeps to the rows of the tail rod (unit y 117-123), which the unit's
// picture covers over the rod end's whole travel: redrawing the unit on the way
// back then covers every earlier copy. An end plate taller than the rod would
// leave its edges behind above and below the rod, where the unit is white.
QImage drawRodEnd()
{
    Sketch s(27, 15);
    s.Box(0, 4, 20, 11, SteelLight);
    s.Box(19, 4, 27, 11, SteelDark);
    return s.Image();
}

// ---- Foreground strip (A5) and the part (A6) ----------------------------------

QImage drawForegroundStrip(const QImage& background)
{
    Sketch only(760, 420);
    drawForeground(only);
    QImage strip(60, 190, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const bool front = only.Image().pixel(215 + x, 193 + y) != White;
            strip.setPixel(x, y, front ? background.pixel(215 + x, 193 + y) : White);
        }
    return strip;
}

QImage drawPart()
{
    Sketch s(28, 42);
    s.Polygon({{1, 0}, {26, 0}, {26, 5}, {23, 5}, {21, 40}, {6, 40}, {4, 5}, {1, 5}}, Granule, {13, 20});
    s.Paint(17, 6, 21, 39, PartShade);
    s.Line(5, 5, 22, 5, Black);
    return s.Image();
}

} // namespace

PictureSet DrawPictures()
{
    PictureSet p;
    p[A1] = drawBackground().Image();
    p[A2] = drawMouldPlaten();
    p[A3] = drawEjectorPlate();
    p[A4] = drawInjectionUnit();
    p[A5] = drawForegroundStrip(p[A1]);
    p[A6] = drawPart();
    p[A7] = drawRodEnd();
    return p;
}

namespace {

void drawKeyed(QImage& onto, const QImage& picture, int x, int y)
{
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb c = picture.pixel(px, py) | 0xFF000000u;
            if (c != White && onto.rect().contains(x + px, y + py)) onto.setPixel(x + px, y + py, c);
        }
}

QImage composite(const QImage& base, const QImage& part, QPoint at)
{
    QImage c = base.convertToFormat(QImage::Format_RGB32);
    QPainter p(&c);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(at, part.convertToFormat(QImage::Format_RGB32));
    return c;
}

} // namespace

QImage ComposeScene(const PictureSet& pictures, int mouldX, int unitX)
{
    QImage scene = pictures[A1].convertToFormat(QImage::Format_RGB32);
    drawKeyed(scene, composite(pictures[A2], pictures[A3], {130, 50}), mouldX, 63);
    drawKeyed(scene, composite(pictures[A4], pictures[A7], {322, 113}), unitX, 23);
    return scene;
}

} // namespace art
