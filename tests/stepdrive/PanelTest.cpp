// The front panel and the remote lines: the window at start, +50 and -50 with
// their clamps, the status poll and its commands, and its error boxes.
#include "Fixture.h"

#include "Application.h"
#include "TestLanguage.h"

#include <QElapsedTimer>

namespace {

// Pumps messages until `done` or a generous time is up (a stuck test fails, a slow one passes).
template <class Done>
bool pumpUntil(Done done, int limitMs = 20'000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

TEST_F(StepdriveTest, StartsStoppedWithTheWindowLaidOut)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("  Управление  4 - фазным  шаговым  двигателем"));
    EXPECT_EQ(form.Label3->Caption(), QStringLiteral("СТОП"));
    EXPECT_EQ(form.Label3->Font().Color, clRed);
    EXPECT_EQ(form.Label5->Caption(), QStringLiteral("0"));
    EXPECT_EQ(form.Edit1->Text(), QStringLiteral("1000"));
    EXPECT_EQ(form.Label4->Caption(), QStringLiteral("Задано                 Фактически"));
    EXPECT_EQ(form.Timer1->Interval(), 100);
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_EQ(Running, 0);
    EXPECT_TRUE(DataWrites().empty()); // the data register is left alone at start-up

    const struct {
        QWidget* control;
        QRect place;
        QString caption;
    } controls[] = {
        {form.Button1, {64, 24, 97, 33}, QStringLiteral("Пуск")},
        {form.Button2, {216, 24, 89, 33}, QStringLiteral("Стоп")},
        {form.Button3, {32, 192, 89, 33}, QStringLiteral("+  50  Гц")},
        {form.Button4, {144, 192, 81, 33}, QStringLiteral("-  50  Гц")},
        {form.Edit1, {104, 152, 57, 28}, QString()},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->geometry(), c.place) << c.caption.toStdString();
        if (auto* b = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(b->text(), c.caption);
        }
    }
    // Labels size themselves to their text from their top-left corner.
    EXPECT_EQ(form.Label1->pos(), QPoint(72, 80));
    EXPECT_EQ(form.Label5->pos(), QPoint(272, 152));
    EXPECT_LT(form.Label5->width(), form.Label4->width());
}

