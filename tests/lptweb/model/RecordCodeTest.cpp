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
    EXPECT_FALSE(g.Allowed("10.0.0.7", 100 * S, wait)) << "many failures slow every address";
    g.Succeeded("10.0.0.5");
    EXPECT_TRUE(g.Allowed("10.0.0.5", 200 * S, wait));
}

} // namespace
