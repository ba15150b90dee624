// A run under contention: a thread held up between a step's deadline and its
// write never makes the next step short, and the run steps at real-time
// priority only while it lasts.
#include "Fixture.h"

#include "RealTime.h"
#include "Scheduling.h"
#include "TestLanguage.h"

#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

// One hold per rate. The step edges are 250 us, 85.9 us, 5 ms and 7.8 us apart in the four cases,
// and each hold is shorter than its step.
struct HeldCase {
    const char* name;
    const char* field;
    int passesPerStep;
    // This must be a multiple of passesPerStep, since the write after pass k * passesPerStep opens
    // a new step. At 32 passes a step, 32 * 3 delays the first write of the fourth step.
    uint64_t heldPass; // the thread is held up after this pass's wait, before a step edge
    uint64_t heldNs;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class StepdriveHeldBeforeAnEdge : public StepdriveTest, public ::testing::WithParamInterface<HeldCase> {};

} // namespace

TEST_P(StepdriveHeldBeforeAnEdge, TheNextStepStillLastsSevenEighthsOfItsPeriod)
{
    const HeldCase c = GetParam();
    const int steps = 40; // time enough to make the hold up at 1/7 faster
    form.Edit1->SetText(QString::fromLatin1(c.field));
    // The fake clock adds the hold after the deadline has been reached, so the write goes out late
    // while the deadline itself stays where it was.
    clock.heldAfter = [&](uint64_t pass) { return pass == c.heldPass ? c.heldNs : 0; };
    StopAfter(uint64_t(steps) * c.passesPerStep);
    form.Button1->Click();

    const auto data = DataWrites();
    // Writes and times pair up by index: writeTimes starts with the first pass's write and gains
    // one entry per wait, the last being that of the closing zero.
    ASSERT_EQ(data.size(), clock.writeTimes.size());
    std::vector<uint64_t> edges{clock.writeTimes[0]};
    // Neighbouring phases always differ, so a changed value marks a step edge. The last write is
    // left out because it switches the coils off and begins no step.
    for (size_t i = 1; i + 1 < data.size(); ++i)
        if (data[i] != data[i - 1]) edges.push_back(clock.writeTimes[i]);
    ASSERT_EQ(edges.size(), size_t(steps));
    const uint64_t periodNs = uint64_t(c.passesPerStep) * 1'000'000'000 / PassRate;
    // 7/8 of the period is the shortest step allowed while time is made up: 218.75 us of 250 us.
    // The 1 ns allows for deadlines cut to whole nanoseconds.
    for (size_t k = 1; k < edges.size(); ++k)
        EXPECT_GE(edges[k] - edges[k - 1], periodNs * 7 / 8 - 1) << "step " << k << " came short";
    EXPECT_GT(edges[steps - 1] - edges[steps - 2], periodNs - 2) << "the steps are back on their period";
    EXPECT_LT(edges[steps - 1] - edges[steps - 2], periodNs + 2) << "the steps are back on their period";
}

INSTANTIATE_TEST_SUITE_P(Holds, StepdriveHeldBeforeAnEdge,
                         ::testing::Values(HeldCase{"f1000held200us", "1000", 32, 32 * 3, 200'000},
                                           HeldCase{"f3000held80us", "3000", 11, 11 * 4, 80'000},
                                           HeldCase{"f50held4ms", "50", 640, 640 * 2, 4'000'000},
                                           HeldCase{"everyPassHeld5us", "-20", 1, 5, 5'000}),
                         CaseName());

namespace {

struct PriorityCase {
    const char* name;
    bool wanted;
    bool endsWithBox; // the measured frequency fails: the run ends with an error box
};
void PrintTo(const PriorityCase& c, std::ostream* os) { *os << c.name; }

class StepdrivePriority : public StepdriveTest, public ::testing::WithParamInterface<PriorityCase> {};

} // namespace

TEST_P(StepdrivePriority, RealTimeOnlyForTheRunAndOrdinaryAgainHoweverItEnds)
{
    const PriorityCase c = GetParam();
    platform::SetRealTimeWanted(c.wanted);
    const Scheduling before = CurrentScheduling();
    // A clock that stands still gives zero elapsed time after three full steps, so the frequency
    // division fails once the loop has ended.
    if (c.endsWithBox) TimeStampMs = [] { return uint64_t(7'000); };
    Scheduling duringRun, whileBoxOpen;
    clock.onPass = [&](uint64_t pass) {
        if (pass == 20) duringRun = CurrentScheduling();
        if (pass == 32 * 3) form.Button2Click();
    };
    // This hook samples the scheduling while the box is up and still records the call for the
    // checks below. The hook it replaced goes back after the run, because this one refers to
    // locals.
    const auto recorder = SetMessageBoxHook([&](const MessageBoxCall& call) {
        whileBoxOpen = CurrentScheduling();
        boxes.Boxes.push_back(call);
        return IDOK;
    });
    form.Button1->Click();
    SetMessageBoxHook(recorder);
    platform::SetRealTimeWanted(true);

    // Where the machine refuses real-time scheduling, the run is expected to carry on with the
    // policy it had before.
    const int expected = c.wanted && MachineAllowsRealTime() ? SCHED_FIFO : before.policy;
    EXPECT_EQ(duringRun.policy, expected);
    EXPECT_EQ(CurrentScheduling(), before);
    EXPECT_EQ(before.policy, SCHED_OTHER);
    ASSERT_EQ(boxes.Boxes.size(), c.endsWithBox ? 1u : 0u);
    if (c.endsWithBox) {
        EXPECT_EQ(boxes.Boxes[0].Text, testlang::DivisionByZero());
        EXPECT_EQ(whileBoxOpen, before) << "the box came up at real-time priority";
    }
    EXPECT_EQ(DataWrites().back(), 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, StepdrivePriority,
                         ::testing::Values(PriorityCase{"stopped", true, false},
                                           PriorityCase{"endedByErrorBox", true, true},
                                           PriorityCase{"notWanted", false, false}),
                         CaseName());
