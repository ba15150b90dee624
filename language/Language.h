#pragma once
// The language a person reads the suite in, chosen from the locale as gettext
// chooses, and the catalogues that translate it. Every program loads its
// catalogues once at start, before its first text; a windowed program then hands
// them to its application so that tr() finds them too.
#include <functional>
#include <string>
#include <vector>

class QString;
class QCoreApplication;

namespace language {

enum class Choice {
    Source,  // C, POSIX or nothing set: each text as it is written in the source
    English, // any language but Russian
    Russian,
};

// The choice from the four variables, as the environment holds them (nullptr for
// one not set): LANGUAGE's list first, then the locale that LC_ALL, LC_MESSAGES
// or LANG names. As gettext does, a locale set to C or POSIX outweighs LANGUAGE.
Choice ChooseFrom(const char* languageList, const char* lcAll, const char* lcMessages, const char* lang);
Choice ChooseFromEnvironment();

// The suffix of a catalogue's file in that language ("ru", "en"), or "" for Source.
const char* Suffix(Choice choice);

// Loads, for the language the environment chooses, the named catalogues
// (<name>_<suffix>.qm beside the suite's installed data, or the build tree's) and,
// in Russian, Qt's own for its dialogs' buttons. A catalogue not found leaves its
// texts as the source has them. Returns the choice made. A later call replaces
// what an earlier one loaded.
Choice Load(const std::vector<const char*>& catalogues);

// Installs what Load loaded into the application, for tr() and Qt's dialogs.
void InstallInto(QCoreApplication& app);

// A text in the chosen language: Qt's translate() without needing an application
// object, so that --help and the command-line tools read the same catalogues.
// `n` picks the plural form and replaces %n.
QString Translate(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1);
std::string TranslateUtf8(const char* context, const char* source, const char* disambiguation = nullptr,
                          int n = -1);

// Translate in one context, as lpt::Text::Render asks for it.
std::function<std::string(const char* source, int count)> TranslatorFor(const char* context);

// Where the catalogues are looked for (for tests and the package).
std::string CatalogueFolder();

} // namespace language