TEST(StepdriveBits, FlagKHoldsBitK)
{
    const struct {
        int value;
        TBitFlags flags;
    } cases[] = {
        {0xF7, {1, 1, 1, 0, 1, 1, 1, 1}},
        {0xEF, {1, 1, 1, 1, 0, 1, 1, 1}},
        {0x7F, {1, 1, 1, 1, 1, 1, 1, 0}},
        {0xA5, {1, 0, 1, 0, 0, 1, 0, 1}},
        {0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ByteToBits(c.value), c.flags) << c.value;
}

namespace {

struct ClampCase {
    const char* name;
    const char* from;
    int direction; // +1: the +50 button, -1: the -50 button
    std::vector<const char*> written;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class StepdriveClamp : public StepdriveTest, public ::testing::WithParamInterface<ClampCase> {};

} // namespace

TEST_P(StepdriveClamp, ButtonsMoveBy50AndClampOnlyTowardsTheirBound)
{
    const ClampCase c = GetParam();
    form.Edit1->SetText(QString::fromLatin1(c.from));
    std::vector<QString> written;
    form.Edit1->OnChange = [&] { written.push_back(form.Edit1->Text()); };
    (c.direction > 0 ? form.Button3 : form.Button4)->Click();

    std::vector<QString> expected;
    for (const char* t : c.written) expected.push_back(QString::fromLatin1(t));
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_TRUE(DataWrites().empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, StepdriveClamp,
                         ::testing::Values(ClampCase{"up2980", "2980", +1, {"3030", "3000"}},
                                           ClampCase{"up3000", "3000", +1, {"3050", "3000"}},
                                           ClampCase{"up2900", "2900", +1, {"2950"}},
                                           ClampCase{"down60", "60", -1, {"10", "50"}},
                                           ClampCase{"down5000", "5000", -1, {"4950"}},
                                           ClampCase{"up20", "20", +1, {"70"}},
                                           ClampCase{"upHex", "$10", +1, {"66"}},
                                           ClampCase{"upLargest", "2147483647", +1, {"2147483697", "3000"}},
                                           ClampCase{"downSmallest", "-2147483648", -1, {"-2147483698", "50"}}),
                         CaseName());

TEST_F(StepdriveTest, FrequencyButtonWithABadFieldLeavesItAndShowsTheBox)
{
    form.Edit1->SetText(QStringLiteral("12a"));
    int changes = 0;
    form.Edit1->OnChange = [&] { ++changes; };
    form.Button3->Click();
    form.Button4->Click();
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    for (const auto& b : boxes.Boxes) EXPECT_EQ(b.Text, testlang::NotAnInteger("12a"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(form.Edit1->Text(), QStringLiteral("12a"));
}

namespace {

struct StatusCase {
    const char* name;
    uint8_t status;
    bool starts;      // a run is made (the test's pass hook stops it)
    const char* edit; // the field afterwards
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StepdriveStatus : public StepdriveTest, public ::testing::WithParamInterface<StatusCase> {};

} // namespace

TEST_P(StepdriveStatus, EachLineAtZeroRunsItsButtonsHandler)
{
    const StatusCase c = GetParam();
    form.Timer1->SetEnabled(false); // the test runs the poll itself
    SetStatus(c.status);
    bool ranLoop = false;
    clock.onPass = [&](uint64_t pass) {
        ranLoop = Running == 1 && LoopActive && form.Label3->Caption() == QStringLiteral("РАБОТА");
        if (pass == 64) {
            SetStatus(0x7F);
            form.Button2Click();
        }
    };
    form.Timer1Timer();

    EXPECT_EQ(ranLoop, c.starts);
    EXPECT_EQ(clock.passes, c.starts ? 64u : 0u);
    EXPECT_EQ(form.Edit1->Text(), QString::fromLatin1(c.edit));
    EXPECT_EQ(DataWrites().size(), c.starts ? 65u : 0u);
    EXPECT_EQ(Running, 0);
    EXPECT_TRUE(boxes.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Bytes, StepdriveStatus,
                         ::testing::Values(StatusCase{"F7start", 0xF7, true, "1000"},
                                           StatusCase{"EFstop", 0xEF, false, "1000"},
                                           StatusCase{"DFup", 0xDF, false, "1050"},
                                           StatusCase{"BFdown", 0xBF, false, "950"},
                                           StatusCase{"7Fidle", 0x7F, false, "1000"},
                                           StatusCase{"FFbit7MeansNothing", 0xFF, false, "1000"},
                                           StatusCase{"9FupThenDown", 0x9F, false, "1000"}),
                         CaseName());

TEST_F(StepdriveTest, LaterLinesOfATickAreReadAfreshOnceTheRunEnds)
{
    // Start and -50 are down when the tick begins; the run changes the lines to
    // +50 alone before it stops, and the rest of the tick sees that.
    form.Timer1->SetEnabled(false); // the test runs the poll itself
    SetStatus(0xB7);
    clock.onPass = [this](uint64_t pass) {
        if (pass == 32 * 4) {
            SetStatus(0xDF);
            form.Button2Click();
        }
    };
    form.Timer1Timer();
    EXPECT_EQ(clock.passes, 32u * 4);
    EXPECT_EQ(form.Edit1->Text(), QStringLiteral("1050"));
}

TEST_F(StepdriveTest, StopLineEndsARunAtTheNextPoll)
{
    int ticks = 0;
    auto poll = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&] {
        ++ticks;
        poll();
    };
    int ticksAtStop = -1;
    uint64_t passAtStop = 0;
    clock.onPass = [&](uint64_t pass) {
        if (pass == 500) {
            SetStatus(0xEF);
            ticksAtStop = ticks;
            passAtStop = pass;
        }
    };
    form.Button1->Click(); // returns when the run has ended

    EXPECT_GT(clock.passes, passAtStop);
    EXPECT_EQ(ticks, ticksAtStop + 1); // the first poll after the line went down ended it
    EXPECT_EQ(DataWrites().back(), 0);
    EXPECT_EQ(form.Label3->Caption(), QStringLiteral("СТОП"));
    EXPECT_EQ(Running, 0);
}

TEST_F(StepdriveTest, StartLineThatFailsSkipsTheRestOfItsTick)
{
    form.Timer1->SetEnabled(false); // the test runs the poll itself
    form.Edit1->SetText(QStringLiteral("x"));
    SetStatus(0xB7); // Start and -50: -50 would fail as well
    form.Timer1Timer();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, testlang::NotAnInteger("x"));
    EXPECT_EQ(form.Label3->Caption(), QStringLiteral("СТОП"));

    SetStatus(0xBF); // -50 alone: its own box
    form.Timer1Timer();
    EXPECT_EQ(boxes.Boxes.size(), 2u);
}

TEST_F(StepdriveTest, HeldLineWhoseCommandFailsNeverStacksBoxes)
{
    int ticks = 0;
    auto poll = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&] {
        ++ticks;
        poll();
    };
    // A box that stays open across two polls, as a person would leave it.
    int open = 0, mostOpen = 0, shown = 0;
    const MessageBoxHook recorder = SetMessageBoxHook([&](const MessageBoxCall&) {
        mostOpen = std::max(mostOpen, ++open);
        ++shown;
        const int until = ticks + 2;
        if (open == 1) pumpUntil([&] { return ticks >= until; }); // a box on a box: fail fast
        --open;
        return int(IDOK);
    });

    form.Edit1->SetText(QStringLiteral("x"));
    SetStatus(0xDF); // +50 held down
    form.Button3->Click(); // and pressed on screen too: its box is open during polls
    EXPECT_TRUE(pumpUntil([&] { return shown >= 3; }));
    SetMessageBoxHook(recorder);

    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(form.Edit1->Text(), QStringLiteral("x"));
    EXPECT_FALSE(ErrorBoxOpen);
}
