// A GPIO map file's text, as a user copies one from anywhere: either a map that
// gives every signal one line of its own, or an error that names the file.
#include "PortError.h"
#include "gpio/GpioMap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string file = "board.map";
    lpt::GpioMap map;
    try {
        map = lpt::ParseGpioMap(text, file);
    } catch (const lpt::PortError& e) {
        if (std::string(e.what()).rfind(file + ":", 0) != 0) fail("an error that does not name the map file");
        return 0;
    }
    if (map.source != file) fail("a map that does not name its file");
    for (int k = 0; k < lpt::LineCount; ++k) {
        const lpt::GpioLineRef& ref = map.lines[k];
        // By name or by offset, never both, never neither.
        if (ref.name.empty() == (ref.offset < 0)) fail("a line given both by name and offset, or by neither");
        if (ref.name.find_first_of(" \t=#\n") != std::string::npos) fail("a line name with a blank, '=' or '#'");
        for (int other = 0; other < k; ++other)
            if (map.lines[other].name == ref.name && map.lines[other].offset == ref.offset)
                fail("two signals on one line");
    }
    return 0;
}
