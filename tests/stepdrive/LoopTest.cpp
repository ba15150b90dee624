// The stepping loop: the phase order and its pace in passes, the measured
// frequency, a frequency read once per run, and the failures before the loop.
#include "Fixture.h"

#include "Application.h"
#include "TestLanguage.h"

namespace {

struct RateCase {
    const char* name;
    const char* field;
    int passesPerStep; // round(32000 / f); one when that is 0 or negative
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class StepdriveLoopRate : public StepdriveTest, public ::testing::WithParamInterface<RateCase> {};

} // namespace

TEST_P(StepdriveLoopRate, PhasesGoOneTwoFourEightEveryLoopsPerStepPassesThenZero)
{
    const RateCase c = GetParam();
    const int steps = 9;
    form.Edit1->SetText(QString::fromLatin1(c.field));
    // Stopping three passes into a step shows that Stop takes effect at the pass, not at the
    // step's end. With one pass a step there is no middle to stop in.
    const int into = c.passesPerStep > 3 ? 3 : 0; // passes into a step begun at the Stop
    StopAfter(uint64_t(steps) * c.passesPerStep + into);
    form.Button1->Click();

    // Neighbouring phases differ, so each run of equal values is one step and its length is that
    // step's passes. At 1000 the stop comes after 9 * 32 + 3 = 291 passes, giving nine runs of 32,
    // one of 3 and the idle write.
    const auto runs = RunsOf(DataWrites());
    ASSERT_EQ(runs.size(), size_t(steps + (into ? 1 : 0) + 1)); // the steps, the begun one, idle
    const int pattern[] = {1, 2, 4, 8};
    for (int k = 0; k < steps; ++k) {
        EXPECT_EQ(runs[k].first, pattern[k % 4]) << "step " << k;
        EXPECT_EQ(runs[k].second, c.passesPerStep) << "step " << k;
    }
    if (into) {
        // The tenth step has begun, so its phase is pattern[9 % 4], which is 2, held for the three
        // passes before the Stop.
        EXPECT_EQ(runs[steps], std::make_pair(pattern[steps % 4], into));
    }
    EXPECT_EQ(runs.back(), std::make_pair(0, 1));
    EXPECT_EQ(form.Label3->Caption(), QStringLiteral("СТОП"));
    EXPECT_EQ(form.Label3->Font().Color, clRed);
    EXPECT_FALSE(LoopActive);
    EXPECT_TRUE(boxes.Boxes.empty());
}

// The hex case also shows that leading space and a plus sign are accepted: 0x7D0 is 2000, and
// 32000 / 2000 gives 16 passes.
INSTANTIATE_TEST_SUITE_P(Fields, StepdriveLoopRate,
                         ::testing::Values(RateCase{"f1000", "1000", 32},  // the usual rate
                                           RateCase{"f3000", "3000", 11},  // 10.67 rounded
                                           RateCase{"f50", "50", 640},     // the lowest button value
                                           RateCase{"hex2000", " +0x7D0", 16},
                                           RateCase{"f5000", "5000", 6},   // typed above the buttons' range
                                           RateCase{"negative", "-20", 1}, // a step every pass
                                           RateCase{"f100000", "100000", 1}), // rounds to 0: a step every pass
                         CaseName());

namespace {

// The toolkit's error box a case ends with, in the language the test runs in.
enum class Box { None, NotAnInteger, DivisionByZero, InvalidOperation };
// The field's text matters only for NotAnInteger, whose message quotes it; the division errors
// ignore it. None yields an empty string.
QString boxText(Box box, const char* field)
{
    switch (box) {
    case Box::NotAnInteger: return testlang::NotAnInteger(QString::fromUtf8(field));
    case Box::DivisionByZero: return testlang::DivisionByZero();
    case Box::InvalidOperation: return testlang::InvalidOperation();
    case Box::None: break;
    }
    return {};
}

// Four steps make one full cycle, so the value shown is steps * 250 / ms, rounded: 400 steps in
// 2000 ms give 50. Exact halves go to the even neighbour, so 0.5 shows 0 and 1.5 shows 2.
struct MeasureCase {
    const char* name;
    int steps;
    uint64_t ms;
    const char* shown; // Label5 afterwards
    Box box;           // or the error box, Label5 unchanged
};
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class StepdriveMeasured : public StepdriveTest, public ::testing::WithParamInterface<MeasureCase> {};

} // namespace

TEST_P(StepdriveMeasured, ShowsFullCyclesPerSecondOrTheDivisionError)
{
    const MeasureCase c = GetParam();
    // A value that no case measures, so a label left alone by a failed division can be told from
    // one that was rewritten.
    form.Label5->SetCaption(QStringLiteral("77"));
    int readings = 0;
    // The first reading is the run's start and the later one its end, c.ms apart. The base is too
    // large for 32 bits, so the readings have to be carried in 64.
    TimeStampMs = [&] { return readings++ == 0 ? uint64_t(4'000'000'000'000) : 4'000'000'000'000 + c.ms; };
    // With no steps wanted, the run stops at pass 5 of the first step's 32, so no full step is
    // counted. Zero steps over zero time is then an invalid operation, not a division by zero.
    StopAfter(c.steps > 0 ? uint64_t(c.steps) * 32 : 5);
    form.Button1->Click();

    EXPECT_EQ(readings, 2);
    EXPECT_EQ(form.Label5->Caption(), QString::fromUtf8(c.shown));
    if (c.box != Box::None) {
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, boxText(c.box, ""));
        EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
    } else {
        EXPECT_TRUE(boxes.Boxes.empty());
    }
    // Whatever the division does, the coils are off and the mode reads stopped.
    EXPECT_EQ(DataWrites().back(), 0);
    EXPECT_EQ(form.Label3->Caption(), QStringLiteral("СТОП"));
}

