// The bench laid out on a 1366-pixel-wide desktop, 768 and 704 high (a screen
// less a panel), live and with a saved capture, in both languages: no control or
// panel is cut, the time axis and both readout lines are in sight together, with
// taller lanes too; hiding a lane moves nothing above it; both windows open
// equally wide.
#include "PrivatePort.h"
#include "Words.h"
#include "sources/JournalFeed.h"
#include "sources/VcdFeed.h"
#include "vcd/VcdWriter.h"
#include "views/AnalyserView.h"
#include "views/ConnectorView.h"
#include "views/InputPanel.h"
#include "views/MotorView.h"
#include "views/RegisterView.h"
#include "window/LabWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using lab::AnalyserView;
using lpt::Line;

namespace {

struct Desk {
    const char* language;
    int height;
    bool file; // a saved capture, else the live bench
};

std::string nameOf(const Desk& d)
{
    return std::string(d.language) + "_1366x" + std::to_string(d.height) + (d.file ? "_file" : "_live");
}

// A stepdrive-like run on D0-D3, saved where the test keeps its files.
std::string savedRun(const QTemporaryDir& dir)
{
    const std::string path = (dir.path() + "/steps.vcd").toStdString();
    std::ofstream out(path);
    lpt::VcdWriter vcd(out, 0, lpt::VcdWriter::LevelsOf({0x00, 0x7F, 0x00}));
    const uint8_t phases[] = {1, 2, 4, 8};
    for (int k = 1; k <= 200; ++k) vcd.Entry({uint64_t(k) * 1'000'000, lpt::Register::Data, phases[k % 4]});
    vcd.Finish(201'000'000);
    return path;
}

class BenchLayout : public ::testing::TestWithParam<Desk> {
protected:
    void SetUp() override
    {
        const Desk d = GetParam();
        language = std::make_unique<words::InLanguage>(d.language);
        if (d.file) window = std::make_unique<lab::LabWindow>(lab::OpenVcdFeed(savedRun(dir)));
        else window = std::make_unique<lab::LabWindow>(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); // the test's screen may be smaller
        window->resize(1366, d.height); // the window at the screen's available size
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Tick();
        QApplication::processEvents();
    }
    // Whole in sight: inside the window and clipped by nothing around it.
    void expectWhole(const QWidget& w, const std::string& what)
    {
        EXPECT_TRUE(window->rect().contains(QRect(w.mapTo(window.get(), QPoint(0, 0)), w.size())))
            << what << " reaches out of the window at " << GetParam().height << " px";
        EXPECT_EQ(w.visibleRegion(), QRegion(w.rect())) << what << " is cut at " << GetParam().height << " px";
    }
    // The axis and both lines of the readout are in sight, at once.
    void expectAxisAndReadout(const std::string& when)
    {
        AnalyserView* view = window->Analyser();
        const QRegion seen = view->visibleRegion();
        const QRect axis(0, 0, view->width(), AnalyserView::AxisHeight);
        const QRect readout(0, view->height() - AnalyserView::ReadoutHeight, view->width(), AnalyserView::ReadoutHeight);
        EXPECT_EQ(seen.intersected(axis), QRegion(axis)) << "the time axis is out of sight " << when;
        EXPECT_EQ(seen.intersected(readout), QRegion(readout)) << "the readout is out of sight " << when;
        EXPECT_TRUE(window->rect().contains(QRect(view->mapTo(window.get(), QPoint(0, 0)), view->size())))
            << "the analyser reaches out of the window " << when;
        EXPECT_EQ(view->Readout().split('\n').size(), 2) << view->Readout().toStdString();
        EXPECT_GT(view->RowsInView(), 0);
    }

    QTemporaryDir dir;
    PrivatePort port;
    std::unique_ptr<words::InLanguage> language;
    std::unique_ptr<lab::LabWindow> window;
};

TEST_P(BenchLayout, NoControlIsCutAndTheAxisAndReadoutShowTogether)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QAbstractSlider*>(w) || qobject_cast<lab::MotorView*>(w) ||
                             qobject_cast<lab::ConnectorView*>(w) || qobject_cast<lab::InputPanel*>(w) ||
                             qobject_cast<lab::RegisterView*>(w);
        // A scroll bar's own parts, and the inside of a spin box, go with their owners.
        if (!control || qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        expectWhole(*w, w->metaObject()->className());
    }
    expectAxisAndReadout("as the bench opens");

    // Taller lanes scroll inside the analyser: the axis and the readout stay.
    lab::LaneLayout taller = window->Analyser()->Layout();
    for (int factor : {2, 3}) {
        taller.SetHeightFactor(factor);
        window->Analyser()->SetLayout(taller);
        QApplication::processEvents();
        expectAxisAndReadout("with lanes " + std::to_string(factor) + " times as tall");
        if (GetParam().height < 1024) EXPECT_LT(window->Analyser()->RowsInView(), lpt::LineCount);
        for (auto* area : window->findChildren<QAbstractScrollArea*>())
            if (area->isAncestorOf(window->Analyser()))
                EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "the bench scrolls with lanes " << factor << " times as tall";
    }
}

// Hiding a lane leaves the analyser where it was and the lanes above the one
// hidden in their strips: the next lane takes its place, under the same mouse.
TEST_P(BenchLayout, HidingALaneMovesNothingAboveIt)
{
    AnalyserView* view = window->Analyser();
    for (int factor : {1, 2}) {
        lab::LaneLayout layout = view->Layout();
        layout.ShowAll();
        layout.SetHeightFactor(factor);
        view->SetLayout(layout);
        QApplication::processEvents();
        const QPoint at = view->mapTo(window.get(), QPoint(0, 0));
        const int d0 = view->StripTop(Line::D0), d1 = view->StripTop(Line::D1);
        ASSERT_GE(d0, 0);
        ASSERT_GE(d1, 0);
        layout.Hide(Line::D1);
        view->SetLayout(layout);
        QApplication::processEvents();
        EXPECT_EQ(view->mapTo(window.get(), QPoint(0, 0)), at) << "the analyser moved, lanes " << factor << "x";
        EXPECT_EQ(view->StripTop(Line::D0), d0) << "D0 moved, lanes " << factor << "x";
        EXPECT_EQ(view->StripTop(Line::D2), d1) << "D2 does not take D1's strip, lanes " << factor << "x";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, BenchLayout,
                         ::testing::Values(Desk{"en", 768, false}, Desk{"ru", 768, false}, Desk{"en", 704, false},
                                           Desk{"ru", 704, false}, Desk{"en", 768, true}, Desk{"ru", 768, true},
                                           Desk{"en", 704, true}, Desk{"ru", 704, true},
                                           // Tall enough for the panels stacked above every lane.
                                           Desk{"en", 1024, false}, Desk{"ru", 1024, true}),
                         [](const auto& info) { return nameOf(info.param); });

// A saved capture's window opens as wide as the live bench's, in either language.
TEST(BenchWidth, TheFileWindowOpensAsWideAsTheLiveOne)
{
    for (const char* language : {"en", "ru"}) {
        words::InLanguage in(language);
        QTemporaryDir dir;
        PrivatePort port;
        lab::LabWindow live(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
        lab::LabWindow file(lab::OpenVcdFeed(savedRun(dir)));
        // As each would open on a screen wide enough (the test's own may be narrower).
        EXPECT_EQ(file.WantedSize().width(), live.WantedSize().width()) << language;
        EXPECT_EQ(file.width(), live.width()) << language;
    }
}

} // namespace
