// Map files: what each line of one says, and an error naming the file, the line
// and what is wrong for each mistake.
#include "PortError.h"
#include "gpio/GpioMap.h"

#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::StartsWith;

namespace {
// All 17 signals by offset 0..16; `extra` is added after them.
std::string completeMap(const std::string& extra = "")
{
    std::string text;
    for (int k = 0; k < lpt::LineCount; ++k)
        text += std::string(lpt::Info(lpt::LineAt(k)).name) + " = " + std::to_string(k + 20) + "\n";
    return text + extra;
}

TEST(GpioMapTest, SignalsGetLinesByNameOrOffsetWithCommentsAndBlanks)
{
    std::string text = "# a USB adapter\n\n   D0=GPIO4   # the first data line\n\tbusy = 7\n";
    for (int k = 1; k < lpt::LineCount - 1; ++k) text += std::string(lpt::Info(lpt::LineAt(k)).name) + " = P" + std::to_string(k) + "\n";
    const lpt::GpioMap map = lpt::ParseGpioMap(text, "usb.map");
    EXPECT_EQ(map.source, "usb.map");
    EXPECT_EQ(map.lines[0].name, "GPIO4");
    EXPECT_EQ(map.lines[0].offset, -1);
    EXPECT_EQ(map.lines[int(lpt::Line::Busy)].name, "");
    EXPECT_EQ(map.lines[int(lpt::Line::Busy)].offset, 7);
    EXPECT_EQ(map.lines[int(lpt::Line::nStrobe)].name, "P8");
    for (const auto& ref : map.lines) EXPECT_EQ(ref.headerPin, 0) << "a map file knows no header";
}

TEST(GpioMapTest, EachMistakeIsNamedWithItsFileAndLine)
{
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"D0 GPIO4\n", "b.map:1: 'D0 GPIO4' is not 'signal = line' (e.g. 'D0 = GPIO4')"},
        {"\n# x\nD8 = 3\n", "b.map:3: 'D8' is not a signal; the signals are D0, D1, D2, D3, D4, D5, D6, D7, nStrobe, "
                            "nAutoFd, nInit, nSelectIn, nError, Select, PaperOut, nAck, Busy"},
        {"D0 =   # nothing\n", "b.map:1: no line given for D0"},
        {"D0 = GPIO 4\n", "b.map:1: 'GPIO 4' is not one line name or offset"},
        {"D0 = 1\nD1 = 2\nd0 = 3\n", "b.map:3: D0 is given a second time (first on line 1)"},
        {"D0 = GPIO4\nBusy = GPIO4\n", "b.map:2: GPIO4 is already given to D0 on line 1"},
        {"D0 = 5\n\nnAck = 5\n", "b.map:3: offset 5 is already given to D0 on line 1"},
        {"D0 = 1\nBusy = 2\n", "b.map: no line given for D1, D2, D3, D4, D5, D6, D7, nStrobe, nAutoFd, nInit, "
                               "nSelectIn, nError, Select, PaperOut, nAck (every one of the 17 signals needs one)"},
        {"", "b.map: no line given for D0, D1"},
        {completeMap("Select = 99\n"), "b.map:18: Select is given a second time (first on line 14)"},
        // What a map file copied from elsewhere says is quoted as the shell would, and a
        // line name nothing could print is no line name.
        {"D0 \x1b[2J GPIO4\n", "b.map:1: 'D0 \\e[2J GPIO4' is not 'signal = line'"},
        {"\x1b]0;x\x07 = 4\n", "b.map:1: '\\e]0;x\\x07' is not a signal"},
        {"D0 = GPIO\x1b[31m4\n", "b.map:1: 'GPIO\\e[31m4' is not one line name or offset"},
    };
    for (const Case& c : cases) {
        try {
            lpt::ParseGpioMap(c.text, "b.map");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const lpt::PortError& e) {
            EXPECT_THAT(e.what(), StartsWith(c.error));
        }
    }
    EXPECT_NO_THROW(lpt::ParseGpioMap(completeMap(), "b.map"));
}

// The example shipped with the suite is the default map written out, by the
// BCM numbers the Pi's controller takes.
TEST(GpioMapTest, TheShippedExampleIsTheDefaultMapByOffset)
{
    const lpt::GpioMap example = lpt::ReadGpioMap(GPIO_MAP_EXAMPLE);
    const lpt::GpioMap def = lpt::DefaultGpioMap();
    for (int k = 0; k < lpt::LineCount; ++k) {
        EXPECT_EQ(example.lines[k].offset, def.lines[k].offset) << lpt::Info(lpt::LineAt(k)).name;
        EXPECT_EQ(def.lines[k].name, "GPIO" + std::to_string(def.lines[k].offset));
    }
}

} // namespace

// What ReadGpioMap said about `path`, found in a child held to 256 MB of address
// space and 10 s: a read without a bound would end it (or hang it) instead of answering.
std::string readRefusal(const std::string& path)
{
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
#if !defined(__SANITIZE_ADDRESS__) // whose shadow memory alone is far beyond such a bound
        const rlimit memory{256 << 20, 256 << 20};
        setrlimit(RLIMIT_AS, &memory);
#endif
        alarm(10);
        std::string said = "read without a refusal";
        try {
            lpt::ReadGpioMap(path);
        } catch (const lpt::PortError& e) {
            said = e.what();
        } catch (const std::exception& e) {
            said = std::string("ended by ") + e.what();
        }
        (void)!write(out[1], said.data(), said.size());
        _exit(0);
    }
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return said;
}

TEST(GpioMapFile, OnlyARegularFileWithinTheBoundIsRead)
{
    const std::string dir = "/tmp/gpio-map-test-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string fifo = dir + "/fifo", big = dir + "/big.map", good = dir + "/board.map";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // A whole map, then comments past 64 KiB.
        std::ofstream out(big);
        out << completeMap();
        for (int i = 0; i < 2000; ++i) out << "# a comment line of forty characters...\n";
    }
    std::ofstream(good) << completeMap();
    struct Case {
        std::string path, said;
    };
    const Case cases[] = {
        {"/dev/zero", "read(/dev/zero): not a regular file — the map file cannot be read"},
        {fifo, "read(" + fifo + "): not a regular file — the map file cannot be read"},
        {big, "read(" + big + "): larger than 64 KiB — the map file cannot be read"},
        {good, "read without a refusal"},
    };
    for (const Case& c : cases) EXPECT_EQ(readRefusal(c.path), c.said) << c.path;
    unlink(fifo.c_str());
    unlink(big.c_str());
    unlink(good.c_str());
    rmdir(dir.c_str());
}
