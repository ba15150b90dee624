// The catalogues a program loads at start: found from the executable's folder as
// an installed program finds them, Qt's own loaded in Russian for its dialogs'
// buttons, and nothing at all under the C locale.
#include "Language.h"

#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void setLocale(const char* lang)
{
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
}

// Each test is a process of its own (ctest runs them one by one), so each loads once.
TEST(Catalogues, RussianBringsQtsOwnDialogTexts)
{
    setLocale("ru_RU.UTF-8");
    EXPECT_EQ(language::Load({}), language::Choice::Russian);
    const QString cancel = language::Translate("QPlatformTheme", "Cancel");
    EXPECT_NE(cancel, QStringLiteral("Cancel")) << "Qt's qtbase_ru.qm was not loaded (qt6-translations-l10n)";
    EXPECT_TRUE(cancel.contains(QChar(0x041E)) || cancel.contains(QChar(0x043E))) << cancel.toStdString(); // О/о of Отмена
}

TEST(Catalogues, CLocaleLoadsNothing)
{
    setLocale("C");
    EXPECT_EQ(language::Load({"lptlab", "lpt"}), language::Choice::Source);
    EXPECT_EQ(language::Translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(Catalogues, AreFoundBesideTheExecutablesFolder)
{
    unsetenv("LPT_TRANSLATIONS");
    const std::string folder = language::CatalogueFolder();
    EXPECT_NE(folder.find("/../share/lpt-suite/translations"), std::string::npos) << folder;
}

TEST(Catalogues, NumerusFillsTheCountWithoutATranslation)
{
    setLocale("C");
    language::Load({});
    EXPECT_EQ(language::Translate("x", "%n edge(s)", nullptr, 5), QStringLiteral("5 edge(s)"));
}

} // namespace
