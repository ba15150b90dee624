// Turns: the queue in order, a turn's end by time, by leaving, by the teacher; the lock.
#include "model/Turns.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t S = 1'000'000'000ull;

// Taking the events empties the list, so each call returns only what happened since the one
// before, as "end Ann time" or "start Bob".
std::vector<std::string> Said(web::Turns& t)
{
    std::vector<std::string> out;
    for (const auto& e : t.TakeEvents())
        out.push_back((e.kind == web::TurnEvent::Started ? "start " : "end ") + e.name + (e.why.empty() ? "" : " " + e.why));
    return out;
}

TEST(LptwebTurns, OneDrivesTheOthersWaitInOrder)
{
    web::Turns t;
    EXPECT_TRUE(t.Join(1, "Ann", 0));
    EXPECT_TRUE(t.Join(2, "Bob", 1 * S));
    EXPECT_TRUE(t.Join(3, "Cid", 2 * S));
    EXPECT_FALSE(t.Join(2, "Bob", 3 * S));
    EXPECT_TRUE(t.Drives(1));
    EXPECT_FALSE(t.Drives(2));
    EXPECT_EQ(t.Place(2), 1u);
    EXPECT_EQ(t.Place(3), 2u);
    // A turn lasts 300 s unless set otherwise: at 100 s Ann has 200 left, which is Bob's wait, and
    // Cid waits Bob's full turn more, 200 + 300 = 500.
    EXPECT_EQ(t.LeftNs(100 * S), 200 * S);
    EXPECT_EQ(t.WaitNs(2, 100 * S), 200 * S);
    EXPECT_EQ(t.WaitNs(3, 100 * S), 500 * S);
    EXPECT_EQ(Said(t), (std::vector<std::string>{"start Ann"}));

    // The turn's end is exact: one nanosecond before 300 s Ann still drives, at 300 s Bob does.
    t.Tick(300 * S - 1);
    EXPECT_TRUE(t.Drives(1));
    t.Tick(300 * S);
    EXPECT_TRUE(t.Drives(2));
    EXPECT_EQ(t.Place(3), 1u);
    EXPECT_EQ(Said(t), (std::vector<std::string>{"end Ann time", "start Bob"}));

    t.Leave(2, 301 * S);
    EXPECT_TRUE(t.Drives(3));
    t.Leave(3, 302 * S, "gone");
    EXPECT_FALSE(t.Driver());
    EXPECT_EQ(Said(t), (std::vector<std::string>{"end Bob left", "start Cid", "end Cid gone"}));
}

TEST(LptwebTurns, TheTeacherTakesOverEndsLocksAndSetsTheLength)
{
    web::Turns t;
    t.Join(1, "Ann", 0);
    t.Join(2, "Bob", 0);
    // Ends Ann's turn without putting her back in the queue, while Bob keeps his place and follows
    // the teacher.
    t.TakeOver(9, "teacher", 10 * S);
    EXPECT_TRUE(t.Drives(9));
    EXPECT_TRUE(t.TeacherDrives());
    t.Tick(10'000 * S);
    EXPECT_TRUE(t.Drives(9)) << "the teacher's turn is untimed";
    t.Leave(9, 10'001 * S);
    EXPECT_TRUE(t.Drives(2));
    EXPECT_EQ(Said(t), (std::vector<std::string>{"start Ann", "end Ann taken over", "start teacher", "end teacher left",
                                                 "start Bob"}));

    t.SetLengthNs(60 * S, 10'002 * S);
    // The new length runs from the moment it is set: Bob started at 10,001 s, yet has the full 60
    // s at 10,002 and not 59.
    EXPECT_EQ(t.LeftNs(10'002 * S), 60 * S);
    t.Join(1, "Ann", 10'003 * S);
    t.EndTurn(10'004 * S);
    EXPECT_TRUE(t.Drives(1));
    // Locking ends the turn under way, but people may still join and hold a place; unlocking
    // starts the first of them at once, without a Tick.
    t.SetLocked(true, 10'005 * S);
    EXPECT_FALSE(t.Driver());
    t.Join(2, "Bob", 10'006 * S);
    EXPECT_FALSE(t.Driver()) << "no turn starts while locked";
    EXPECT_EQ(t.Place(2), 1u);
    t.SetLocked(false, 10'007 * S);
    EXPECT_TRUE(t.Drives(2));
    EXPECT_EQ(Said(t), (std::vector<std::string>{"end Bob ended by the teacher", "start Ann", "end Ann locked",
                                                 "start Bob"}));
}

} // namespace
