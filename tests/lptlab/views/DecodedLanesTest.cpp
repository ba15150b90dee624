// The decoded rows kept from frame to frame and shifted as the live window
// moves are, pixel for pixel, the rows a window drawn once over the same data
// shows; and the reuse really spares the drawing.
#include "views/DecodedLanes.h"
#include "views/DrawnTexts.h"

#include <QFontMetrics>

#include <QImage>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace lab;
using lpt::Register;

namespace {

struct Writes {
    const char* name;
    // The data register's writes in [from, to), in time order.
    std::function<void(LaneModel&, uint64_t from, uint64_t to)> add;
    double nsPerPixel;
    double pixelRatio;
    bool losses = false; // entries lost now and then: stretches of unknown levels
    uint64_t keepNs = LaneModel::KeepNs; // the model forgets what is older
    bool printer = false; // the bus row decodes the printer handshake
};

// Every `periodNs` from 0, each write getting `value(n)`.
auto every(uint64_t periodNs, std::function<uint8_t(uint64_t)> value)
{
    return [=](LaneModel& m, uint64_t from, uint64_t to) {
        for (uint64_t n = (from + periodNs - 1) / periodNs; n * periodNs < to; ++n)
            if (n > 0) m.Add({n * periodNs, Register::Data, value(n)});
    };
}

const uint8_t Phases[4] = {1, 2, 4, 8};

// A sender at a printer: a byte every `everyNs` while (t % burstEveryNs) < burstNs, its data,
// nStrobe low a quarter of the way to the next and high again half way; every seventh byte's
// data set too shortly before its strobe, and Busy high over every fifth.
auto printing(uint64_t everyNs, uint64_t burstNs, uint64_t burstEveryNs)
{
    return [=](LaneModel& m, uint64_t from, uint64_t to) {
        const auto add = [&](uint64_t t, Register r, uint8_t v) {
            if (t >= from && t < to) m.Add({t, r, v});
        };
        for (uint64_t n = from / everyNs; n * everyNs < to; ++n) {
            const uint64_t t = n * everyNs;
            if (n == 0 || t % burstEveryNs >= burstNs) continue;
            const uint64_t strobe = t + everyNs / 4;
            add(n % 5 == 0 ? t : t + 1, Register::Status, n % 5 == 0 ? 0x5F : 0xDF);
            add(n % 7 == 0 ? strobe - 100 : t + 2, Register::Data, uint8_t('A' + n % 26));
            add(strobe, Register::Control, 0x05);
            add(t + everyNs / 2, Register::Control, 0x04);
        }
    };
}

const Writes Cases[] = {
    // pulsegen at 500 Hz on a 10 ms division: a value every 11 px
    {"pulse 500 Hz", every(1'000'000, [](uint64_t n) { return uint8_t(n & 1); }), 1e6 / 11, 1},
    // a slow stepper with room for the phases' names, now and then reversing
    {"stepper", every(80'000'000, [](uint64_t n) { return Phases[(n / 17 % 2 ? 100 - n : n) % 4]; }), 1e6, 1},
    // a fast stepper on a 10 ms division: steps under 3 px apart, and now and
    // then a late one leaving room for its value
    {"fast stepper",
     [](LaneModel& m, uint64_t from, uint64_t to) {
         static const std::vector<uint64_t> steps = [] {
             std::vector<uint64_t> t{0};
             for (uint64_t n = 1; t.back() < 5'000'000'000; ++n)
                 t.push_back(t.back() + (n % 13 == 0 ? 700'000 : 150'000 + n * 7'919 % 40'000));
             return t;
         }();
         for (size_t n = 1; n < steps.size() && steps[n] < to; ++n)
             if (steps[n] >= from) m.Add({steps[n], Register::Data, Phases[n % 4]});
     },
     1e6 / 11, 1},
    // a stepper far too fast to read: one busy stretch the whole time
    {"busy all the time", every(20'000, [](uint64_t n) { return Phases[n % 4]; }), 1e6 / 11, 1},
    // bursts of changes too close to read, then a quiet value
    {"bursts",
     [](LaneModel& m, uint64_t from, uint64_t to) {
         for (uint64_t t = (from / 10'000 + 1) * 10'000; t < to; t += 10'000)
             if (t % 3'000'000 < 100'000) m.Add({t, Register::Data, uint8_t(t / 10'000 % 7)});
     },
     1e6 / 11, 1},
    // the same pulse on a screen at twice the pixels
    {"pulse, pixel ratio 2", every(1'000'000, [](uint64_t n) { return uint8_t(n & 1); }), 1e6 / 11, 2},
    {"pulse with losses", every(1'000'000, [](uint64_t n) { return uint8_t(n & 1); }), 1e6 / 11, 1, true},
    // a live view running longer than it keeps: its oldest entries trimmed as it goes
    {"busy, oldest forgotten", every(20'000, [](uint64_t n) { return Phases[n % 4]; }), 1e6 / 11, 1, false, 300'000'000},
    // a printer fed a byte every 40 ms on a 1 ms pixel: room for "41 'A' busy"
    {"printer, slow bytes", printing(40'000'000, 1'000'000'000, 1'000'000'000), 1e6, 1, false, LaneModel::KeepNs, true},
    // bursts of bytes 20 us apart, too close to read, among single ones
    {"printer bursts", printing(20'000, 400'000, 7'000'000), 1e6 / 11, 1, false, LaneModel::KeepNs, true},
    {"printer with losses", printing(3'000'000, 1'000'000'000, 1'000'000'000), 1e6 / 11, 1, true, LaneModel::KeepNs, true},
};

// Where two images differ, for the failure message: the columns and rows spanned.
std::string difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return "sizes differ";
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return r.isNull() ? "same pixels" : "pixels differ in x " + std::to_string(r.left()) + "-" + std::to_string(r.right()) +
                                          ", y " + std::to_string(r.top()) + "-" + std::to_string(r.bottom());
}

class DecodedRowsLive : public ::testing::TestWithParam<Writes> {};

TEST_P(DecodedRowsLive, ShiftedFramesMatchAWindowDrawnOnce)
{
    const Writes& w = GetParam();
    LaneModel model(w.keepNs);
    model.Start(0, {0x00, 0x7F, 0x00});
    DecodedLanes kept(model);
    const int width = 1200, label = 92;
    const uint64_t span = uint64_t(w.nsPerPixel * (width - label));
    uint64_t added = 0, drawnIfWhole = 0;
    for (int frame = 1; frame <= 240; ++frame) {
        // Frames 16.67 ms apart; the journal read a little before the window's right edge.
        const uint64_t now = uint64_t(frame) * 16'666'667u;
        const uint64_t readTo = now - 700'000;
        w.add(model, added, readTo);
        if (w.losses && frame % 40 == 20) model.Lost(10);
        added = readTo;
        DecodedLanes::Axis axis{label, width, now > span ? now - span : 0, w.nsPerPixel, model.FirstNs(), readTo, w.pixelRatio};
        axis.printer = w.printer;
        kept.Update(axis);
        drawnIfWhole += uint64_t((width - label) * w.pixelRatio) * DecodedLanes::Rows;
        DecodedLanes fresh(model);
        fresh.Update(axis);
        ASSERT_TRUE(kept.Image() == fresh.Image()) << "frame " << frame << ": " << difference(kept.Image(), fresh.Image());
    }
    EXPECT_LT(kept.DrawnColumns(), drawnIfWhole / 4) << "only what moved in is drawn";
}

INSTANTIATE_TEST_SUITE_P(Writes, DecodedRowsLive, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(DecodedRows, AnUnchangedFrameDrawsNothing)
{
    LaneModel model;
    model.Start(0, {0x00, 0x7F, 0x00});
    model.Add({5'000'000, Register::Data, 0x03});
    DecodedLanes rows(model);
    const DecodedLanes::Axis axis{92, 1000, 0, 100'000, 0, 50'000'000, 1};
    rows.Update(axis);
    const uint64_t drawn = rows.DrawnColumns();
    EXPECT_GT(drawn, 0u);
    rows.Update(axis);
    EXPECT_EQ(rows.DrawnColumns(), drawn);
}

// A bus value in a cell only a little narrower than its text with the crossings'
// full slopes still says what it is: over the crossings' middles, or in its short
// form ("2" for 02), never a blank cell beside cells that show their values.
TEST(DecodedRows, EveryBusCellWithRoomForADigitShowsItsValue)
{
    LaneModel model;
    model.Start(0, {0x00, 0x7F, 0x00});
    constexpr uint64_t NsPerPixel = 1000;
    std::vector<std::pair<uint64_t, uint64_t>> cells; // [from, to) of each value, in ns
    uint64_t t = 10'000;
    for (int width = 12; width <= 30; ++width) {
        model.Add({t, Register::Data, uint8_t(2 + width % 2)}); // 02 and 03 in turn
        cells.push_back({t, t + width * NsPerPixel});
        t += width * NsPerPixel;
    }
    model.Add({t, Register::Data, 0x00});
    DecodedLanes rows(model);
    rows.Update({92, 1000, 0, double(NsPerPixel), 0, t + 100'000, 1});
    const QImage& image = rows.Image();
    for (auto [from, to] : cells) {
        const int x0 = 92 + int(from / NsPerPixel), x1 = 92 + int(to / NsPerPixel);
        int text = 0; // the text's pixels: light, unlike the green outline and fill
        for (int x = x0 + 1; x < x1; ++x)
            for (int y = 4; y < DecodedLanes::RowHeight - 4; ++y) {
                const QColor c = image.pixelColor(x, y);
                text += c.red() > 140 && c.blue() > 140;
            }
        EXPECT_GT(text, 3) << "the bus cell " << x1 - x0 << " px wide, from " << from << " ns, shows no value";
    }
}

// A period's label gives way to a shorter form as the periods narrow ("1.000 ms",
// then "1 ms"), and goes only where even that does not fit; whatever is drawn
// fits its cell.
struct PeriodCell {
    double pixelsPerPeriod;
    bool frequency;
    const char* text; // what each whole period says; empty: nothing
};

class PeriodLabels : public ::testing::TestWithParam<PeriodCell> {};

TEST_P(PeriodLabels, ShortenBeforeTheyGo)
{
    const PeriodCell c = GetParam();
    LaneModel model;
    model.Start(0, {0x00, 0x7F, 0x00});
    constexpr uint64_t Period = 1'000'000; // D0 at 1 kHz
    for (uint64_t n = 1; n <= 60; ++n) model.Add({n * Period / 2, Register::Data, uint8_t(n & 1)});
    DecodedLanes rows(model);
    DecodedLanes::Axis axis{92, 1000, 0, double(Period) / c.pixelsPerPeriod, 0, 30 * Period, 1};
    axis.periodFrequency = c.frequency;
    DrawnTexts drawn;
    rows.Update(axis);
    int said = 0, periods = 0;
    for (const DrawnText& d : drawn.Texts()) {
        if (d.box.left() < 92) continue; // the row's name
        EXPECT_LE(QFontMetricsF(d.font).horizontalAdvance(d.text), d.box.width() + 1) << d.text.toStdString();
        said += d.text == QString::fromUtf8(c.text);
        periods += d.box.top() >= DecodedLanes::Period * DecodedLanes::RowHeight;
    }
    const int whole = int((1000 - 92) / c.pixelsPerPeriod) - 2; // on screen, less the first and the last
    if (*c.text) EXPECT_GE(said, whole) << c.pixelsPerPeriod << " px a period";
    else EXPECT_EQ(periods, 0) << c.pixelsPerPeriod << " px a period";
}

INSTANTIATE_TEST_SUITE_P(Widths, PeriodLabels,
                         ::testing::Values(PeriodCell{90, false, "1.000 ms"}, PeriodCell{60, false, "1.000 ms"},
                                           PeriodCell{50, false, "1 ms"}, PeriodCell{36, false, "1 ms"},
                                           PeriodCell{20, false, ""}, PeriodCell{90, true, "1.000 kHz"},
                                           PeriodCell{60, true, "1 kHz"}, PeriodCell{40, true, "1 kHz"}));

} // namespace
