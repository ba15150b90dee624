/*
 * Turns an English source and its arguments into a finished string, in English or through a
 * translator. Render finishes nested arguments first with the same translator, then translates the
 * outer source and fills its placeholders last. One translator for the whole process, guarded by a
 * mutex, serves ForReader and through it Notice; until one is set, both give English.
 */
#include "Text.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace lpt {

TextArg::TextArg(const Text& text) : nested_(std::make_shared<const Text>(text)) {}

Text Text::WithArgs(const char* source, std::vector<TextArg> args, int count)
{
    Text t(source, {}, count);
    t.args_ = std::move(args);
    return t;
}

Text Text::Verbatim(std::string text)
{
    Text t;
    t.verbatim_ = std::move(text);
    t.isVerbatim_ = true;
    return t;
}

std::string Text::Render(const Translator& translate) const
{
    if (isVerbatim_) return verbatim_;
    if (Empty()) return {};
    std::vector<std::string> filled;
    filled.reserve(args_.size());
    for (const TextArg& a : args_) filled.push_back(a.Nested() ? a.Nested()->Render(translate) : a.Plain());
    return FillPlaceholders(translate(source_, count_), filled, count_);
}

std::string Text::English() const
{
    return Render([](const char* source, int) { return std::string(source); });
}

std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args, int count)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char d = pattern[i + 1];
            // An argument number takes one digit, so %12 is argument 1 followed by "2". With two
            // arguments, %3 stays in the text as written.
            if (d >= '1' && d <= '9' && static_cast<size_t>(d - '1') < args.size()) {
                out += args[static_cast<size_t>(d - '1')];
                ++i;
                continue;
            }
            if (d == 'n' && count >= 0) {
                out += std::to_string(count);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Text SystemError(const std::string& call, int err)
{
    return Text::Verbatim(FillPlaceholders("%1: %2", {call, std::strerror(err)}));
}

namespace {
std::mutex readerMutex;
Text::Translator& readerTranslator()
{
    // Built on the first call, so code that runs during another file's static initialisation still
    // finds it constructed.
    static Text::Translator translate;
    return translate;
}
} // namespace

void SetReaderTranslator(Text::Translator translate)
{
    std::lock_guard<std::mutex> guard(readerMutex);
    readerTranslator() = std::move(translate);
}

std::string ForReader(const Text& text)
{
    Text::Translator translate;
    {
        std::lock_guard<std::mutex> guard(readerMutex);
        // Copied under the lock and run after it is released, so a translator may itself call
        // ForReader without a deadlock.
        translate = readerTranslator();
    }
    return translate ? text.Render(translate) : text.English();
}

void Notice(const Text& text)
{
    const std::string line = ForReader(Text(QT_TRANSLATE_NOOP("lpt", "LPT port: %1"), {text}));
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace lpt
