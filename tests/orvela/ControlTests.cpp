// The nine buttons with their interlocks, clicks made during an animation, and
// the automatic cycle started and stopped.
#include "OrvelaFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

namespace {

struct InterlockCase {
    const char* name;
    std::vector<int> before; // buttons clicked first
    bool inCycle;            // the cycle's flag set after them
    int button;
    bool runs;
    int unitX, mouldX;
    uint8_t nozzleForward, mouldClosed;
};

void PrintTo(const InterlockCase& c, std::ostream* os) { *os << c.name; }

class InterlockTest : public OrvelaTest, public ::testing::WithParamInterface<InterlockCase> {};

TEST_P(InterlockTest, RunsOnlyWhenItsConditionHolds)
{
    const InterlockCase& c = GetParam();
    for (int b : c.before) Click(b);
    CycleActive = c.inCycle;
    const int framesBefore = clock.Frames();
    const QImage sceneBefore = Scene->Image().copy();
    Click(c.button);
    EXPECT_EQ(clock.Frames() > framesBefore, c.runs);
    if (!c.runs) {
        EXPECT_TRUE(Scene->Image() == sceneBefore);
    }
    EXPECT_EQ(UnitX, c.unitX);
    EXPECT_EQ(MouldX, c.mouldX);
    EXPECT_EQ(NozzleForward, c.nozzleForward);
    EXPECT_EQ(MouldClosed, c.mouldClosed);
    EXPECT_EQ(CycleActive, c.inCycle);
}

const InterlockCase InterlockCases[] = {
    {"NozzleForwardAtStart", {}, false, 1, true, 274, 79, 1, 0},
    {"NozzleForwardWhenForward", {1}, false, 1, false, 274, 79, 1, 0},
    {"NozzleForwardInCycle", {}, true, 1, false, 332, 79, 0, 0},
    {"NozzleBackAtStart", {}, false, 2, false, 332, 79, 0, 0},
    {"NozzleBackWhenForward", {1}, false, 2, true, 332, 79, 0, 0},
    {"NozzleBackInCycle", {1}, true, 2, false, 274, 79, 1, 0},
    {"MouldCloseAtStart", {}, false, 3, true, 332, 133, 0, 1},
    {"MouldCloseWhenClosed", {3}, false, 3, false, 332, 133, 0, 1},
    {"MouldCloseInCycle", {}, true, 3, false, 332, 79, 0, 0},
    {"MouldOpenAtStart", {}, false, 4, false, 332, 79, 0, 0},
    {"MouldOpenWhenClosed", {3}, false, 4, true, 332, 79, 0, 0},
    {"MouldOpenInCycle", {3}, true, 4, false, 332, 133, 0, 1},
    {"EjectorAtStart", {}, false, 5, true, 332, 79, 0, 0},
    {"EjectorWithMouldClosed", {3}, false, 5, false, 332, 133, 0, 1},
    {"EjectorAfterMouldReopened", {3, 4}, false, 5, true, 332, 79, 0, 0},
    {"EjectorInCycle", {}, true, 5, false, 332, 79, 0, 0},
    {"InjectionAtStart", {}, false, 8, true, 332, 79, 0, 0},
    {"InjectionWithNozzleForwardMouldClosed", {1, 3}, false, 8, true, 274, 133, 1, 1},
    {"InjectionInCycle", {}, true, 8, false, 332, 79, 0, 0},
    {"StopWhileNoCycle", {}, false, 7, false, 332, 79, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Orvela, InterlockTest, ::testing::ValuesIn(InterlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrvelaTest, CycleThenStopLeavesTheMachineAsBefore)
{
    Click(6);
    EXPECT_EQ(UnitX, 274);
    EXPECT_EQ(CycleActive, 1);
    EXPECT_TRUE(Form().Timer1->Enabled());
    EXPECT_FALSE(Form().BitBtn6->Enabled());
    EXPECT_TRUE(Form().BitBtn7->Enabled());
    Click(6); // disabled now
    EXPECT_EQ(UnitX, 274);

    const int before = clock.Frames();
    Form().Timer1Timer();
    EXPECT_EQ(clock.Frames() - before, 28 + 52 + 28 + 61); // close, inject, open, eject
    EXPECT_EQ(MouldX, 79);
    EXPECT_EQ(UnitX, 274);
    EXPECT_EQ(EjectorX, 208);

    Click(7);
    EXPECT_EQ(UnitX, 332);
    EXPECT_EQ(MouldX, 79);
    EXPECT_EQ(CycleActive, 0);
    EXPECT_FALSE(Form().Timer1->Enabled());
    EXPECT_TRUE(Form().BitBtn6->Enabled());
    EXPECT_FALSE(Form().BitBtn7->Enabled());
    EXPECT_EQ(std::tuple(NozzleForward, MouldClosed), std::tuple(0, 0));
    EXPECT_EQ(RegionColour(SO), clRed);
    EXPECT_EQ(RegionColour(PO), clRed);

    Click(1); // the manual buttons work again
    EXPECT_EQ(UnitX, 274);
}

// The cycle moves the parts by fixed amounts, so it first brings them to where it
// starts: the mould open, the nozzle forward. They never pass their end positions.
class CycleFromHandTest : public OrvelaTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(CycleFromHandTest, PartsStayBetweenTheirStops)
{
    const auto [nozzleByHand, mouldByHand] = GetParam();
    if (nozzleByHand) Click(1);
    if (mouldByHand) Click(3);
    int minUnit = UnitX, maxUnit = UnitX, minMould = MouldX, maxMould = MouldX;
    clock.OnFrame = [&](int) {
        minUnit = std::min(minUnit, UnitX), maxUnit = std::max(maxUnit, UnitX);
        minMould = std::min(minMould, MouldX), maxMould = std::max(maxMould, MouldX);
    };
    Click(6);
    EXPECT_EQ(std::tuple(UnitX, MouldX, NozzleForward, MouldClosed, CycleActive), std::tuple(274, 79, 0, 0, 1));
    Form().Timer1Timer();
    Form().Timer1Timer();
    Click(7);
    EXPECT_EQ(std::tuple(minUnit, maxUnit, minMould, maxMould), std::tuple(274, 332, 79, 133));
    EXPECT_EQ(std::tuple(UnitX, MouldX, NozzleForward, MouldClosed), std::tuple(332, 79, 0, 0));
    Click(1);
    Click(3);
    EXPECT_EQ(std::tuple(UnitX, MouldX), std::tuple(274, 133));
}

INSTANTIATE_TEST_SUITE_P(Orvela, CycleFromHandTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "NozzleForward" : "NozzleBack")
                                  + (std::get<1>(info.param) ? "MouldClosed" : "MouldOpen");
                         });

TEST_F(OrvelaTest, SecondClickDuringItsAnimationIsHandledAfterAndDoesNothing)
{
    int clicks = 0; // presses seen: the button's own click handler runs only on release
    QObject::connect(Form().BitBtn1, &QPushButton::pressed, [&] { ++clicks; });
    clock.OnFrame = [&](int frame) {
        EXPECT_EQ(clicks, 1) << "frame " << frame;
        if (frame == 10) PostClick(1);
    };
    PostClick(1);
    HandleMessages();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(clock.Frames(), 59);
    EXPECT_EQ(UnitX, 274);
    EXPECT_EQ(NozzleForward, 1);
}

TEST_F(OrvelaTest, ClicksDuringAnAnimationRunInOrderAfterIt)
{
    std::vector<int> path;
    clock.OnFrame = [&](int frame) {
        path.push_back(UnitX);
        if (frame == 5) PostClick(2); // nozzle back, made while it still moves forward
    };
    PostClick(1);
    HandleMessages();
    ASSERT_EQ(path.size(), 118u);
    EXPECT_EQ(path[57], 274); // the forward move ran to its end first
    EXPECT_TRUE(std::is_sorted(path.begin(), path.begin() + 58, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(path.begin() + 59, path.end()));
    EXPECT_EQ(UnitX, 332);
    EXPECT_EQ(NozzleForward, 0);
}

TEST_F(OrvelaTest, ManualClicksDuringACycleFindItActive)
{
    Click(6);
    Form().Timer1->SetEnabled(false); // the ticks are played by hand here
    clock.OnFrame = [&](int frame) {
        if (frame == 70) PostClick(1), PostClick(3), PostClick(4), PostClick(5), PostClick(8);
    };
    Form().Timer1Timer();
    const int framesAfterCycle = clock.Frames();
    const QImage scene = Scene->Image().copy();
    HandleMessages();
    EXPECT_EQ(clock.Frames(), framesAfterCycle);
    EXPECT_TRUE(Scene->Image() == scene);
    EXPECT_EQ(std::tuple(UnitX, MouldX, NozzleForward, MouldClosed), std::tuple(274, 79, 0, 0));
}

// Stop clicked during a cycle waits until the cycle has ended; the timer's next tick
// sees it first and plays no further cycle.
TEST_F(OrvelaTest, StopDuringACycleTakesEffectWhenItEnds)
{
    Click(6);
    int closings = 0, lastMould = MouldX, firstFrameStopped = 0;
    bool stopPosted = false;
    clock.OnFrame = [&](int frame) {
        if (MouldX == 133 && lastMould != 133) ++closings;
        lastMould = MouldX;
        if (MouldX > 79 && !stopPosted) PostClick(7), stopPosted = true;
        if (CycleActive == 0 && firstFrameStopped == 0) firstFrameStopped = frame;
    };
    QElapsedTimer waited;
    waited.start();
    while ((Form().Timer1->Enabled() || CycleActive) && waited.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A further second and a half: a tick that was due would have started a cycle.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    const int cycleFrames = 28 + 52 + 28 + 61;
    EXPECT_TRUE(stopPosted);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(firstFrameStopped, 59 + cycleFrames + 1); // Stop's first frame follows the whole cycle
    EXPECT_EQ(clock.Frames(), 59 + cycleFrames + 59);
    EXPECT_EQ(std::tuple(UnitX, MouldX, EjectorX, CycleActive), std::tuple(332, 79, 208, 0));
    EXPECT_TRUE(Form().BitBtn6->Enabled());
    EXPECT_FALSE(Form().BitBtn7->Enabled());
}

// Whatever an operation's last step changed (the injection caption unlit after the
// last frame) is on the screen before a pause keeps the thread: at every pause of a
// cycle the screen shows what the window's surface holds.
TEST_F(OrvelaTest, EveryPauseOfACycleFindsTheScreenUpToDate)
{
    Form().show();
    HandleMessages();
    Click(6);
    HandleMessages();
    const auto screenShowsSurface = [this] {
        const QRect shown(0, 0, Form().ClientWidth(), 530); // scene and captions; the buttons start below
        const QImage screen = Form().screen()->grabWindow(Form().winId(), 0, 0, shown.width(), shown.height()).toImage();
        return screen.convertToFormat(QImage::Format_RGB32) == Form().Surface().copy(shown);
    };
    AnimationTiming virtualTiming = SetAnimationTiming({});
    AnimationTiming watching = virtualTiming;
    std::vector<int> pauses, behind; // lengths in ms
    watching.WaitUntilNs = [&](uint64_t t) {
        if (t > clock.NowNs + FramePeriodNs) {
            const int ms = int((t - clock.NowNs) / 1'000'000);
            pauses.push_back(ms);
            if (!screenShowsSurface()) behind.push_back(ms);
        }
        virtualTiming.WaitUntilNs(t);
    };
    SetAnimationTiming(watching);
    Form().Timer1Timer();
    SetAnimationTiming(virtualTiming);
    EXPECT_EQ(pauses.size(), 1u + 1u + 60u); // injection, the cycle's 2 s, every ejector frame
    EXPECT_EQ(behind, std::vector<int>{});
}

TEST_F(OrvelaTest, CloseButtonClosesTheWindow)
{
    Form().show();
    HandleMessages();
    ASSERT_TRUE(Form().isVisible());
    Click(9);
    EXPECT_FALSE(Form().isVisible());
}

} // namespace
