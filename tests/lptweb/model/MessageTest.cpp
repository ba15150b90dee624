// The browser's messages: each verb's good forms and, as a table, the forms refused.
#include "model/Message.h"

#include <gtest/gtest.h>

namespace {

using web::Verb;

// A field its verb does not carry is expected as 0 or empty, and every field is compared, so an
// argument stored in the wrong one fails.
struct Good {
    const char* text;
    Verb verb;
    int line, value;
    const char* word;
};

TEST(LptwebMessage, GoodMessagesReadAsMeant)
{
    const Good cases[] = {
        {"join Анна", Verb::Join, 0, 0, "Анна"},
        {"join Ann Lee", Verb::Join, 0, 0, "Ann Lee"},
        {"leave", Verb::Leave, 0, 0, ""},
        {"write data 0x5A", Verb::WriteData, 0, 0x5A, ""},
        {"write control 255", Verb::WriteControl, 0, 255, ""},
        {"write data 0", Verb::WriteData, 0, 0, ""},
        {"press 15 1", Verb::Press, 15, 1, ""},
        {"switch 12 0", Verb::Switch, 12, 0, ""},
        {"teacher ABCD-EFGH", Verb::Teacher, 0, 0, "ABCD-EFGH"},
        {"length 300", Verb::Length, 0, 300, ""},
        {"lock 1", Verb::Lock, 0, 1, ""},
        {"takeover", Verb::TakeOver, 0, 0, ""},
        {"endturn", Verb::EndTurn, 0, 0, ""},
        {"record", Verb::Record, 0, 0, ""},
        {"ping", Verb::Ping, 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto m = web::ParseMessage(c.text, why);
        // Must stop the test here, since the lines below dereference the result.
        ASSERT_TRUE(m) << c.text << ": " << why;
        EXPECT_EQ(m->verb, c.verb) << c.text;
        EXPECT_EQ(m->line, c.line) << c.text;
        EXPECT_EQ(m->value, c.value) << c.text;
        EXPECT_EQ(m->text, c.word) << c.text;
    }
}

TEST(LptwebMessage, EverythingElseIsRefused)
{
    // The name may have 32 characters: 33 is the first length refused and 300 is far past it,
    // while the accepted cases at the end stand exactly on the limit.
    const std::string tooLong = "join " + std::string(300, 'a');
    const std::string thirtyThree = "join " + std::string(33, 'a');
    // Verbs are in lower case, with one space between parts and nothing trailing. The names
    // refused hold a control character, a cut-off UTF-8 sequence (C3), an overlong one (C0 80), a
    // surrogate (ED A0 80) or the direction override U+202E. The numbers sit just outside their
    // ranges, as 256 for a byte or 29 and 7201 for the length.
    const char* cases[] = {
        "", "LEAVE", "leave ", "leave now", "join", "join ", "join  Ann", "join Ann ", "join a\tb", "join \x1b[31m",
        "join a\xC3", "join \xC0\x80", "join \xED\xA0\x80", "join a\u202Eb", "write", "write data", "write status 1",
        "write data 256", "write data -1", "write data 0x", "write data 0x1FF", "write data 1e2", "write data  5",
        "press 11 1", "press 17 1", "press 12 2", "press 12", "press 012 1", "switch x 1", "teacher", "teacher a b",
        "length 29", "length 7201", "length 60.5", "lock 2", "lock", "takeover now", "record 1", "hello",
        "write data 5\n", "ping\r",
    };
    for (const char* c : cases) {
        // Fresh for each case, so a reason left by an earlier refusal cannot pass for this one's.
        std::string why;
        EXPECT_FALSE(web::ParseMessage(c, why)) << '"' << c << '"';
        EXPECT_FALSE(why.empty()) << c;
    }
    std::string why;
    EXPECT_FALSE(web::ParseMessage(tooLong, why));
    EXPECT_FALSE(web::ParseMessage(thirtyThree, why));
    EXPECT_TRUE(web::ParseMessage("join " + std::string(32, 'a'), why));
    EXPECT_TRUE(web::ParseMessage("join " + std::string(16, 'a') + std::string(16 * 1, 'b'), why));
}

} // namespace
