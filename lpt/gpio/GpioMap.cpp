#include "GpioMap.h"

#include "PortError.h"
#include "QuoteArg.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lpt {

namespace {
struct PiLine {
    int gpio;
    int headerPin;
};
// Indexed by Line: the wiring the suite's header picture shows.
constexpr PiLine PiMap[LineCount] = {
    {4, 7},   {17, 11}, {27, 13}, {22, 15}, {5, 29}, {6, 31}, {13, 33}, {19, 35}, // D0 to D7
    {26, 37}, {18, 12}, {23, 16}, {24, 18},                                      // nStrobe, nAutoFd, nInit, nSelectIn
    {25, 22}, {12, 32}, {16, 36}, {20, 38}, {21, 40},                            // nError, Select, PaperOut, nAck, Busy
};

std::string trim(const std::string& s)
{
    const size_t from = s.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t\r") - from + 1);
}

std::optional<Line> signalNamed(const std::string& name)
{
    for (int k = 0; k < LineCount; ++k)
        if (strcasecmp(Info(LineAt(k)).name, name.c_str()) == 0) return LineAt(k);
    return std::nullopt;
}

std::string signalList()
{
    std::string list;
    for (int k = 0; k < LineCount; ++k) list += std::string(k ? ", " : "") + Info(LineAt(k)).name;
    return list;
}

// A decimal offset, or a name.
GpioLineRef lineRef(const std::string& text)
{
    GpioLineRef ref;
    if (text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 6)
        ref.offset = std::stoi(text);
    else
        ref.name = text;
    return ref;
}
} // namespace

lpt::Text GpioLineRef::Named() const
{
    return name.empty() ? lpt::Text(QT_TRANSLATE_NOOP("lpt", "offset %1"), {std::to_string(offset)}) : lpt::Text::Verbatim(name);
}

std::string GpioLineRef::Text() const { return Named().English(); }

namespace {
const char* const DefaultMapName = QT_TRANSLATE_NOOP("lpt", "the default Raspberry Pi map");
}

lpt::Text GpioMap::Named() const { return builtIn ? lpt::Text(DefaultMapName) : lpt::Text::Verbatim(source); }

const char* const PiControllerLabels[3] = {
    "pinctrl-bcm2835", // Pi 1 to 3, Zero, Zero 2 W, CM1 and CM3
    "pinctrl-bcm2711", // Pi 4, 400, CM4
    "pinctrl-rp1",     // Pi 5 on the vendor's kernel: the RP1 chip that carries the header
};

GpioMap DefaultGpioMap()
{
    GpioMap map;
    map.source = DefaultMapName;
    map.builtIn = true;
    for (int k = 0; k < LineCount; ++k) {
        const int gpio = PiMap[k].gpio;
        // Debian's device trees name line 4 after its clock function on every
        // 40-pin board but the CM3's IO board.
        map.lines[k] = {"GPIO" + std::to_string(gpio), gpio, PiMap[k].headerPin, gpio == 4 ? "GPIO_GCLK" : ""};
    }
    map.byOffsetOn.assign(std::begin(PiControllerLabels), std::end(PiControllerLabels));
    return map;
}

GpioMap ParseGpioMap(const std::string& text, const std::string& file)
{
    GpioMap map;
    map.source = file;
    std::array<int, LineCount> givenOn{}; // the file's line that gave each signal; 0: not yet
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string content = trim(raw.substr(0, raw.find('#')));
        if (content.empty()) continue;
        const std::string at = file + ":" + std::to_string(number);
        const auto fail = [&](const char* what, std::initializer_list<TextArg> args) {
            std::vector<TextArg> all{at};
            all.insert(all.end(), args);
            throw PortError(Text::WithArgs(what, std::move(all)));
        };
        const size_t equals = content.find('=');
        if (equals == std::string::npos)
            fail(QT_TRANSLATE_NOOP("lpt", "%1: %2 is not 'signal = line' (e.g. 'D0 = GPIO4')"), {QuoteArg(content)});
        const std::string signal = trim(content.substr(0, equals));
        const std::string line = trim(content.substr(equals + 1));
        const auto which = signalNamed(signal);
        if (!which)
            fail(QT_TRANSLATE_NOOP("lpt", "%1: %2 is not a signal; the signals are %3"), {QuoteArg(signal), signalList()});
        const int k = static_cast<int>(*which);
        if (line.empty()) fail(QT_TRANSLATE_NOOP("lpt", "%1: no line given for %2"), {Info(*which).name});
        // A line's name is printable: one with a control character in it would only
        // carry a terminal's escape into the messages that name the line.
        const bool unprintable = std::any_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
        if (unprintable || line.find_first_of(" \t=") != std::string::npos)
            fail(QT_TRANSLATE_NOOP("lpt", "%1: %2 is not one line name or offset"), {QuoteArg(line)});
        if (givenOn[k])
            fail(QT_TRANSLATE_NOOP("lpt", "%1: %2 is given a second time (first on line %3)"),
                 {Info(*which).name, std::to_string(givenOn[k])});
        const GpioLineRef ref = lineRef(line);
        for (int other = 0; other < LineCount; ++other)
            if (givenOn[other] && map.lines[other].name == ref.name && map.lines[other].offset == ref.offset)
                fail(QT_TRANSLATE_NOOP("lpt", "%1: %2 is already given to %3 on line %4"),
                     {ref.Named(), Info(LineAt(other)).name, std::to_string(givenOn[other])});
        map.lines[k] = ref;
        givenOn[k] = number;
    }
    std::string missing;
    for (int k = 0; k < LineCount; ++k)
        if (!givenOn[k]) missing += std::string(missing.empty() ? "" : ", ") + Info(LineAt(k)).name;
    if (!missing.empty())
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1: no line given for %2 (every one of the 17 signals needs one)"),
                             {file, missing}));
    return map;
}

namespace {
Text unreadable(const Text& why) { return Text(QT_TRANSLATE_NOOP("lpt", "%1 — the map file cannot be read"), {why}); }
} // namespace

GpioMap ReadGpioMap(const std::string& path)
{
    // Without blocking: a named pipe with no writer would hold the program here.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        throw PortError(unreadable(SystemError("open(" + path + ")", err)), err);
    }
    const auto fail = [&](const Text& what, int err) {
        close(fd);
        throw PortError(unreadable(what), err);
    };
    // Only a plain file: a pipe, a socket or a device (/dev/zero) may never end.
    struct stat st{};
    if (fstat(fd, &st) != 0) fail(SystemError("fstat(" + path + ")", errno), errno);
    if (S_ISDIR(st.st_mode)) fail(SystemError("read(" + path + ")", EISDIR), EISDIR);
    if (!S_ISREG(st.st_mode))
        fail(Text(QT_TRANSLATE_NOOP("lpt", "read(%1): not a regular file"), {path}), EINVAL);
    // Read to a bound, not to the size fstat gave: the file may grow meanwhile.
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(SystemError("read(" + path + ")", errno), errno);
        if (n == 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > MaxGpioMapBytes)
            fail(Text(QT_TRANSLATE_NOOP("lpt", "read(%1): larger than %2 KiB"), {path, std::to_string(MaxGpioMapBytes / 1024)}),
                 EFBIG);
    }
    close(fd);
    return ParseGpioMap(text, path);
}

} // namespace lpt
