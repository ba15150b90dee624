// The analyser's exports, VCD and PNG alike: saved whole or not at all. A full
// disk names its reason and leaves the old file as it was; a link planted at the
// path by another user is replaced, and what it points to is left alone.
#include "PrivatePort.h"
#include "sources/JournalFeed.h"
#include "window/LabWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Export = QString (lab::LabWindow::*)(const QString&);
// One row of the parameter table. Both tests below run once per row and reach the export through
// the member pointer, so a further format needs only its row here.
struct Kind {
    const char* name;
    Export save;
    const char* file;
    std::string (*complete)(const std::string& bytes); // empty when the file is a whole one of its kind
    std::vector<std::string> written;                   // the files a saved export leaves, sorted
};

// gtest finds this by argument-dependent lookup and prints the short name for the parameter
// instead of the struct's raw bytes.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

std::string wholeVcd(const std::string& b)
{
    return b.find("$enddefinitions") != std::string::npos && b.find("$dumpvars") != std::string::npos ? "" : "no VCD";
}
std::string wholePng(const std::string& b)
{
    // A PNG ends in a 12-byte IEND chunk: 4 bytes of length, 4 of type, 4 of checksum. The type
    // therefore starts 8 bytes before the end. The size test comes first because b.size() - 8
    // would wrap on a shorter string and compare would throw.
    return b.size() > 12 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(b.size() - 8, 4, "IEND") == 0
               ? ""
               : "not a whole PNG (no IEND)";
}

const Kind Kinds[] = {
    // A VCD gets its session and GTKWave view beside it, once the VCD itself is saved.
    {"VCD", &lab::LabWindow::ExportVcdTo, "trace.vcd", wholeVcd, {"trace.gtkw", "trace.lptlab", "trace.vcd"}},
    {"PNG", &lab::LabWindow::ExportPngTo, "trace.png", wholePng, {"trace.png"}},
};

std::string contents(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a missing export fails the
    // comparison or the complete check instead of throwing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// caller's next step.
void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // Dot files other than the two directory entries are listed too, so a hidden temporary file
    // left by an export would show up.
    while (dirent* e = d ? readdir(d) : nullptr)
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    if (d) closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

class ExportTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/lptlab-export-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr) << std::strerror(errno);
        dir = tmpl;
        for (uint8_t p : {1, 2, 4, 8, 1}) port.Port().Write(lpt::Register::Data, p);
        window.resize(900, 700);
        window.Tick();
    }
    void TearDown() override
    {
        // The unmount must come before rm, which cannot remove a directory that is still a mount
        // point. MNT_DETACH lets it go through even while a file in it is open.
        if (mounted) umount2(dir.c_str(), MNT_DETACH);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    QString exportTo(const std::string& path) { return (window.*GetParam().save)(QString::fromStdString(path)); }

    // Declared before the window, which is built from its name, and so destroyed after it.
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    std::string dir;
    bool mounted = false;
};

TEST_P(ExportTest, AFullDiskNamesItsReasonAndLeavesTheOldFileAsItWas)
{
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs to fill needs root; CI runs this as root";
    ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
    mounted = true;
    const std::string target = dir + "/" + GetParam().file;
    // Written while there is still room: 256k is 64 blocks of 4096 bytes, and the filler then
    // takes what this file leaves.
    put(target, "the old export");
    {
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        // The flush hands each block to the kernel at once, so the loop stops at the first one
        // that does not fit.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    const QString failed = exportTo(target);
    EXPECT_TRUE(failed.contains("No space left on device")) << failed.toStdString();
    EXPECT_TRUE(window.StatusText().contains("No space left on device")) << window.StatusText().toStdString();
    EXPECT_EQ(contents(target), "the old export");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"filler", GetParam().file})) << "no half file left behind";

    // With room again the same export is whole.
    ASSERT_EQ(unlink((dir + "/filler").c_str()), 0);
    // The same window exports again, so a failed export must leave nothing behind that blocks the
    // next.
    EXPECT_EQ(exportTo(target), "");
    EXPECT_EQ(GetParam().complete(contents(target)), "");
    EXPECT_EQ(namesIn(dir), GetParam().written);
}

TEST_P(ExportTest, ALinkPlantedByAnotherUserIsReplacedAndItsTargetLeftAlone)
{
    const uid_t other = 65534;
    const std::string victim = dir + "/somefile", target = dir + "/" + GetParam().file;
    put(victim, "not yours");
    ASSERT_EQ(symlink(victim.c_str(), target.c_str()), 0) << std::strerror(errno);
    // Only root may give files away. Without root the link stays the test's own and the same
    // checks still run.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(victim.c_str(), other, other), 0);
        // lchown changes the link itself, where chown would follow it to the victim.
        ASSERT_EQ(lchown(target.c_str(), other, other), 0);
    }
    EXPECT_EQ(exportTo(target), "");
    EXPECT_EQ(contents(victim), "not yours");
    struct stat st {};
    // lstat looks at the path itself. stat would follow a surviving link and report the victim as
    // a regular file.
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself is replaced";
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(GetParam().complete(contents(target)), "");
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportTest, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

} // namespace
