// A port file as anyone of the user's could leave it at a port's name: opening it
// is refused with a reason, or the port opens and its journal reads as whole
// entries only, each in range, with every gap counted.
//
// Input: one byte of options, then the file's first bytes (its header, counters and
// first journal slots); the rest of the file is zeros.
//   bit 0: keep the header as given; otherwise the suite's own (magic, architecture,
//          layout size) is put over it, so that most inputs reach the journal
//   bit 1: the file is shorter than a port file by the next two bytes (+1)
//   bit 2: the file is longer by a page
//   bit 3: a header kept whose magic is zero stays so (a port being set up, which an
//          opener waits a second for); otherwise that magic is made 1, to keep
//          inputs fast
// The lock's bytes are always zeros: a lock held or damaged is its own tests' work
// (tests/lpt/sim/PortLockTest.cpp), and would cost each input the lock's one-second bound.
#include "sim/SimPort.h"
#include "sim/SimShared.h"
#include "vcd/VcdWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

const std::string& portName()
{
    static const std::string name = "fuzz-portfile-" + std::to_string(getpid());
    return name;
}

// A port file of the suite's own, the source of a header to put over the input's.
std::vector<uint8_t> ownHeader()
{
    static std::vector<uint8_t> header;
    if (header.empty()) {
        const std::string name = portName() + "-own";
        lpt::SimPort::Unlink(name);
        { lpt::SimPort own(name); }
        const int fd = open(lpt::SimPort::FileOf(name).c_str(), O_RDONLY | O_CLOEXEC);
        header.resize(sizeof(lpt::SimHeader));
        if (fd < 0 || pread(fd, header.data(), header.size(), 0) != ssize_t(header.size())) fail("no port file to copy");
        close(fd);
        lpt::SimPort::Unlink(name);
    }
    return header;
}

void writeFile(const std::string& file, const std::vector<uint8_t>& bytes, size_t size)
{
    lpt::SimPort::Unlink(portName());
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot make " + file);
    const size_t n = std::min(bytes.size(), size);
    if (write(fd, bytes.data(), n) != ssize_t(n) || ftruncate(fd, off_t(size)) != 0) fail("cannot write " + file);
    close(fd);
}

void readJournal(const lpt::SimPort& port)
{
    lpt::JournalCursor cursor = port.JournalStart();
    std::ostringstream out;
    lpt::VcdWriter vcd(out, 0, lpt::VcdWriter::LevelsOf({uint8_t(0), uint8_t(0), uint8_t(0)}), std::nullopt);
    uint64_t lastNs = 0;
    for (int call = 0; call < 8; ++call) {
        const lpt::JournalBatch b = port.ReadJournal(
            cursor,
            [&](const lpt::JournalEntry& e) {
                if (static_cast<unsigned>(e.reg) > 2) fail("an entry of register " + std::to_string(int(e.reg)));
                vcd.Entry(e);
                lastNs = e.timeNs;
            },
            lpt::SimPort::JournalCapacity / 4);
        if (b.visited == 0 && b.lost == 0 && !b.reset) break;
    }
    vcd.Finish(lastNs);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t options = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    size_t fileSize = sizeof(lpt::SimShared);
    if (options & 2) {
        const size_t shorter = bytes.size() >= 2 ? (size_t(bytes[0]) | size_t(bytes[1]) << 8) + 1 : 1;
        fileSize -= std::min(shorter, fileSize);
    }
    if (options & 4) fileSize += 4096;
    if (bytes.size() < sizeof(lpt::SimShared::lock) + offsetof(lpt::SimShared, lock))
        bytes.resize(sizeof(lpt::SimShared::lock) + offsetof(lpt::SimShared, lock));
    if (!(options & 1)) {
        const std::vector<uint8_t>& own = ownHeader();
        std::copy(own.begin(), own.end(), bytes.begin());
    }
    std::memset(bytes.data() + offsetof(lpt::SimShared, lock), 0, sizeof(lpt::SimShared::lock));
    uint64_t givenMagic = 0;
    std::memcpy(&givenMagic, bytes.data() + offsetof(lpt::SimHeader, magic), sizeof givenMagic);
    if (givenMagic == 0 && !(options & 8)) bytes[offsetof(lpt::SimHeader, magic)] = 1;

    const std::string file = lpt::SimPort::FileOf(portName());
    writeFile(file, bytes, fileSize);
    try {
        lpt::SimPort port(portName());
        if (fileSize != sizeof(lpt::SimShared)) fail("a port file of the wrong size was opened");
        (void)port.Registers();
        readJournal(port);
        // A write after whatever the file held, then the journal read again.
        port.Write(lpt::Register::Data, 0x5A);
        readJournal(port);
    } catch (const lpt::PortError& e) {
        const std::string said = e.what();
        if (said.find(file) == std::string::npos) fail("a refusal that does not name the file: " + said);
        // A file of the right size whose header no maker of any version wrote (not
        // one being set up either: its layout size is stored before its magic).
        uint64_t magic = 0, layoutSize = 0;
        std::memcpy(&magic, bytes.data() + offsetof(lpt::SimHeader, magic), sizeof magic);
        std::memcpy(&layoutSize, bytes.data() + offsetof(lpt::SimHeader, layoutSize), sizeof layoutSize);
        const bool noMakers = magic >> 16 != lpt::SimMagic >> 16 && (magic != 0 || layoutSize != sizeof(lpt::SimShared));
        if (fileSize == sizeof(lpt::SimShared) && noMakers && said.find("is not a port file, or is damaged") == std::string::npos)
            fail("a file no maker wrote is not called so: " + said);
    }
    lpt::SimPort::Unlink(portName());
    return 0;
}
