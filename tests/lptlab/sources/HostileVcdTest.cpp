// Files from anyone: a dump that is damaged, huge or built to hurt opens in
// time and memory in proportion to its size, or is refused with a message that
// cannot act on the terminal it is printed to.
#include "QuoteArg.h"
#include "capture/LaneModel.h"
#include "capture/MotorModel.h"
#include "sources/VcdFeed.h"
#include "sources/VcdFile.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace lab;

namespace {

VcdTrace read(const std::string& text)
{
    std::istringstream in(text);
    return ReadVcd(in, "t.vcd");
}

// `stretches` times, D0 to D3 go unknown and come back with the next coil pattern.
std::string unknownStretches(int stretches)
{
    std::ostringstream out;
    out << "$timescale 1ns $end\n$var wire 4 ! D [3:0] $end\n$enddefinitions $end\n#0\nb0001 !\n";
    static const char* const Coils[] = {"0001", "0010", "0100", "1000"};
    for (int k = 1; k <= stretches; ++k)
        out << '#' << k * 100 << "\nbxxxx !\n#" << k * 100 + 50 << "\nb" << Coils[k % 4] << " !\n";
    return out.str();
}

// The stretches of unknown level looked at while opening a file of `stretches` of them.
uint64_t looksToOpen(int stretches)
{
    auto feed = std::make_unique<VcdFeed>(read(unknownStretches(stretches)), "t.vcd");
    LaneModel lanes;
    MotorModel motor;
    const uint64_t before = StretchesLookedAt();
    feed->Begin(lanes, motor);
    return StretchesLookedAt() - before;
}

TEST(HostileVcd, OpeningCostsInProportionToTheUnknownStretches)
{
    // Eight times the stretches may cost eight times the work and a little more
    // for the searches; work that grows with their square costs 64 times.
    const uint64_t small = looksToOpen(500), large = looksToOpen(4000);
    ASSERT_GT(small, 0u);
    EXPECT_LT(large, 16 * small) << "500 stretches: " << small << " looks, 4000: " << large;
}

// What `open` threw as a VcdError, run in a child process of its own with at
// most `memory` bytes of address space, so that a read without bound fails here
// instead of taking the machine; "hung" when it has not finished after a
// generous 20 s.
std::string refusalInChild(const std::function<void()>& open, uint64_t memory = 1ull << 30)
{
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{memory, memory};
        setrlimit(RLIMIT_AS, &limit);
#endif
        std::string said = "opened without complaint";
        try {
            open();
        } catch (const VcdError& e) {
            said = e.what();
        } catch (const std::exception& e) {
            said = std::string("not refused, but ") + typeid(e).name() + ": " + e.what();
        }
        (void)!write(out[1], said.data(), said.size());
        _exit(0);
    }
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(out[0]);
            return "hung";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(out[0]);
    if (!WIFEXITED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
    return said;
}

class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/hostile_vcd_XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf " + path_).c_str()); }
    std::string operator/(const char* file) const { return path_ + "/" + file; }

private:
    std::string path_;
};

TEST(HostileVcd, WhatIsNoRegularFileIsRefusedAtOnce)
{
    TempDir dir;
    const std::string fifo = dir / "fifo.vcd";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO with no writer blocks an ordinary open; /dev/zero never ends.
    for (const std::string& path : {fifo, std::string("/dev/zero")})
        EXPECT_EQ(refusalInChild([&] { ReadVcdFile(path); }),
                  path + ": not a regular file (a FIFO, a device or a socket): lptlab opens saved files only");
}

TEST(HostileVcd, AFileBeyondTheSizeLimitIsRefusedUnread)
{
    TempDir dir;
    const std::string huge = dir / "huge.vcd"; // sparse: no disk is used
    const int fd = open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(MaxFileBytes + 1)), 0);
    close(fd);
    EXPECT_EQ(refusalInChild([&] { ReadVcdFile(huge); }), huge + ": larger than 8 GiB, more than lptlab opens");
}

TEST(HostileVcd, ACommentWithoutEndCostsNoMemory)
{
    // 192 MiB of comment words that never reach $end, read in 256 MiB of
    // memory: skipped, not kept (kept, their text alone would not fit).
    const std::string word = "lorem ";
    EXPECT_EQ(refusalInChild([&] {
                  uint64_t left = 192ull << 20;
                  std::string chunk;
                  for (int k = 0; k < 10000; ++k) chunk += word;
                  struct Endless : std::streambuf {
                      std::string chunk;
                      uint64_t* left;
                      int_type underflow() override
                      {
                          if (*left == 0) return traits_type::eof();
                          *left -= std::min<uint64_t>(*left, chunk.size());
                          setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
                          return traits_type::to_int_type(chunk[0]);
                      }
                  } body;
                  body.chunk = "$comment " + chunk;
                  body.left = &left;
                  std::istream in(&body);
                  ReadVcd(in, "t.vcd");
              }, 256ull << 20),
              "t.vcd:1: $comment has no $end");
}

