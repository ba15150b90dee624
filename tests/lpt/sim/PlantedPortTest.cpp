// What another user, or a careless one, can leave at a simulated port's name in
// /dev/shm: each is refused with a message that names it and says what to do, and
// nothing is read or written through it.
#include "sim/SimPort.h"
#include "sim/SimShared.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <cstring>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

using lpt::SimPort;

namespace {
// Serves as both uid and gid in the chown below. The expected messages spell it out as "nobody
// (uid 65534)", so the number and those texts change together.
constexpr uid_t Nobody = 65534;

// What is at FILE, never following a link nor opening anything but a regular file.
std::string contents(const std::string& file)
{
    // lstat describes the link itself, where stat would describe its target. Mode and owner go
    // into the result along with the bytes, so a chmod or chown by the port shows up as a change
    // too.
    struct stat st{};
    if (lstat(file.c_str(), &st) != 0) return "nothing";
    const std::string kind = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":";
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(file.c_str(), target, sizeof target);
        // readlink adds no terminator, so the length comes from n; a failure gives -1, which is
        // clamped to 0 and yields an empty target.
        return kind + std::string(target, size_t(std::max<ssize_t>(n, 0)));
    }
    // Opening a named pipe for reading would block until a writer came, so for anything but a
    // regular file the mode and owner are the whole answer.
    if (!S_ISREG(st.st_mode)) return kind;
    std::ifstream in(file, std::ios::binary);
    return kind + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The effective user as the refusals word it: 0 gives "root (uid 0)", 1000 gives "uid 1000".
std::string owner() { return geteuid() == 0 ? "root (uid 0)" : "uid " + std::to_string(geteuid()); }

// A name of the test's own; whatever is left at it goes when the test ends.
class PlantedPort : public ::testing::Test {
protected:
    // The pid keeps test processes running at once apart, the counter keeps fixtures within one
    // process apart. The name must be declared before the two paths, whose initialisers use it.
    static inline int counter = 0;
    const std::string name = "planted-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const std::string file = SimPort::FileOf(name);
    const std::string other = SimPort::FileOf(name + "-target");

    // Clears the names first as well, since an earlier process with the same pid may have ended
    // without its cleanup.
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        // rmdir takes only an empty directory and unlink the other kinds, so the call that does
        // not fit simply fails; the results are ignored on purpose.
        rmdir(file.c_str());
        unlink(file.c_str());
        unlink(other.c_str());
    }
    // A working port file, made where it belongs and moved to `to`.
    void portFileAt(const std::string& to)
    {
        {
            // The inner scope closes this handle before the file is moved, so the helper leaves a
            // file with no port of its own open on it.
            SimPort made(name + "-target");
            made.Write(lpt::Register::Data, 0x42);
        }
        if (to != other) {
            ASSERT_EQ(rename(other.c_str(), to.c_str()), 0);
        }
    }

    // Each text in the list must occur somewhere in the message; their order is not checked.
    struct Plant {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> said; // besides the file's name
    };
    // Opens the port over each plant in turn: each refused, none changed.
    void expectRefused(const std::vector<Plant>& plants)
    {
        for (const Plant& p : plants) {
            SCOPED_TRACE(p.what);
            // Frees both names of the previous plant; symlink, mkdir, mkfifo and an exclusive open
            // all fail on a name that exists.
            TearDown();
            p.make();
            // Taken after planting and before opening. The second snapshot is what reveals a write
            // made through a link.
            const std::string before = contents(file), targetBefore = contents(other);
            try {
                SimPort port(name);
                // Reached only if opening was not refused. 0x99 differs from the 0x42 in a working
                // port file, so such a write would also show in the comparisons below.
                port.Write(lpt::Register::Data, 0x99);
                ADD_FAILURE() << "the port was opened";
            } catch (const lpt::PortError& e) {
                const std::string m = e.what();
                EXPECT_NE(m.find(file), std::string::npos) << m;
                for (const std::string& s : p.said) EXPECT_NE(m.find(s), std::string::npos) << "no '" << s << "' in: " << m;
            }
            EXPECT_EQ(contents(file), before);
            EXPECT_EQ(contents(other), targetBefore);
        }
    }
};

// How refusals over owner, mode or kind of file end. Those over a header made elsewhere are
// checked for the second half only.
const std::string WayOut = "it is not used: remove it, or pick another sim:NAME";
} // namespace

TEST_F(PlantedPort, AnotherUsersFileIsRefusedWhateverItsModeEvenByRoot)
{
    if (geteuid() != 0) GTEST_SKIP() << "planting another user's file takes root";
    auto theirs = [&](mode_t mode) {
        // The mode is captured by value because the outer lambda's parameter is gone by the time
        // the plant is made.
        return [this, mode] {
            portFileAt(file);
            // Root could open this file even at 0600, so the refusal has to come from comparing
            // owners, not from a failed open.
            ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(chmod(file.c_str(), mode), 0);
        };
    };
    expectRefused({
        {"a working port file of nobody's, open to all", theirs(0666),
         {"a file owned by nobody (uid 65534) with mode 0666, not yours", WayOut}},
        {"a working port file of nobody's, for its owner only", theirs(0600),
         {"a file owned by nobody (uid 65534) with mode 0600, not yours", WayOut}},
    });
}

