/*
 * Decides from the arguments alone whether the program answers and ends or goes on to its window.
 * AnswerCommandLine scans them first; a bad one ends the scan through refuse, which puts the
 * complaint and the usage on standard error. Sentences are translated before WithArguments fills
 * them in, so the catalogue is searched with the placeholders still in place.
 */
#include "CommandLine.h"

#include "Language.h"
#include "QuoteArg.h"
#include "SuiteVersion.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int UsageError = 2;

std::string platformText(const char* source) { return language::TranslateUtf8("platform", source); }

void printUsage(std::FILE* to, const ProgramAbout& about)
{
    const std::string usage =
        about.operand ? WithArguments(platformText(QT_TRANSLATE_NOOP("platform", "usage: %1 [--help] [--version] %2")),
                                      {about.name, about.operand})
                      : WithArguments(platformText(QT_TRANSLATE_NOOP("platform", "usage: %1 [--help] [--version]")),
                                      {about.name});
    std::fprintf(to, "%s\n%s\n", usage.c_str(), language::TranslateUtf8(about.name, about.purpose).c_str());
    if (about.more) std::fprintf(to, "%s\n", language::TranslateUtf8(about.name, about.more).c_str());
}

int refuse(const ProgramAbout& about, const char* sentence, const char* arg)
{
    std::fprintf(stderr, "%s\n", WithArguments(platformText(sentence), {about.name, QuoteArg(arg)}).c_str());
    printUsage(stderr, about);
    return UsageError;
}

} // namespace

std::string WithArguments(std::string_view sentence, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string text;
    for (size_t i = 0; i < sentence.size(); ++i) {
        const char next = i + 1 < sentence.size() ? sentence[i + 1] : '\0';
        // A character below '1', such as the '\0' used at the end, wraps to a huge index and fails
        // the range test. With two arguments, %2 gives index 1 and is replaced; %3 gives 2 and
        // stays as written.
        const size_t n = size_t(next - '1');
        if (sentence[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            text += values[n];
            ++i;
        } else {
            text += sentence[i];
        }
    }
    return text;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const ProgramAbout& about)
{
    // Every argument is checked before any is answered, so "--help --bogus" is refused.
    bool help = false, version = false, operand = false;
    // A lone "-" is refused as an unknown option; an empty argument counts as the operand where
    // one is taken.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) help = true;
        else if (std::strcmp(arg, "--version") == 0) version = true;
        else if (arg[0] == '-') return refuse(about, QT_TRANSLATE_NOOP("platform", "%1: unknown option %2"), arg);
        else if (about.operand && !operand) operand = true;
        else return refuse(about, QT_TRANSLATE_NOOP("platform", "%1: unexpected argument %2"), arg);
    }
    // Help wins when both options are given.
    if (help) {
        printUsage(stdout, about);
        return 0;
    }
    if (version) {
        std::printf("%s\n", VersionLine(about.name).c_str());
        return 0;
    }
    // An operand has only been counted, not returned; the caller must read it from argv.
    return std::nullopt;
}
