// The printer row on the analyser: H switches the bus row to it and back, each byte shows as hex
// and character, a faulty one in the trigger's colour with its word, and pointing at the row puts
// the byte in full and the window's text in the readout that Ctrl+C copies.
#include "views/AnalyserView.h"
#include "views/Colours.h"
#include "views/DrawnTexts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using lab::AnalyserView;

namespace {

constexpr uint64_t Ms = 1'000'000, Us = 1'000;
constexpr uint64_t T0 = 1'000'000'000;

struct PrinterBench {
    PrinterBench()
    {
        lanes.Start(T0, {0, 0xDF, 0x04}); // a printer ready, nStrobe high
        uint64_t t = T0 + 10 * Ms;
        // "HELLO" a byte every 10 ms, each data 1 ms before its strobe of 1 ms; the last
        // byte's data changed only 0.2 us before its strobe.
        const std::string text = "HELLO";
        for (size_t k = 0; k < text.size(); ++k, t += 10 * Ms) {
            const uint64_t strobe = t + 1 * Ms;
            lanes.Add({k + 1 < text.size() ? t : strobe - 200, lpt::Register::Data, uint8_t(text[k])});
            lanes.Add({strobe, lpt::Register::Control, 0x05});
            lanes.Add({strobe + 1 * Ms, lpt::Register::Control, 0x04});
        }
        capture.SetDivision(10 * Ms);
        capture.Update(lanes, T0 + 100 * Ms);
        capture.Stop();
        capture.View(T0, T0 + 100 * Ms);
        view.resize(1000, view.sizeHint().height());
        view.SetNow(T0 + 100 * Ms);
        view.Redraw();
    }
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar(k)).toLower());
        QCoreApplication::sendEvent(&view, &press);
    }
    void move(QPoint at)
    {
        QMouseEvent e(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    }
    int xAt(uint64_t t) const
    {
        const double nsPerPixel = double(capture.SpanNs()) / (view.width() - AnalyserView::LabelWidth);
        return AnalyserView::LabelWidth + int((double(t) - double(capture.LeftNs())) / nsPerPixel);
    }
    static int busRowY() { return AnalyserView::LaneTop(lpt::LineCount) + lab::DecodedLanes::RowHeight / 2; }

    lab::LaneModel lanes;
    lab::Capture capture;
    AnalyserView view{lanes, capture};
};

TEST(PrinterRow, HSwitchesTheBusRowToThePrinterAndBack)
{
    PrinterBench b;
    std::vector<QString> texts;
    {
        lab::DrawnTexts drawn;
        b.key(Qt::Key_H);
        for (const lab::DrawnText& t : drawn.Texts()) texts.push_back(t.text);
    }
    EXPECT_TRUE(b.view.Printer());
    for (const char* shown : {"printer", "48 'H'", "45 'E'", "4C 'L'", "4F 'O' set-up"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8(shown)), texts.end()) << shown;
    // The faulty byte's cell is outlined in the trigger's colour (smoothed: near it), the good ones are not.
    const auto hasColour = [&](uint64_t from, uint64_t to, const QColor& colour) {
        const int top = AnalyserView::LaneTop(lpt::LineCount);
        for (int x = b.xAt(from); x < b.xAt(to); ++x)
            for (int y = top; y < top + lab::DecodedLanes::RowHeight; ++y)
                if (const QColor c = b.view.Image().pixelColor(x, y);
                    std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(T0 + 51 * Ms, T0 + 60 * Ms, lab::colours::Trigger)) << "the O, set up too shortly";
    EXPECT_FALSE(hasColour(T0 + 11 * Ms, T0 + 20 * Ms, lab::colours::Trigger)) << "the H";
    b.key(Qt::Key_H);
    EXPECT_FALSE(b.view.Printer());
}

TEST(PrinterRow, PointingAtTheRowReadsTheByteAndTheWindowsText)
{
    PrinterBench b;
    b.view.SetPrinter(true);
    b.move({b.xAt(T0 + 33 * Ms), PrinterBench::busRowY()}); // in the first L's cell
    const QString said = b.view.Readout();
    EXPECT_TRUE(said.contains("printer: 4C 'L', set-up 1.000 ms, strobe 1.000 ms, Busy low, no nAck")) << said.toStdString();
    EXPECT_TRUE(said.contains("5 bytes over the window: “HELLO”")) << said.toStdString();
    EXPECT_FALSE(said.contains("FAULT")) << said.toStdString();
    EXPECT_TRUE(b.view.ReadoutCopy().contains("“HELLO”")) << "Ctrl+C copies it";
    b.move({b.xAt(T0 + 55 * Ms), PrinterBench::busRowY()});
    EXPECT_TRUE(b.view.Readout().contains("FAULT: set-up under 500 ns")) << b.view.Readout().toStdString();
}

} // namespace