TEST(HostileVcd, DumpsStampedWithTheDateCountFromTheirFirstTime)
{
    // Nanoseconds since 1970, as some tools stamp their dumps.
    const VcdTrace t = read("$timescale 1ns $end $var wire 1 ! D0 $end $enddefinitions $end\n"
                            "#1700000000000000000\n0!\n#1700000000000000010\n1!\n#1700000000000000030\n0!\n"
                            "#1700000000000000100\n");
    EXPECT_EQ(t.originNs, 1'700'000'000'000'000'000u);
    EXPECT_EQ(t.firstNs, FileZeroNs);
    EXPECT_EQ(t.lastNs, FileZeroNs + 100u);
    EXPECT_EQ(t.lanes[0].Edges(), (std::deque<uint64_t>{FileZeroNs + 10, FileZeroNs + 30}));
}

TEST(HostileVcd, TimesOnBothSidesOfTwoToThe63OpenAsAShortCapture)
{
    const VcdTrace t = read("$timescale 1ns $end $var wire 1 ! D0 $end $enddefinitions $end\n"
                            "#9223372036854775000 1!\n#9223372036854775900 0!\n#9223372036854776000\n");
    EXPECT_EQ(t.originNs, 9'223'372'036'854'775'000u);
    EXPECT_EQ(t.lastNs, FileZeroNs + 1000u);
    EXPECT_TRUE(t.lanes[0].LevelAfter(-1));
    EXPECT_EQ(t.lanes[0].Edges(), (std::deque<uint64_t>{FileZeroNs + 900}));
}

TEST(HostileVcd, ASpanBeyondWhatIsShownIsRefused)
{
    // Values before any time stamp are those at 0: a date stamp after them is far beyond.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#0 1!\n#9007199254740993 0!", "t.vcd:5: time '#9007199254740993'"},
        {"$dumpvars 1! $end\n#1700000000000000000 0!", "t.vcd:5: time '#1700000000000000000'"},
        {"#5 1!\n#9007199254740998 0!", "t.vcd:5: time '#9007199254740998'"},
    };
    for (const auto& [changes, where] : cases) {
        try {
            read("$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n" + changes + "\n");
            ADD_FAILURE() << "read without complaint: " << changes;
        } catch (const VcdError& e) {
            EXPECT_EQ(e.what(), where + std::string(" lies more than 2^53 ns (about 104 days) after the first, "
                                                    "more than lptlab shows in one capture"));
        }
    }
    // The last time within the span opens.
    const VcdTrace far = read("$timescale 1ns $end $var wire 1 ! D0 $end $enddefinitions $end\n#5 1!\n#9007199254740997 0!\n");
    EXPECT_EQ(far.lastNs - far.firstNs, MaxSpanNs);
}

TEST(HostileVcd, WhatAMessageQuotesOfTheFileCannotActOnATerminal)
{
    // Control sequences in every place a message quotes the file: the first
    // word, a code, a signal's name, a value, a time, a timescale.
    const std::string esc = "\x1b[2J\x1b]0;owned\x07";
    const std::string head = "$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n";
    const std::vector<std::string> files = {
        esc + "\n",
        "$comment" + esc + " never ended\n",
        "$timescale 1" + esc + " $end\n",
        "$var wire 3 ! " + esc + " [7:0] $end\n",
        head + "#1\n1" + esc + "\n",
        head + "#1\nb1" + esc + " !\n",
        head + "#1" + esc + "\n",
        head + "#1\n" + esc + "\n",
    };
    for (const std::string& file : files) {
        try {
            read(file);
            ADD_FAILURE() << "read without complaint: " << QuoteArg(file);
        } catch (const VcdError& e) {
            const std::string said = e.what();
            EXPECT_EQ(said.find_first_of("\x1b\x07\n\r"), std::string::npos) << said;
            EXPECT_NE(said.find("\\e"), std::string::npos) << said;
        }
    }
    // The file's own name too, from a classmate's archive say.
    try {
        ReadVcdFile("/nonexistent/" + esc + ".vcd");
        ADD_FAILURE() << "no error for a file that is not there";
    } catch (const VcdError& e) {
        EXPECT_EQ(std::string(e.what()), "'/nonexistent/\\e[2J\\e]0;owned\\x07.vcd': No such file or directory");
    }
}

} // namespace
