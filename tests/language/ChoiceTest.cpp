// The language the suite speaks is the one gettext would pick from the same
// environment; a program that guessed differently would speak Russian to an English
// terminal or translate the C locale's texts.
#include "Language.h"

#include <gtest/gtest.h>

namespace {

using language::Choice;

struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Choice expected;
};

class ChoiceFrom : public ::testing::TestWithParam<Case> {};

TEST_P(ChoiceFrom, FollowsGettextsOrder)
{
    const Case& c = GetParam();
    EXPECT_EQ(language::ChooseFrom(c.language, c.lcAll, c.lcMessages, c.lang), c.expected);
}

constexpr auto R = Choice::Russian;
constexpr auto E = Choice::English;
constexpr auto S = Choice::Source;

INSTANTIATE_TEST_SUITE_P(
    Environments, ChoiceFrom,
    ::testing::Values(
        Case{nullptr, nullptr, nullptr, nullptr, S},          // nothing set
        Case{"", "", "", "", S},                              // set but empty is not set
        Case{nullptr, nullptr, nullptr, "C", S},
        Case{nullptr, nullptr, nullptr, "POSIX", S},
        Case{nullptr, nullptr, nullptr, "C.UTF-8", S},
        Case{nullptr, nullptr, nullptr, "ru_RU.UTF-8", R},
        Case{nullptr, nullptr, nullptr, "ru_UA", R},
        Case{nullptr, nullptr, nullptr, "en_US.UTF-8", E},
        Case{nullptr, nullptr, nullptr, "de_DE.UTF-8", E},    // any other language is English
        Case{nullptr, "en_GB.UTF-8", nullptr, "ru_RU.UTF-8", E}, // LC_ALL before LANG
        Case{nullptr, nullptr, "ru_RU.UTF-8", "en_US.UTF-8", R}, // LC_MESSAGES before LANG
        Case{nullptr, "C", "ru_RU.UTF-8", "ru_RU.UTF-8", S},
        Case{"ru", nullptr, nullptr, "en_US.UTF-8", R},          // LANGUAGE first of all
        Case{"en", nullptr, nullptr, "ru_RU.UTF-8", E},
        Case{"en", nullptr, nullptr, nullptr, E},                // LANGUAGE alone is enough
        Case{"de:ru", nullptr, nullptr, "en_US.UTF-8", R},       // the list's first we have
        Case{"de:fr", nullptr, nullptr, "ru_RU.UTF-8", E},       // a list of none of ours
        Case{"ru_RU:en", nullptr, nullptr, nullptr, R},
        Case{"::", nullptr, nullptr, "ru_RU.UTF-8", R},          // an empty list counts as none
        Case{"ru", nullptr, nullptr, "C", S},                    // the C locale outweighs LANGUAGE
        Case{"ru", "POSIX", nullptr, "ru_RU.UTF-8", S}));

TEST(Suffix, NamesTheCatalogueFile)
{
    EXPECT_STREQ(language::Suffix(Choice::Russian), "ru");
    EXPECT_STREQ(language::Suffix(Choice::English), "en");
    EXPECT_STREQ(language::Suffix(Choice::Source), "");
}

} // namespace