INSTANTIATE_TEST_SUITE_P(Runs, StepdriveMeasured,
                         ::testing::Values(MeasureCase{"s400in2000ms", 400, 2000, "50", Box::None},
                                           MeasureCase{"s4000in1000ms", 4000, 1000, "1000", Box::None},
                                           MeasureCase{"s10in1ms", 10, 1, "2500", Box::None},
                                           MeasureCase{"halfRoundsDown", 1, 500, "0", Box::None},
                                           MeasureCase{"oneAndAHalfRoundsUp", 3, 500, "2", Box::None},
                                           MeasureCase{"noTime", 400, 0, "77", Box::DivisionByZero},
                                           MeasureCase{"noTimeNoStep", 0, 0, "77", Box::InvalidOperation}),
                         CaseName());

// The hook changes the field in the second and third steps of a run at 1000. All six steps must
// still last 32 passes, and the next Start must pick up the edited value.
TEST_F(StepdriveTest, EditingTheFieldDuringARunChangesOnlyTheNextRun)
{
    clock.onPass = [this](uint64_t pass) {
        if (pass == 40) form.Edit1->SetText(QStringLiteral("100"));
        if (pass == 70) form.Button3->Click(); // +50: 150
        if (pass == 32 * 6) form.Button2Click();
    };
    form.Button1->Click();
    const auto first = RunsOf(DataWrites());
    ASSERT_EQ(first.size(), 7u);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(first[k].second, 32) << "step " << k;
    EXPECT_EQ(form.Edit1->Text(), QStringLiteral("150"));

    // The second run is counted from nothing: the recorded writes are cleared and the pass number
    // restarts, as StopAfter compares against it. StopAfter also replaces the hook that edits the
    // field.
    port.Port().Reset();
    clock.passes = 0;
    StopAfter(213 * 2);
    form.Button1->Click();
    const auto second = RunsOf(DataWrites());
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], std::make_pair(1, 213)); // round(32000 / 150)
    EXPECT_EQ(second[1], std::make_pair(2, 213));
}

// Start is tried twice from inside the pass hook, by the button and by the polled line. A nested
// loop would enter the hook again before the outer call lowers depth, making deepest 2.
TEST_F(StepdriveTest, StartDuringARunNeverNestsASecondLoop)
{
    int depth = 0, deepest = 0;
    QString modeDuringRun;
    clock.onPass = [&](uint64_t pass) {
        deepest = std::max(deepest, ++depth);
        if (pass == 10) form.Button1->Click();
        if (pass == 20) {
            // 0xF7 has bit 3 low and 0x7F has it high again, so only the direct Timer1Timer call
            // between them sees Start.
            SetStatus(0xF7); // the Start line, polled during the run
            form.Timer1Timer();
            SetStatus(0x7F);
        }
        if (pass == 30) modeDuringRun = form.Label3->Caption();
        if (pass == 32 * 5) form.Button2Click();
        --depth;
    };
    form.Button1->Click();

    EXPECT_EQ(deepest, 1);
    // A nested or restarted loop would add passes of its own, so the count has to be exactly that
    // of the five steps.
    EXPECT_EQ(clock.passes, 32u * 5);
    EXPECT_EQ(modeDuringRun, QStringLiteral("РАБОТА"));
    const auto runs = RunsOf(DataWrites());
    ASSERT_EQ(runs.size(), 6u); // one unbroken run of five steps, then idle
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(runs[k].second, 32) << "step " << k;
    EXPECT_EQ(runs[5], std::make_pair(0, 1));
    EXPECT_TRUE(boxes.Boxes.empty());
}

