// The record's CSV, the teacher's code and the guard on guesses.
#include "model/Record.h"
#include "model/TeacherCode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LptwebRecord, FieldsAreQuotedAndNeverFormulas)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ann", "Ann"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"=1+2", "'=1+2"},
        {"+7", "'+7"}, {"-1", "'-1"}, {"@SUM(A1)", "'@SUM(A1)"}, {"=a,b", "\"'=a,b\""}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(web::Record::Field(in), out) << in;
}

TEST(LptwebRecord, KeepsItsBoundAndWritesTheHeader)
{
    web::Record r(2);
    r.Add({0, "Ann", "join", ""});
    r.Add({1000, "Ann", "write data", "0x55"});
    const std::string line = r.Add({2000, "Bob", "join", ""});
    EXPECT_EQ(r.Rows(), 2u);
    EXPECT_EQ(r.Dropped(), 1u);
    const std::string csv = r.Csv();
    EXPECT_EQ(csv.rfind("time,name,action,value\n", 0), 0u);
    EXPECT_EQ(csv.find(",Ann,join,"), std::string::npos);
    EXPECT_NE(csv.find(",Ann,write data,0x55\n"), std::string::npos);
    EXPECT_NE(line.find(",Bob,join,\n"), std::string::npos);
    EXPECT_EQ(web::Record::Time(1500).size(), std::string("1970-01-01T00:00:01.500+00:00").size());
    EXPECT_NE(web::Record::Time(1500).find(":01.500"), std::string::npos);
}

TEST(LptwebTeacherCode, RandomCodesCompareByValueOnly)
{
    std::set<std::string> codes;
    std::array<uint8_t, 16> random{};
    for (int i = 0; i < 64; ++i) {
        for (size_t k = 0; k < random.size(); ++k) random[k] = uint8_t(i * 37 + k * 11 + (i * k));
        const std::string code = web::MakeTeacherCode(random);
        ASSERT_EQ(code.size(), 9u);
        EXPECT_EQ(code[4], '-');
        EXPECT_EQ(code.find_first_of("01OIL"), std::string::npos) << code;
        codes.insert(code);
    }
    EXPECT_GT(codes.size(), 60u);
    EXPECT_TRUE(web::SameCode("ABCD-EFGH", "ABCD-EFGH"));
    EXPECT_TRUE(web::SameCode("ABCD-EFGH", "abcdefgh"));
    for (const char* wrong : {"ABCD-EFGX", "XBCD-EFGH", "ABCD-EFG", "ABCD-EFGHI", ""})
        EXPECT_FALSE(web::SameCode("ABCD-EFGH", wrong)) << wrong;
}

TEST(LptwebTeacherCode, GuessesAreSlowedAfterAFew)
{
    constexpr uint64_t S = 1'000'000'000ull;
    web::GuessGuard g;
    uint64_t wait = 0;
    for (int i = 0; i < web::GuessGuard::GuessesFree - 1; ++i) {
        EXPECT_TRUE(g.Allowed("10.0.0.5", i * S / 10, wait));
        g.Failed("10.0.0.5", i * S / 10);
    }
    EXPECT_TRUE(g.Allowed("10.0.0.5", S, wait));
    g.Failed("10.0.0.5", S);
    EXPECT_FALSE(g.Allowed("10.0.0.5", S, wait));
    EXPECT_EQ(wait, S);
    EXPECT_TRUE(g.Allowed("10.0.0.6", S, wait)) << "another address is not slowed by this one's guesses";
    EXPECT_TRUE(g.Allowed("10.0.0.5", 2 * S, wait));
    g.Failed("10.0.0.5", 2 * S);
    EXPECT_FALSE(g.Allowed("10.0.0.5", 3 * S, wait));
    EXPECT_EQ(wait, S) << "the second slowed guess waits twice as long";
    for (int i = 0; i < 20; ++i) g.Failed("10.0.0.5", 100 * S);
    EXPECT_FALSE(g.Allowed("10.0.0.5", 150 * S, wait));
    EXPECT_EQ(wait, 10 * S) << "at most a minute";
    g.Succeeded("10.0.0.5");
    EXPECT_TRUE(g.Allowed("10.0.0.5", 200 * S, wait));
}

// Guesses spread over many addresses: the slowed ones are held to one try a minute, and
// none of it delays the teacher typing the code from an address of their own, nor, once
// slowed themselves, for longer than a minute after their own last try.
TEST(LptwebTeacherCode, OthersGuessesNeverLockOutTheTeacher)
{
    constexpr uint64_t S = 1'000'000'000;
    constexpr uint64_t Minute = web::GuessGuard::MaxDelayNs;
    web::GuessGuard g;
    uint64_t wait = 0, now = 0;
    const auto attacker = [](int i) { return "10.0.1." + std::to_string(i); };
    // Forty addresses, each guessing whenever it is let, for ten minutes.
    uint64_t attackerTries = 0;
    for (; now < 10 * Minute; now += S / 10) {
        for (int i = 0; i < 40; ++i) {
            if (!g.Allowed(attacker(i), now, wait)) continue;
            g.Failed(attacker(i), now);
            ++attackerTries;
        }
        ASSERT_TRUE(g.Allowed("10.0.0.9", now, wait)) << "the teacher's address, no failure of its own, waits "
                                                      << wait / S << " s at " << now / S << " s";
    }
    // Three free tries each, then 1, 2, 4, ... s until the attack is seen, then a minute each.
    EXPECT_LE(attackerTries, 40u * (web::GuessGuard::GuessesFree + 7 + 10)) << "about one a minute each";
    // A teacher who mistyped it thrice from the same address is slowed like anyone, but never
    // for more than a minute after their own last try, however the others guess.
    for (int k = 0; k < web::GuessGuard::GuessesFree; ++k) g.Failed("10.0.0.9", now);
    const uint64_t lastOwn = now;
    for (; now < lastOwn + 3 * Minute; now += S / 10) {
        for (int i = 0; i < 40; ++i)
            if (g.Allowed(attacker(i), now, wait)) g.Failed(attacker(i), now);
        if (g.Allowed("10.0.0.9", now, wait)) break;
    }
    EXPECT_LE(now - lastOwn, Minute) << "the teacher's own address held off past a minute";
}

} // namespace
