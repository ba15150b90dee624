// A saved capture in the bench's window: opened from its file with no port,
// the whole of it in view, and the decoded rows read under the mouse.
#include "AnalyserView.h"
#include "LabWindow.h"
#include "VcdFeed.h"
#include "VcdWriter.h"

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using lpt::Register;

namespace {

class SavedCapture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path = (dir.path() + "/steps.vcd").toStdString();

    void SetUp() override
    {
        // Two coils on, stepping forward every 4 ms from 1 ms; the file ends at 20 ms.
        std::ofstream out(path);
        lpt::VcdWriter vcd(out, 0, lpt::VcdWriter::LevelsOf({0x00, 0x7F, 0x00}));
        for (auto [ms, coils] : {std::pair{1, 3}, {5, 6}, {9, 12}, {13, 9}})
            vcd.Entry({uint64_t(ms) * 1'000'000, Register::Data, uint8_t(coils)});
        vcd.Finish(20'000'000);
    }

    static lab::AnalyserView* analyser(QWidget& window)
    {
        for (QWidget* w : window.findChildren<QWidget*>())
            if (auto* a = dynamic_cast<lab::AnalyserView*>(w)) return a;
        return nullptr;
    }
};

TEST_F(SavedCapture, OpensWholeWithNoInputsAndReadsTheDecodedRowsUnderTheMouse)
{
    lab::LabWindow window(lab::OpenVcdFeed(path));
    EXPECT_TRUE(window.windowTitle().contains(QString::fromStdString(path))) << window.windowTitle().toStdString();
    EXPECT_EQ(window.Inputs(), nullptr) << "no push-buttons: nothing to put them on";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    EXPECT_TRUE(window.Readout().startsWith("D0: 3 edges")) << window.Readout().toStdString();

    lab::AnalyserView* view = analyser(window);
    ASSERT_NE(view, nullptr);
    const int traceWidth = view->width() - lab::AnalyserView::LabelWidth;
    const int x = lab::AnalyserView::LabelWidth + int(traceWidth * 7.0 / 20); // 7 ms: the coils 0110
    const int rows = lab::AnalyserView::LaneTop(lpt::LineCount);
    QTest::mouseMove(view, QPoint(x, rows + lab::DecodedLanes::RowHeight * 3 / 2));
    EXPECT_TRUE(window.Readout().startsWith("stepper D3–D0: coils 0110, forward, two coils, 250.0 steps/s (4.000 ms a step)"))
        << window.Readout().toStdString();
    QTest::mouseMove(view, QPoint(x, rows + lab::DecodedLanes::RowHeight / 2));
    EXPECT_TRUE(window.Readout().startsWith("bus D7–D0: 0x06 = 6 = 00000110")) << window.Readout().toStdString();
}

} // namespace
