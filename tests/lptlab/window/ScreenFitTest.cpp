// On a desktop of ordinary height the top panels give way: the analyser, whole,
// and both lines of its readout (the figures and the cursors' Δt) are in sight
// without scrolling, in either language.
#include "PrivatePort.h"
#include "Words.h"
#include "sources/JournalFeed.h"
#include "views/AnalyserView.h"
#include "views/DrawnTexts.h"
#include "views/MotorView.h"
#include "window/LabWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using lab::AnalyserView;
using lpt::Register;

namespace {

struct Screen {
    const char* language;
    int width, height;
};

class ScreenFit : public ::testing::TestWithParam<Screen> {};

// What of `w` lies inside `top`'s own rectangle, in `top`'s coordinates.
QRect inside(const QWidget& w, const QWidget& top) { return QRect(w.mapTo(&top, QPoint(0, 0)), w.size()); }

TEST_P(ScreenFit, TheAnalyserAndBothReadoutLinesShowWithoutScrolling)
{
    const Screen s = GetParam();
    words::InLanguage language(s.language);
    PrivatePort port;
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    // The test's screen may be smaller than the one asked about.
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(s.width, s.height);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    for (uint8_t v : {1, 0, 1, 0, 1}) {
        port.Port().Set(Register::Data, v);
        QTest::qWait(2);
    }
    window.Tick();
    lab::AnalyserView* view = window.Analyser();
    QTest::keyClick(view, Qt::Key_S);
    QTest::qWait(200); // the button's shortcut clicks it a moment later
    window.Tick();
    ASSERT_EQ(view->CaptureState().Mode(), lab::CaptureMode::Stopped);
    view->Fit();
    const uint64_t from = window.Lanes().FirstNs(), to = window.Lanes().LastNs();
    view->SetCursors(from + (to - from) / 4, from + (to - from) * 3 / 4);
    lab::DrawnTexts drawn;
    view->Redraw();
    QApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(s.width, s.height));

    // Nothing of the bench scrolls but the top panels.
    for (auto* area : window.findChildren<QAbstractScrollArea*>())
        if (area->isAncestorOf(view)) {
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "the analyser is scrolled at " << s.height << " px";
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "the analyser is scrolled at " << s.width << " px";
        }
    // The analyser whole: its axis, the decoded rows and the readout, and every lane
    // where the desktop is tall enough for the panels and them all; on a lower one
    // the lanes beyond scroll inside it, none squeezed.
    EXPECT_TRUE(window.rect().contains(inside(*view, window))) << "the analyser at " << s.width << "x" << s.height;
    if (s.height >= 1024)
        EXPECT_GE(view->height(), AnalyserView::LaneTop(lpt::LineCount) + lab::DecodedLanes::Height + AnalyserView::ReadoutHeight);
    EXPECT_GE(view->RowsInView(), s.height >= 1024 ? lpt::LineCount : 12) << "lanes in view at " << s.height << " px";
    EXPECT_EQ(view->DecodedTop(), AnalyserView::AxisHeight + view->RowsInView() * AnalyserView::LaneHeight);
    EXPECT_LE(view->DecodedTop() + lab::DecodedLanes::Height, view->height() - AnalyserView::ReadoutHeight);
    EXPECT_EQ(view->visibleRegion(), QRegion(view->rect())) << "part of the analyser is out of sight";

    // The readout's two lines, each drawn where it fits.
    const QStringList lines = view->Readout().split('\n');
    ASSERT_EQ(lines.size(), 2) << view->Readout().toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Δt"))) << lines[1].toStdString();
    bool readoutDrawn = false;
    for (const lab::DrawnText& d : drawn.Texts()) {
        if (d.text != view->Readout()) continue;
        readoutDrawn = true;
        const QFontMetrics m(d.font);
        EXPECT_LE(2 * m.height(), d.box.height()) << "the readout's two lines in a box " << d.box.height() << " px high";
        for (const QString& line : lines) EXPECT_LE(m.horizontalAdvance(line), d.box.width()) << line.toStdString();
        EXPECT_GE(d.box.top(), view->height() - AnalyserView::ReadoutHeight);
        EXPECT_LE(d.box.bottom(), view->height());
    }
    EXPECT_TRUE(readoutDrawn);
    // And the status line below it all.
    QWidget* status = nullptr;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->property("text").toString() == window.StatusText() && !window.StatusText().isEmpty()) status = w;
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(window.rect().contains(inside(*status, window)));
    EXPECT_GE(inside(*status, window).top(), inside(*view, window).bottom());
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenFit,
                         ::testing::Values(Screen{"en", 1366, 704}, Screen{"ru", 1366, 704}, Screen{"en", 1280, 1024},
                                           Screen{"ru", 1280, 1024}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// What the last invalid pattern was fits the motor's panel, each kind in either
// language (the widest names: three and four coils, a jump between two pairs).
class MotorFigures : public ::testing::TestWithParam<const char*> {};

TEST_P(MotorFigures, SayTheLastInvalidPatternWithinThePanel)
{
    words::InLanguage language(GetParam());
    for (const lab::InvalidChange change : {lab::InvalidChange{0, 5}, lab::InvalidChange{1, 7}, lab::InvalidChange{2, 14},
                                            lab::InvalidChange{8, 15}, lab::InvalidChange{3, 12}, lab::InvalidChange{9, 6}}) {
        lab::MotorView motor;
        motor.resize(motor.minimumSize());
        lab::MotorState state;
        state.invalid = 12345;
        state.lastInvalid = change;
        lab::DrawnTexts drawn;
        motor.SetState(state, 0);
        int said = 0;
        for (const lab::DrawnText& d : drawn.Texts()) {
            said += d.text == lab::DecodedLanes::InvalidText(change);
            EXPECT_LE(QFontMetrics(d.font).horizontalAdvance(d.text), d.box.width() + 1)
                << "\"" << d.text.toStdString() << "\" is cut";
            EXPECT_LE(d.box.bottom(), motor.height());
        }
        EXPECT_GE(said, 1) << lab::DecodedLanes::InvalidText(change).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MotorFigures, ::testing::Values("en", "ru"));

} // namespace
