// The port layer's sentences: translated whole, then filled, so a translation may
// reorder what they name, and a name that holds "%2" is not filled again.
#include "Text.h"

#include <gtest/gtest.h>

namespace {

TEST(FillPlaceholders, ReplacesEachOnceInOnePass)
{
    EXPECT_EQ(lpt::FillPlaceholders("%2 before %1", {"a", "b"}), "b before a");
    // %1 becomes "100%2.txt", and the %2 it brings in stays although "x" is there to fill it:
    // inserted text is not scanned again.
    EXPECT_EQ(lpt::FillPlaceholders("file %1", {"100%2.txt", "x"}), "file 100%2.txt");
    EXPECT_EQ(lpt::FillPlaceholders("%1 of %3", {"a"}), "a of %3"); // nothing to put there
    EXPECT_EQ(lpt::FillPlaceholders("100% sure", {}), "100% sure");
    EXPECT_EQ(lpt::FillPlaceholders("%n edges", {}, 5), "5 edges");
    // Without a count, %n is left as it stands.
    EXPECT_EQ(lpt::FillPlaceholders("%n edges", {}), "%n edges");
}

TEST(Text, RendersNestedSentencesInTheReadersLanguage)
{
    const lpt::Text inner(QT_TRANSLATE_NOOP("lpt", "the file is %1"), {"damaged"});
    const lpt::Text outer(QT_TRANSLATE_NOOP("lpt", "port %1: %2"), {"sim:a", inner});
    EXPECT_EQ(outer.English(), "port sim:a: the file is damaged");
    // Stands in for a translation. It is handed each pattern with its placeholders unfilled, so it
    // can match whole sentences and swap %1 and %2; the inner text goes through it too, and its
    // result, "FILE IS damaged", then fills the outer %2.
    const auto shout = [](const char* source, int) {
        const std::string s(source);
        if (s == "port %1: %2") return std::string("%2 (port %1)");
        if (s == "the file is %1") return std::string("FILE IS %1");
        return s;
    };
    EXPECT_EQ(outer.Render(shout), "FILE IS damaged (port sim:a)");
}

TEST(Text, VerbatimIsNeverTranslated)
{
    const lpt::Text t = lpt::Text::Verbatim("open(/dev/x): %1 No such file");
    EXPECT_EQ(t.Render([](const char*, int) { return std::string("WRONG"); }), "open(/dev/x): %1 No such file");
}

TEST(Text, CountPicksThePluralAndFillsN)
{
    const lpt::Text t(QT_TRANSLATE_NOOP("lpt", "%n edge(s) lost"), {}, 3);
    // Starts at a value other than the count, so 3 afterwards proves the callback was given it.
    // The callback returns the pattern unchanged, so the "3" in the result is filled in after
    // translation.
    int seen = -2;
    EXPECT_EQ(t.Render([&](const char* s, int n) { seen = n; return std::string(s); }), "3 edge(s) lost");
    EXPECT_EQ(seen, 3);
}

} // namespace
