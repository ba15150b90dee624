/*
 * Scans the whole command line before answering it: a bad argument gives the usage on stderr and
 * status 2, help or version gives text on stdout and status 0, and otherwise no value is returned
 * and the caller goes on.
 */
#include "CommandLine.h"

#include "QuoteArg.h"
#include "SuiteVersion.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int UsageError = 2;

void printUsage(std::FILE* to, const ProgramAbout& about)
{
    std::fprintf(to, "usage: %s [--help] [--version]%s%s\n%s\n", about.name, about.operand ? " " : "",
                 about.operand ? about.operand : "", about.purpose);
    if (about.more) std::fprintf(to, "%s\n", about.more);
}

int refuse(const ProgramAbout& about, const char* what, const char* arg)
{
    std::fprintf(stderr, "%s: %s %s\n", about.name, what, QuoteArg(arg).c_str());
    printUsage(stderr, about);
    return UsageError;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv, const ProgramAbout& about)
{
    // Every argument is checked before any is answered, so "--help --bogus" is refused.
    bool help = false, version = false, operand = false;
    // An operand passes once, and only if about.operand is set; its text is not kept here. A lone
    // "-" is refused as an unknown option.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) help = true;
        else if (std::strcmp(arg, "--version") == 0) version = true;
        else if (arg[0] == '-') return refuse(about, "unknown option", arg);
        else if (about.operand && !operand) operand = true;
        else return refuse(about, "unexpected argument", arg);
    }
    // Help wins when both options are given, whatever their order.
    if (help) {
        printUsage(stdout, about);
        return 0;
    }
    if (version) {
        std::printf("%s\n", VersionLine(about.name).c_str());
        return 0;
    }
    return std::nullopt;
}
