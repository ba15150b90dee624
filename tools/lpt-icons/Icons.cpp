// The five icons. Each sits on the same light faceplate with a dark rim, the grey of
// the programs' own windows, and uses one palette: red lamps, a dark screen with a
// blue trace, brushed-steel parts.
#include "Shapes.h"

namespace icons {
namespace {

const QColor Ink("#263238");        // outlines and dark parts
const QColor Plate("#eceff1");      // the faceplate
const QColor Rim("#455a64");        // the faceplate's edge
const QColor LampOn("#e53935");     // a lit lamp, an energised coil's marker
const QColor LampOff("#b0bec5");    // a dark lamp
const QColor Screen("#10243a");     // an instrument's screen
const QColor ScreenGrid("#2e4a66"); // its graticule
const QColor Trace("#4fc3f7");      // a signal drawn on the screen
const QColor Steel("#90a4ae");
const QColor DarkSteel("#607d8b");
const QColor Copper("#b87333");
const QColor CopperLit("#ff7043");
const QColor Olive("#808000");      // the machine's hydraulic cylinders
const QColor Mould("#8fa8c8");
const QColor Barrel("#bfddbf");
const QColor Granules("#f0a030");   // the hopper's plastic
const QColor Pins("#ffca28");

Style filled(QColor c) { return {c, {}, 0}; }
Style outlined(QColor fill, QColor line, double width) { return {fill, line, width}; }
Style line(QColor c, double width) { return {{}, c, width}; }

// A new icon, its faceplate already drawn.
Icon onFaceplate(const char* name) { return Icon{name, {Rect{{3, 3, 42, 42}, 8, outlined(Plate, Rim, 1.5)}}}; }

// A square wave between the heights low and high, from x0 to x1, edges `half` apart.
Poly squareWave(double x0, double x1, double half, double low, double high, double width)
{
    std::vector<QPointF> pts{{x0, low}};
    double level = low;
    for (double x = x0 + half / 2; x < x1; x += half) {
        pts.push_back({x, level});
        level = level == low ? high : low;
        pts.push_back({x, level});
    }
    pts.push_back({x1, level});
    return Poly{pts, false, line(Trace, width)};
}

// An instrument's screen with its graticule and a square wave across it.
void scope(std::vector<Shape>& s, QRectF box, double traceWidth)
{
    s.push_back(Rect{box, 3, filled(Screen)});
    for (double f : {0.25, 0.5, 0.75}) {
        const double x = box.left() + box.width() * f;
        s.push_back(Poly{{{x, box.top() + 2}, {x, box.bottom() - 2}}, false, line(ScreenGrid, 0.7)});
    }
    const double y = box.center().y();
    s.push_back(Poly{{{box.left() + 2, y}, {box.right() - 2, y}}, false, line(ScreenGrid, 0.7)});
    const double margin = box.height() * 0.22;
    s.push_back(squareWave(box.left() + 2.5, box.right() - 2.5, box.width() / 5 + 0.2, box.bottom() - margin,
                           box.top() + margin, traceWidth));
}

// lptregs: one register's column of eight bit lamps, bit 0 at the top.
Icon registers()
{
    Icon icon = onFaceplate("lptregs");
    auto& s = icon.shapes;
    s.push_back(Rect{{15.5, 5.5, 17, 37}, 3, filled(Ink)});
    const bool lit[8] = {true, false, true, true, false, false, true, false};
    for (int bit = 0; bit < 8; ++bit)
        s.push_back(Rect{{18.5, 7.9 + bit * 4.2, 11, 3}, 1.2, filled(lit[bit] ? LampOn : DarkSteel)});
    return icon;
}

// pulsegen: a square wave on an oscilloscope's screen.
Icon pulses()
{
    Icon icon = onFaceplate("pulsegen");
    auto& s = icon.shapes;
    scope(s, {7, 9, 34, 30}, 2.4);
    return icon;
}

// stepdrive: a stepper motor seen end on, one coil energised and the rotor's
// marker turned towards it.
Icon motor()
{
    Icon icon = onFaceplate("stepdrive");
    auto& s = icon.shapes;
    s.push_back(Rect{{7.5, 7.5, 33, 33}, 5, outlined(Steel, Ink, 1.2)});
    for (QPointF bolt : {QPointF(12, 12), QPointF(36, 12), QPointF(12, 36), QPointF(36, 36)})
        s.push_back(Circle{bolt, 1.5, filled(Ink)});
    s.push_back(Circle{{24, 24}, 13, filled(DarkSteel)});
    const QRectF coils[4] = {{20.5, 11.5, 7, 6}, {30.5, 20.5, 6, 7}, {20.5, 30.5, 7, 6}, {11.5, 20.5, 6, 7}};
    for (int i = 0; i < 4; ++i) s.push_back(Rect{coils[i], 1.2, outlined(i == 0 ? CopperLit : Copper, Ink, 0.8)});
    s.push_back(Circle{{24, 24}, 5, outlined(Plate, Ink, 1)});
    s.push_back(Poly{{{24, 24}, {24, 19.8}}, false, line(LampOn, 1.8)});
    s.push_back(Circle{{24, 24}, 1.3, filled(Ink)});
    return icon;
}

// orvela: the injection-moulding machine on its table: clamping cylinder, the two
// mould halves between their platens, the barrel with its hopper.
Icon machine()
{
    Icon icon = onFaceplate("orvela");
    auto& s = icon.shapes;
    s.push_back(Rect{{7, 35, 3, 7}, 0.5, filled(Rim)});                 // legs
    s.push_back(Rect{{38, 35, 3, 7}, 0.5, filled(Rim)});
    s.push_back(Rect{{5, 32.5, 38, 3.5}, 0.8, filled(Ink)});            // table
    s.push_back(Poly{{{11, 17}, {27, 17}}, false, line(DarkSteel, 1.2)}); // tie bars
    s.push_back(Poly{{{11, 28}, {27, 28}}, false, line(DarkSteel, 1.2)});
    s.push_back(Rect{{5.5, 19.5, 7, 7}, 0.8, outlined(Olive, Ink, 0.8)}); // clamp cylinder
    s.push_back(Rect{{12, 14, 3, 18.5}, 0.6, filled(DarkSteel)});        // moving platen
    s.push_back(Rect{{15, 16.5, 4.5, 13}, 0.6, outlined(Mould, Ink, 0.8)});
    s.push_back(Rect{{20.5, 16.5, 4.5, 13}, 0.6, outlined(Mould, Ink, 0.8)});
    s.push_back(Rect{{25, 14, 3, 18.5}, 0.6, filled(DarkSteel)});        // fixed platen
    s.push_back(Rect{{33, 25, 5, 7.5}, 0.5, filled(Rim)});               // barrel's stand
    s.push_back(Poly{{{29, 21}, {27.5, 23}, {29, 25}}, true, filled(Ink)}); // nozzle
    s.push_back(Rect{{29, 20, 12, 6}, 1, outlined(Barrel, Ink, 0.8)});
    s.push_back(Rect{{35, 15, 2.5, 5}, 0, filled(DarkSteel)});           // hopper's neck
    s.push_back(Poly{{{31.5, 7}, {41, 7}, {37.5, 15}, {35, 15}}, true, outlined(Granules, Ink, 0.8)});
    return icon;
}

// lptlab: the port's 25-pin connector under an analyser's trace.
Icon bench()
{
    Icon icon = onFaceplate("lptlab");
    auto& s = icon.shapes;
    scope(s, {7, 6.5, 34, 18}, 2);
    s.push_back(Poly{{{6, 27.5}, {42, 27.5}, {38.5, 41}, {9.5, 41}}, true, outlined(Steel, Ink, 1.2)});
    s.push_back(Poly{{{9.5, 30}, {38.5, 30}, {36, 38.5}, {12, 38.5}}, true, filled(Ink)});
    for (int i = 0; i < 13; ++i) s.push_back(Circle{{12 + i * 2.0, 32.3}, 0.75, filled(Pins)});
    for (int i = 0; i < 12; ++i) s.push_back(Circle{{13 + i * 2.0, 36.2}, 0.75, filled(Pins)});
    return icon;
}

} // namespace

std::vector<Icon> SuiteIcons() { return {registers(), pulses(), motor(), machine(), bench()}; }

} // namespace icons
