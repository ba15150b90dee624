#include "Language.h"

#include <cstdlib>
#include <string_view>

namespace language {
namespace {

bool isSet(const char* v) { return v && *v; }

// "C", "POSIX", "C.UTF-8": the locale that means no translation at all.
bool isSourceLocale(std::string_view name)
{
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    return base == "C" || base == "POSIX";
}

Choice ofLanguage(std::string_view name)
{
    const std::string_view code = name.substr(0, name.find_first_of("_.@"));
    return code == "ru" ? Choice::Russian : Choice::English;
}

bool isLanguageWeHave(std::string_view entry)
{
    const std::string_view code = entry.substr(0, entry.find_first_of("_.@"));
    return code == "ru" || code == "en";
}

} // namespace

Choice ChooseFrom(const char* languageList, const char* lcAll, const char* lcMessages, const char* lang)
{
    const char* locale = isSet(lcAll) ? lcAll : isSet(lcMessages) ? lcMessages : isSet(lang) ? lang : nullptr;
    if (locale && isSourceLocale(locale)) return Choice::Source;
    if (isSet(languageList)) {
        // Its first entry that has a translation wins ("de:ru" is Russian), as
        // gettext goes down the list; a list of none of ours is English.
        std::string_view list(languageList);
        bool any = false;
        while (!list.empty()) {
            const std::string_view entry = list.substr(0, list.find(':'));
            list.remove_prefix(entry.size() < list.size() ? entry.size() + 1 : list.size());
            if (entry.empty()) continue;
            any = true;
            if (isLanguageWeHave(entry)) return ofLanguage(entry);
        }
        if (any) return Choice::English;
    }
    return locale ? ofLanguage(locale) : Choice::Source;
}

Choice ChooseFromEnvironment()
{
    return ChooseFrom(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                      std::getenv("LANG"));
}

const char* Suffix(Choice choice)
{
    switch (choice) {
    case Choice::English: return "en";
    case Choice::Russian: return "ru";
    case Choice::Source: break;
    }
    return "";
}

} // namespace language
