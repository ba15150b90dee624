/*
 * Keeps one lock file per real port, so that a second claim fails and other programs can learn who
 * holds the port. RealPortKey reduces the spellings of a port to one key, and FileOf turns the key
 * into a path that both the claim and the lookup use. WireClaim takes an exclusive lock and then
 * writes its pid and the two port names into the file. FindWireHolder tests that lock without
 * waiting and reads the text only when the lock is taken, so the lock and not the file's existence
 * says that a port is held.
 */
#include "WireClaim.h"

#include "gpio/GpioPort.h"
#include "parport/DirectIoPort.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lpt {

namespace {
const std::string Dir = "/dev/shm/";

// The dot after the user id matters to the directory scan: without it, user 100's prefix would
// also match the files of user 1000.
std::string prefix() { return "lptwire." + std::to_string(getuid()) + "."; }

// The key as a file name: letters and digits kept, anything else '_'.
std::string escaped(const std::string& key)
{
    std::string out = key;
    // Characters are replaced one for one, so "gpio:" becomes "gpio_", which still begins the name
    // made from "gpio:/dev/gpiochip0". FindWireHolder's scan relies on that.
    for (char& c : out)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    return out;
}

// The file's owner must be this user and nobody else may write it: /dev/shm is
// open to all, and a file someone else put there must not speak for lptwire.
bool trusted(int fd)
{
    // Looks at the open descriptor, not the path, so the answer is about the very file that is
    // then locked and read. Mode 0600 passes; 0644 fails, as 0644 & 077 leaves 044.
    struct stat st{};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::optional<WireHolder> readHolder(int fd)
{
    // One byte is held back so the text always ends in a zero, which strtol and the string built
    // from it need.
    char text[512] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    // pid, then the shared port's name, then the real port's description, a line each.
    WireHolder h;
    char* end = nullptr;
    h.pid = int(std::strtol(text, &end, 10));
    // strtol must stop exactly at the line end; an empty file, text without a number or "12x"
    // gives no holder.
    if (h.pid <= 0 || *end != '\n') return std::nullopt;
    const std::string rest(end + 1);
    const size_t nl = rest.find('\n');
    if (nl == std::string::npos) return std::nullopt;
    h.shared = rest.substr(0, nl);
    h.real = rest.substr(nl + 1);
    // The last newline is optional, because a long description may be cut off by the buffer.
    if (!h.real.empty() && h.real.back() == '\n') h.real.pop_back();
    return h;
}

// The holder of the claim in FILE, when one holds it now.
std::optional<WireHolder> heldIn(const std::string& file)
{
    // The flags act before the file can be checked: O_NOFOLLOW refuses a symbolic link, and
    // O_NONBLOCK keeps the open from hanging on a FIFO.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<WireHolder> h;
    if (trusted(fd)) {
        // A shared lock conflicts with a claim's exclusive one but not with another lookup's, so
        // two lookups at once don't take each other for a holder.
        if (flock(fd, LOCK_SH | LOCK_NB) == 0)
            flock(fd, LOCK_UN); // nobody holds it: left by an lptwire that was killed
        else if (errno == EWOULDBLOCK)
            h = readHolder(fd);
    }
    close(fd);
    return h;
}
} // namespace

std::optional<std::string> RealPortKey(const std::string& value, GpioSys& gpio)
{
    if (value.rfind("/", 0) == 0) {
        char resolved[PATH_MAX];
        // Links are resolved so that two paths to one device give one key; a path that can't be
        // resolved is used as it was given.
        return "ppdev:" + std::string(realpath(value.c_str(), resolved) ? resolved : value.c_str());
    }
    if (value == "io" || value.rfind("io:", 0) == 0) {
        try {
            const uint16_t base = value == "io" ? DirectIoPort::DefaultBase : DirectIoPort::ParseBase(value.substr(3));
            char text[16];
            std::snprintf(text, sizeof text, "io:0x%X", base);
            return std::string(text);
        } catch (const PortError&) {
            return std::nullopt;
        }
    }
    if (value == "gpio" || value.rfind("gpio:", 0) == 0) {
        const std::string rest = value.size() > 4 ? value.substr(5) : "";
        // Only the part up to the next colon names the chip; whatever follows it leaves the key
        // unchanged.
        const std::string chip = rest.substr(0, rest.find(':'));
        if (chip.empty()) return std::string("gpio:");
        try {
            return "gpio:" + FindGpioChip(chip, gpio);
        } catch (const PortError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<WireHolder> FindWireHolder(const std::string& key)
{
    if (key != "gpio:") return heldIn(WireClaim::FileOf(key));
    // Any chip: each claim on a GPIO chip.
    const std::string start = prefix() + escaped("gpio:");
    DIR* dir = opendir(Dir.c_str());
    if (!dir) return std::nullopt;
    std::optional<WireHolder> found;
    while (const dirent* e = readdir(dir)) {
        if (std::strncmp(e->d_name, start.c_str(), start.size()) != 0) continue;
        // Files nobody holds give nothing and the scan goes on; it ends at the first held one, in
        // whatever order the directory lists them.
        if ((found = heldIn(Dir + e->d_name))) break;
    }
    closedir(dir);
    return found;
}

Text HeldByWire(const WireHolder& h)
{
    const std::string pid = std::to_string(h.pid);
    if (h.shared == "default")
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 is held by lptwire (pid %2), which wires it to the simulated port '%3'; to "
                                             "share the port, leave LPT_PORT unset or set LPT_PORT=sim"),
                    {h.real, pid, h.shared});
    return Text(QT_TRANSLATE_NOOP("lpt", "%1 is held by lptwire (pid %2), which wires it to the simulated port '%3'; to share "
                                         "the port, set LPT_PORT=sim:%3"),
                {h.real, pid, h.shared});
}

std::string WireClaim::FileOf(const std::string& key) { return Dir + prefix() + escaped(key); }

WireClaim::WireClaim(const std::string& key, const std::string& shared, const std::string& real) : file_(FileOf(key))
{
    // There is no O_TRUNC here: the file may belong to a running holder, whose text is needed
    // below to name it in the error.
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) throw PortError(SystemError("open(" + file_ + ")", errno), errno);
    if (!trusted(fd_)) {
        // A constructor that throws gets no destructor call, so each failure from here on closes
        // the descriptor itself.
        close(fd_);
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 is not a regular file of this user's, closed to others; remove it"),
                             {file_}));
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since reading the holder and closing the file can change errno.
        const int err = errno;
        const auto h = err == EWOULDBLOCK ? readHolder(fd_) : std::nullopt;
        close(fd_);
        fd_ = -1;
        if (h)
            throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 is held already by lptwire (pid %2), which wires it to the "
                                                          "simulated port '%3'"),
                                 {h->real, std::to_string(h->pid), h->shared}));
        throw PortError(SystemError("flock(" + file_ + ")", err), err);
    }
    const std::string text = std::to_string(getpid()) + "\n" + shared + "\n" + real + "\n";
    // Done only under the lock. Emptying the file first keeps the tail of a longer, older text
    // from following the new one.
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, text.data(), text.size(), 0) != ssize_t(text.size())) {
        const int err = errno;
        close(fd_);
        unlink(file_.c_str());
        throw PortError(SystemError("write(" + file_ + ")", err), err);
    }
}

WireClaim::~WireClaim()
{
    // Removed while still locked: no other lptwire can have taken it in between.
    unlink(file_.c_str());
    // Closing the descriptor is what gives up the lock.
    close(fd_);
}

} // namespace lpt