namespace {

struct BadFieldCase {
    const char* name;
    const char* field;
    Box box;
};
void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.name; }

class StepdriveBadField : public StepdriveTest, public ::testing::WithParamInterface<BadFieldCase> {};

} // namespace

// These fields fail before the first pass, so unlike the failed measurements there is no write at
// all, not even the closing zero, and Label5 keeps its initial 0.
TEST_P(StepdriveBadField, StopsBeforeTheLoopWithItsBoxAndNothingRunning)
{
    const BadFieldCase c = GetParam();
    form.Edit1->SetText(QString::fromUtf8(c.field));
    form.Button1->Click();

    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, boxText(c.box, c.field));
    EXPECT_EQ(boxes.Boxes[0].Caption, Application->Title());
    EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
    EXPECT_TRUE(DataWrites().empty());
    EXPECT_EQ(clock.passes, 0u);
    EXPECT_EQ(Running, 0);
    EXPECT_FALSE(LoopActive);
    EXPECT_EQ(form.Label3->Caption(), QStringLiteral("СТОП"));
    EXPECT_EQ(form.Label3->Font().Color, clRed);
    EXPECT_EQ(form.Label5->Caption(), QStringLiteral("0"));
}

// A trailing space is refused although a leading one is accepted in the rate cases. "-0" does
// parse as an integer, so it fails later, as a division by zero.
INSTANTIATE_TEST_SUITE_P(Fields, StepdriveBadField,
                         ::testing::Values(BadFieldCase{"trailingSpace", "1000 ", Box::NotAnInteger},
                                           BadFieldCase{"empty", "", Box::NotAnInteger},
                                           BadFieldCase{"letter", "10k", Box::NotAnInteger},
                                           BadFieldCase{"zero", "0", Box::DivisionByZero},
                                           BadFieldCase{"minusZero", "-0", Box::DivisionByZero}),
                         CaseName());

namespace {

struct PromptCase {
    const char* name;
    const char* field;
    // Each value falls inside a step, not on its edge: pass 20'017 at 32 passes a step is the 17th
    // pass of its step.
    uint64_t postedAtPass;
    bool sleeps; // a step is longer than the lead before its edge
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class StepdriveMessages : public StepdriveTest, public ::testing::WithParamInterface<PromptCase> {};

} // namespace

// The loop sleeps between step edges and looks at its messages only every so
// often: a message that comes while it sleeps or spins still runs within 1 ms,
// inside the run, and with every pass's write in place.
TEST_P(StepdriveMessages, AMessageDuringARunIsHandledWithinAMillisecond)
{
    const PromptCase c = GetParam();
    form.Edit1->SetText(QString::fromLatin1(c.field));
    // Zero can stand for "not handled" because the fake clock starts at 1'000'000'000 ns.
    uint64_t postedAt = 0, handledAt = 0, handledInPass = 0;
    clock.onPass = [&](uint64_t pass) {
        if (pass == c.postedAtPass) {
            postedAt = clock.nowNs;
            // The queued connection keeps the handler from running inside this hook; it waits
            // until the loop next processes its messages. It writes to locals, which are still
            // alive as the run ends within this test.
            QMetaObject::invokeMethod(
                &form, [&] { handledAt = clock.nowNs, handledInPass = clock.passes; }, Qt::QueuedConnection);
        }
        // At 128'000 passes a second this is 312.5 ms of fake time, far beyond the 1 ms, or 128
        // passes, that the message is allowed.
        if (pass == 40'000) form.Button2Click();
    };
    form.Button1->Click();

    ASSERT_NE(handledAt, 0u) << "not handled during the run";
    EXPECT_LE(handledAt - postedAt, 1'000'000u);
    EXPECT_GT(handledInPass, c.postedAtPass);
    // The fake clock notes a sleep only when asked to sleep past the present time. At 3000 a step
    // lasts about 86 us, too short for that, so the list must stay empty.
    EXPECT_EQ(!clock.sleeps.empty(), c.sleeps);
    EXPECT_EQ(DataWrites().size(), 40'000u + 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, StepdriveMessages,
                         ::testing::Values(PromptCase{"f50", "50", 10'001, true}, PromptCase{"f50MidStep", "50", 10'300, true},
                                           PromptCase{"f1000", "1000", 20'017, true},
                                           PromptCase{"f3000", "3000", 30'005, false}), // spins all the time
                         CaseName());