TEST_F(PlantedPort, LinksDirectoriesPipesAndFilesOpenToOthersAreRefused)
{
    auto ours = [&](mode_t mode) {
        return [this, mode] {
            portFileAt(file);
            // Set explicitly so that the umask has no say in the mode the message must quote.
            ASSERT_EQ(chmod(file.c_str(), mode), 0);
        };
    };
    expectRefused({
        {"the owner's port file, open to all", ours(0666),
         {"a file owned by " + owner() + " with mode 0666, open to other users", WayOut}},
        {"the owner's port file, readable by the group", ours(0640),
         {"a file owned by " + owner() + " with mode 0640, open to other users", WayOut}},
        {"a link to a working port",
         [&] {
             // The target is a good port file of the same user, which leaves the link as the only
             // reason to refuse.
             portFileAt(other);
             ASSERT_EQ(symlink(other.c_str(), file.c_str()), 0);
         },
         {"a symbolic link owned by " + owner() + " with mode 0777, not a port file", WayOut}},
        {"a dangling link", [&] { ASSERT_EQ(symlink("/nonexistent", file.c_str()), 0); },
         {"a symbolic link", "not a port file", WayOut}},
        {"a directory", [&] { ASSERT_EQ(mkdir(file.c_str(), 0700), 0); },
         {"a directory owned by " + owner() + " with mode 0700, not a port file", WayOut}},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         {"a named pipe owned by " + owner() + " with mode 0600, not a port file", WayOut}},
    });
}

TEST_F(PlantedPort, TheOwnersFileOfTheWrongSizeIsDamaged)
{
    // A signed change to the real size: 4096 appends a page of zeros, -1 cuts the last byte.
    // Owner, mode and header stay good, so only the length is wrong.
    auto sized = [&](off_t grow) {
        return [this, grow] {
            portFileAt(file);
            struct stat st{};
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            ASSERT_EQ(truncate(file.c_str(), st.st_size + grow), 0);
        };
    };
    const std::vector<std::string> damaged = {"is damaged; remove " + file};
    expectRefused({
        {"a page too long", sized(4096), damaged},
        {"a byte too short", sized(-1), damaged},
        {"a few bytes", [&] {
             ASSERT_TRUE(std::ofstream(file) << "lpt");
             // The stream creates the file under the umask, for example 0644 with 022; at 0600 it
             // is not open to others, which would be a different refusal.
             ASSERT_EQ(chmod(file.c_str(), 0600), 0);
         }, damaged},
    });
}

TEST_F(PlantedPort, APortFileMadeForAnotherArchitectureOrVersionIsSaidToBeSo)
{
    utsname machine{};
    ASSERT_EQ(uname(&machine), 0);
    const std::string mine = machine.machine;
    // Any name but this machine's will do: on aarch64 it is x86_64, everywhere else aarch64.
    const std::string theirs = mine == "aarch64" ? "x86_64" : "aarch64";
    // A header as the other build writes it, in a file of that build's size.
    auto madeBy = [&](uint64_t magic, const std::string& arch, size_t size) {
        return [=, this] {
            const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0);
            std::string bytes(size, '\0');
            std::memcpy(bytes.data(), &magic, sizeof magic);
            // The name starts at byte 8 and the layout size at byte 24, leaving 16 bytes for it;
            // "x86_64" fills 6 and the zeros already there end it.
            std::memcpy(bytes.data() + 8, arch.data(), arch.size());
            // The header states the file's true length, so the two agree and the file is
            // consistent in itself.
            const uint64_t layout = size;
            std::memcpy(bytes.data() + 24, &layout, sizeof layout);
            ASSERT_EQ(write(fd, bytes.data(), size), ssize_t(size));
            close(fd);
        };
    };
    constexpr size_t Size = sizeof(lpt::SimShared);
    // Sizes vary on purpose: the first case differs from this build by 8 bytes, while the last
    // matches exactly, so there only the header can give it away.
    expectRefused({
        {"a port file made for another architecture, its lock larger", madeBy(lpt::SimMagic, theirs, Size + 8),
         {"made by a program built for another architecture (" + theirs + "), whose port files differ from this one's (" +
              mine + ")",
          "remove it, or pick another sim:NAME"}},
        {"a port file of an earlier version", madeBy(0x4c505453494d3032ull, mine, 6291536),
         {"made by another version of the LPT suite", "remove it, or pick another sim:NAME"}},
        {"a port file of the version before the table of programs", madeBy(0x4c505453494d3034ull, mine, 6291760),
         {"made by another version of the LPT suite", "remove it, or pick another sim:NAME"}},
        {"a file of the port's size with another architecture's header", madeBy(lpt::SimMagic, theirs, Size),
         {"made by a program built for another architecture (" + theirs + ")", "remove it, or pick another sim:NAME"}},
    });
}

// A file of the port's size whose header no build of the suite wrote: zeros (a file
// truncated and grown again, a disk error) or anything else.
TEST_F(PlantedPort, AFileOfThePortsSizeWithNoPortHeaderIsNotAPortFileOrDamaged)
{
    // Length, owner and mode are those of a good port file, so the refusal must rest on the
    // header's content.
    auto filled = [this](char byte) {
        return [this, byte] {
            const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0);
            const std::string bytes(sizeof(lpt::SimShared), byte);
            ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
            close(fd);
        };
    };
    const std::vector<std::string> said = {"is not a port file, or is damaged; remove " + file};
    expectRefused({
        {"all zeros", filled('\0'), said},
        {"all ones", filled('\xff'), said},
        {"text", filled('a'), said},
    });
}
