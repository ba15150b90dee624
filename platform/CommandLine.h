#pragma once
// The command line of a windowed program, answered before anything needs a display:
// --help and --version print on standard output, anything else is refused with the
// usage on standard error. A program takes at most one argument of its own (an
// operand, such as a file to open); Qt's settings come from its environment
// variables (QT_QPA_PLATFORM, QT_SCALE_FACTOR...).
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct ProgramAbout {
    const char* name;    // the executable's name, as the user types it
    // Both lines are marked QT_TRANSLATE_NOOP(name, ...) where written and read in
    // the reader's language, in the program's own catalogue.
    const char* purpose; // one line on what the program is for
    const char* more;    // a further line (the port it uses, say), or nullptr
    const char* operand = nullptr; // the one argument it may take, as usage shows it ("[FILE.vcd]"), or nullptr
};

// The exit status when the command line has been answered (0) or refused (2);
// nothing when the program should go on and open its window.
std::optional<int> AnswerCommandLine(int argc, char** argv, const ProgramAbout& about);

// A translated sentence with %1..%9 replaced by the arguments, byte for byte: a
// name from the command line or the environment need not be UTF-8. An argument's
// own "%2" is left as it is.
std::string WithArguments(std::string_view sentence, std::initializer_list<std::string_view> args);
