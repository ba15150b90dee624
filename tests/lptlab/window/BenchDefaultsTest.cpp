// What a bench starts with and comes back to: each port's bench where the last
// one on that port was left, a port never seen at the bench's own start, a saved
// capture apart; Reset view (Ctrl+0, the bar's button, the lanes' menu) back to
// that start with the motor's counts afresh; and the invalid patterns said by their coils.
#include "PrivatePort.h"
#include "PrivateSettings.h"
#include "sources/JournalFeed.h"
#include "sources/VcdFeed.h"
#include "views/AnalyserBar.h"
#include "views/AnalyserView.h"
#include "views/MotorView.h"
#include "window/LabWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using lab::AnalyserView;
using lab::LabWindow;
using lpt::Register;

namespace {

constexpr uint64_t Ms = 1'000'000, Us = 1'000;

std::unique_ptr<LabWindow> benchOn(PrivatePort& port)
{
    auto bench = std::make_unique<LabWindow>(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    bench->LoadDefaults();
    return bench;
}

// S, as a user presses it: the button's shortcut clicks it a moment later, as it shows the press.
void stop(LabWindow& w)
{
    QTest::keyClick(w.Analyser(), Qt::Key_S);
    QTest::qWait(200);
    w.Tick();
    ASSERT_EQ(w.Analyser()->CaptureState().Mode(), lab::CaptureMode::Stopped);
}

lab::AnalyserBar& barOf(LabWindow& w) { return *w.findChild<lab::AnalyserBar*>(); }
uint64_t divisionOf(const LabWindow& w) { return w.Analyser()->CaptureState().DivisionNs(); }

// A bench as it starts: 10 ms a division, running, D0's rising edge in the middle, no cursors.
void expectStart(LabWindow& w, const char* what)
{
    EXPECT_EQ(divisionOf(w), 10 * Ms) << what;
    EXPECT_EQ(w.Analyser()->CaptureState().Mode(), lab::CaptureMode::Running) << what;
    EXPECT_EQ(barOf(w).Settings(), lab::TriggerSettings{}) << what;
    EXPECT_FALSE(w.Analyser()->BetweenCursors()) << what;
    EXPECT_FALSE(w.Analyser()->PeriodFrequency()) << what;
    EXPECT_EQ(w.Analyser()->CursorA(), 0u) << what;
    EXPECT_EQ(w.Analyser()->CursorB(), 0u) << what;
}

// Leaves `w` at 100 µs a division, the trigger on either edge at 20 %, the figures between the cursors.
void setUp100Us(LabWindow& w)
{
    for (int k = 0; k < 6; ++k) QTest::keyClick(w.Analyser(), Qt::Key_Plus); // 10 ms, 5, 2, 1, 500 µs, 200, 100
    QTest::keyClick(w.Analyser(), Qt::Key_M);
    lab::TriggerSettings t;
    t.edge = 2;
    t.position = 20;
    barOf(w).Apply(t);
    ASSERT_EQ(divisionOf(w), 100 * Us);
}

TEST(PortDefaults, EachPortsBenchStartsWhereTheLastOneOnThatPortWasLeft)
{
    PrivateSettings settings;
    PrivatePort a, b;
    {
        auto onA = benchOn(a);
        expectStart(*onA, "a port never seen");
        setUp100Us(*onA);
        onA->SaveDefaults();
    }
    {
        auto onB = benchOn(b);
        expectStart(*onB, "port B after A was left at 100 µs");
        onB->SaveDefaults();
    }
    auto backOnA = benchOn(a);
    EXPECT_EQ(divisionOf(*backOnA), 100 * Us);
    EXPECT_EQ(barOf(*backOnA).Settings().edge, 2);
    EXPECT_EQ(barOf(*backOnA).Settings().position, 20);
    EXPECT_TRUE(backOnA->Analyser()->BetweenCursors());
    EXPECT_EQ(backOnA->Analyser()->CaptureState().Mode(), lab::CaptureMode::Running);
    expectStart(*benchOn(b), "port B again, after A came back");
}

TEST(PortDefaults, TheOneSettingOfEveryPortKeptBeforeIsNotReadAndGoesAtTheNextSave)
{
    PrivateSettings settings;
    {
        QSettings old(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
        old.setValue("defaults/division_ns", quint64(100 * Us));
        old.setValue("defaults/trigger_edge", 1);
        old.setValue("defaults/between_cursors", true);
    }
    PrivatePort port;
    auto bench = benchOn(port);
    expectStart(*bench, "a port, with the old setting of before on the account");
    bench->SaveDefaults();
    QSettings after(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
    EXPECT_FALSE(after.contains("defaults/division_ns"));
    EXPECT_FALSE(after.childGroups().contains("defaults")) << after.allKeys().join(' ').toStdString();
}

TEST(PortDefaults, ASavedCaptureNeitherTakesNorLeavesAPortsDefaults)
{
    PrivateSettings settings;
    QTemporaryDir dir;
    const QString path = dir.path() + "/steps.vcd";
    PrivatePort port;
    {
        auto live = benchOn(port);
        live->Tick();
        for (uint8_t coils : {1, 2, 4, 8}) {
            port.Port().Set(Register::Data, coils);
            QTest::qWait(2);
        }
        live->Tick();
        setUp100Us(*live);
        live->SaveDefaults();
        live->SetExportScope(lab::ExportScope::Whole);
        ASSERT_EQ(live->ExportVcdTo(path), QString());
        QFile::remove(lab::SessionPathFor(path));
    }
    const QStringList before = QSettings(QStringLiteral("lptsuite"), QStringLiteral("lptlab")).allKeys();
    LabWindow file(lab::OpenVcdFeed(path.toStdString()));
    const uint64_t fitted = divisionOf(file);
    file.LoadDefaults();
    EXPECT_EQ(divisionOf(file), fitted) << "a file is shown whole, not at a port's time base";
    EXPECT_FALSE(file.Analyser()->BetweenCursors());
    QTest::keyClick(file.Analyser(), Qt::Key_P);
    file.SaveDefaults();
    QSettings now(QStringLiteral("lptsuite"), QStringLiteral("lptlab"));
    EXPECT_EQ(now.allKeys(), before);
    EXPECT_EQ(divisionOf(*benchOn(port)), 100 * Us);
}

// Reset view by each of its ways in, on a bench left far from its start with the
// motor having met an invalid pattern.
struct ResetWay {
    const char* name;
    std::function<void(LabWindow&)> press;
};

// Opens the lanes' menu at a lane's name and picks Reset view there.
void resetFromTheMenu(LabWindow& w)
{
    AnalyserView* view = w.Analyser();
    bool found = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == AnalyserView::tr("Reset view")) {
                found = true;
                EXPECT_EQ(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
                a->trigger();
            }
        menu->close();
    });
    poll.start();
    const QPoint at(10, AnalyserView::LaneTop(0) + 8);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    EXPECT_TRUE(found) << "no Reset view in the lanes' menu";
}

class ResetView : public ::testing::TestWithParam<ResetWay> {};

TEST_P(ResetView, BringsTheBenchBackToItsStartAndCountsTheMotorAfresh)
{
    PrivateSettings settings;
    PrivatePort port;
    LabWindow w(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Tick();
    for (uint8_t coils : {1, 2, 5, 4, 8}) {
        port.Port().Set(Register::Data, coils);
        QTest::qWait(2);
    }
    w.Tick();
    ASSERT_EQ(w.Motor().InvalidPatterns(), 1);
    setUp100Us(w);
    lab::TriggerSettings t = barOf(w).Settings();
    t.holdOffMs = 5;
    t.autoMode = true;
    t.line = 3;
    barOf(w).Apply(t);
    QTest::keyClick(w.Analyser(), Qt::Key_P);
    stop(w);
    w.Analyser()->SetCursors(w.Lanes().FirstNs() + 1, w.Lanes().LastNs());
    ASSERT_EQ(w.Analyser()->CaptureState().Mode(), lab::CaptureMode::Stopped);

    GetParam().press(w);
    // A button's key clicks it a moment later, as it shows the press; the motor's figures follow ten times a second.
    const auto* motor = w.findChild<lab::MotorView*>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Motor().InvalidPatterns() == 0 && motor->Figure(4).isEmpty(); }, 2000));
    expectStart(w, GetParam().name);
    EXPECT_EQ(w.Motor().InvalidPatterns(), 0);
    EXPECT_DOUBLE_EQ(w.Motor().Steps(), 0);
    EXPECT_EQ(motor->Figure(2), lab::MotorView::tr("%1 invalid patterns", nullptr, 0).arg(0));
    EXPECT_EQ(motor->Figure(3), QString()) << "nothing said of an invalid pattern now counted away";
    EXPECT_EQ(motor->Figure(4), QString());
    EXPECT_EQ(motor->Figure(1), lab::MotorView::tr("position %1 steps").arg(0.0, 0, 'f', 1));
    // The capture runs on from now at 10 ms a division, and counts the next invalid pattern.
    port.Port().Set(Register::Data, 10);
    QTest::qWait(20);
    w.Tick();
    EXPECT_EQ(w.Motor().InvalidPatterns(), 1);
    EXPECT_EQ(w.Analyser()->CaptureState().SpanNs(), 100 * Ms);
    EXPECT_GE(w.Analyser()->CaptureState().RightNs(), w.Lanes().LastNs());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ResetView,
    ::testing::Values(ResetWay{"Ctrl0", [](LabWindow& w) { QTest::keyClick(w.Analyser(), Qt::Key_0, Qt::ControlModifier); }},
                      ResetWay{"Button",
                               [](LabWindow& w) {
                                   for (auto* b : w.findChildren<QPushButton*>())
                                       if (b->text() == lab::AnalyserBar::tr("Reset view")) return b->click();
                                   ADD_FAILURE() << "no Reset view button";
                               }},
                      ResetWay{"Menu", resetFromTheMenu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResetViewInAFile, ShowsTheWholeFileAsItOpens)
{
    PrivateSettings settings;
    QTemporaryDir dir;
    const QString path = dir.path() + "/steps.vcd";
    {
        PrivatePort port;
        LabWindow live(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
        live.Tick();
        for (uint8_t coils : {1, 2, 4, 8, 1, 2, 4, 8}) {
            port.Port().Set(Register::Data, coils);
            QTest::qWait(3);
        }
        live.Tick();
        live.SetExportScope(lab::ExportScope::Whole);
        ASSERT_EQ(live.ExportVcdTo(path), QString());
        QFile::remove(lab::SessionPathFor(path));
    }
    LabWindow file(lab::OpenVcdFeed(path.toStdString()));
    const auto& c = file.Analyser()->CaptureState();
    const uint64_t division = c.DivisionNs(), left = c.LeftNs(), span = c.SpanNs();
    for (int k = 0; k < 4; ++k) QTest::keyClick(file.Analyser(), Qt::Key_Plus);
    emit barOf(file).SingleClicked(); // the first trigger in the file, shown
    file.Analyser()->SetCursors(left + span / 3, left + span / 2);
    ASSERT_NE(c.DivisionNs(), division);
    file.ResetView();
    EXPECT_EQ(c.DivisionNs(), division);
    EXPECT_EQ(c.LeftNs(), left);
    EXPECT_EQ(c.SpanNs(), span);
    EXPECT_EQ(c.Mode(), lab::CaptureMode::Stopped);
    EXPECT_FALSE(c.Triggered());
    EXPECT_EQ(file.Analyser()->CursorA(), 0u);
}

// The invalid patterns said by their coils, D0 to D3 as the motor and the lanes name them.
struct Said {
    lab::InvalidChange change;
    const char* text;
};

class InvalidPatterns : public ::testing::TestWithParam<Said> {};

TEST_P(InvalidPatterns, AreSaidByTheirCoils)
{
    EXPECT_EQ(lab::DecodedLanes::InvalidText(GetParam().change).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidPatterns,
                         ::testing::Values(Said{{0, 5}, "D0 and D2 on at once"}, Said{{1, 10}, "D1 and D3 on at once"},
                                           Said{{1, 7}, "D0, D1 and D2 on at once"},
                                           Said{{2, 14}, "D1, D2 and D3 on at once"},
                                           Said{{8, 15}, "all four coils on at once"},
                                           Said{{1, 4}, "D0 → D2, past a phase"},
                                           Said{{3, 12}, "D0+D1 → D2+D3, past a phase"},
                                           Said{{1, 6}, "D0 → D1+D2, past a phase"}));

TEST(InvalidPatterns, TheMotorAndTheStepRowSayWhichCoils)
{
    PrivatePort port;
    LabWindow w(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    w.resize(1366, 704);
    w.show();
    w.Tick();
    for (uint8_t coils : {1, 5, 1, 4}) {
        port.Port().Set(Register::Data, coils);
        QTest::qWait(5);
    }
    const auto* motor = w.findChild<lab::MotorView*>();
    // The figures follow ten times a second: until the fourth write is in, however late
    // a loaded machine brings it (a figure after the second alone says one pattern).
    EXPECT_TRUE(QTest::qWaitFor([&] { return motor->Figure(2) == "2 invalid patterns"; }, 5000));
    EXPECT_EQ(motor->Figure(2).toStdString(), "2 invalid patterns");
    EXPECT_EQ(motor->Figure(3).toStdString(), "the last of them:");
    EXPECT_EQ(motor->Figure(4).toStdString(), "D0 → D2, past a phase");
    // The step row under the mouse at the opposing coils' write.
    AnalyserView* view = w.Analyser();
    stop(w);
    view->Fit();
    w.Tick();
    const lab::LaneModel& lanes = w.Lanes();
    const lab::Lane& d2 = lanes.LaneOf(lpt::Line::D2);
    ASSERT_GE(d2.Edges().size(), 2u);
    // Between 1 to 5, where D2 comes on beside D0, and 5 to 1.
    const uint64_t at = (d2.Edges()[0] + d2.Edges()[1]) / 2;
    const auto& c = view->CaptureState();
    const int x = AnalyserView::LabelWidth +
                  int(double(at - c.LeftNs()) / double(c.SpanNs()) * (view->width() - AnalyserView::LabelWidth));
    const int y = view->DecodedTop() + lab::DecodedLanes::RowHeight + 8;
    QMouseEvent move(QEvent::MouseMove, QPoint(x, y), view->mapToGlobal(QPoint(x, y)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    view->Redraw();
    EXPECT_TRUE(view->Readout().startsWith(QStringLiteral("stepper D3–D0: coils 0101, invalid: D0 and D2 on at once")))
        << view->Readout().toStdString();
}

} // namespace
