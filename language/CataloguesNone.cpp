// The port layer's build without Qt (a board's cross-build): no catalogue can be
// read, so every text stays as the source has it.
#include "Language.h"

#include <string>

namespace language {

std::string CatalogueFolder() { return {}; }

Choice Load(const std::vector<const char*>&) { return ChooseFromEnvironment(); }

std::string TranslateUtf8(const char*, const char* source, const char*, int n)
{
    std::string text(source);
    if (n >= 0)
        for (size_t at; (at = text.find("%n")) != std::string::npos;) text.replace(at, 2, std::to_string(n));
    return text;
}

std::function<std::string(const char*, int)> TranslatorFor(const char* context)
{
    return [context](const char* source, int count) { return TranslateUtf8(context, source, nullptr, count); };
}

} // namespace language
