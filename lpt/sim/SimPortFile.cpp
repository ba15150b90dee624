/*
 * Creates, opens, inspects and removes the file behind a simulated port. OpenPortFile tries to
 * create it exclusively and, when the name is taken, hands over to openExisting, which examines
 * the path, opens it, and confirms through the descriptor that it holds the same file before
 * checking its size. Failed system calls and refused files leave as PortError, and descriptors are
 * closed before such a throw; on success the caller receives the open one. PortFileUsers instead
 * answers with an empty list when it cannot look.
 */
#include "SimPortFile.h"

#include "PortError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lpt {

namespace {
// Without the errno: these have always reached liblpt's callers as EIO.
PortError sysError(const std::string& call) { return PortError(SystemError(call, errno)); }

Text kindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return Text(QT_TRANSLATE_NOOP("lpt", "a file"));
    case S_IFLNK: return Text(QT_TRANSLATE_NOOP("lpt", "a symbolic link"));
    case S_IFDIR: return Text(QT_TRANSLATE_NOOP("lpt", "a directory"));
    case S_IFIFO: return Text(QT_TRANSLATE_NOOP("lpt", "a named pipe"));
    case S_IFSOCK: return Text(QT_TRANSLATE_NOOP("lpt", "a socket"));
    case S_IFCHR:
    case S_IFBLK: return Text(QT_TRANSLATE_NOOP("lpt", "a device"));
    default: return Text(QT_TRANSLATE_NOOP("lpt", "something"));
    }
}

std::string ownerOf(uid_t uid)
{
    passwd pw{}, *found = nullptr;
    char buffer[1024];
    // The number alone is the fallback: getpwuid_r can return 0 with `found` still null for a uid
    // without an entry, and fails when the entry does not fit the buffer.
    const std::string id = "uid " + std::to_string(uid);
    if (getpwuid_r(uid, &pw, buffer, sizeof buffer, &found) == 0 && found) return std::string(pw.pw_name) + " (" + id + ")";
    return id;
}

const Text NotUsed(QT_TRANSLATE_NOOP("lpt", "it is not used: remove it, or pick another sim:NAME"));
const Text NotAPortFile(QT_TRANSLATE_NOOP("lpt", "not a port file"));
const Text NotYours(QT_TRANSLATE_NOOP("lpt", "not yours"));

[[noreturn]] void refuse(const std::string& file, const struct stat& st, const Text& why, const Text& wayOut = NotUsed)
{
    char mode[8];
    // The mask drops the file type bits, so a st_mode of 0100644 is shown as 0644.
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1: %2 owned by %3 with mode %4, %5; %6"),
                         {file, kindOf(st.st_mode), ownerOf(st.st_uid), mode, why, wayOut}));
}

[[noreturn]] void damaged(const std::string& file)
{
    throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 is damaged; remove %1"), {file}));
}

// What is at FILE itself: a link is looked at, not followed.
struct stat lookAt(const std::string& file)
{
    struct stat st{};
    if (lstat(file.c_str(), &st) != 0) throw sysError("lstat(" + file + ")");
    return st;
}

void check(const std::string& file, const struct stat& st)
{
    if (!S_ISREG(st.st_mode)) refuse(file, st, NotAPortFile);
    if (st.st_uid != geteuid()) refuse(file, st, NotYours);
    // Any group or other bit is enough: 0640 & 077 leaves 040 and is refused, while 0600 leaves 0.
    if (st.st_mode & 077) refuse(file, st, Text(QT_TRANSLATE_NOOP("lpt", "open to other users")));
}

PortFile openExisting(const std::string& file, size_t size, SizeExplained explain)
{
    const struct stat seen = lookAt(file);
    check(file, seen);
    // The path may change after the look above: O_NOFOLLOW makes a link put there fail the open,
    // and O_NONBLOCK keeps a named pipe or device from stalling it.
    const int fd = open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw sysError("open(" + file + ")");
    struct stat st{};
    const auto look = [&] {
        if (fstat(fd, &st) == 0) return;
        // Built before close(), which may overwrite errno.
        const PortError error = sysError("fstat(" + file + ")");
        close(fd);
        throw error;
    };
    // The same file as the one checked, and once its maker has sized it, the right size.
    look();
    if (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) {
        close(fd);
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 was replaced while it was opened; try again"), {file}));
    }
    // A creator makes the file empty and sizes it in a second step, so size 0 may mean it is
    // between the two. This waits at most 200 × 5 ms, about a second, then lets the size check
    // decide.
    for (int i = 0; st.st_size == 0 && i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        look();
    }
    if (size_t(st.st_size) != size) {
        // `explain` reads through the descriptor, so it runs before the close; both ways out below
        // throw.
        const Text why = explain ? explain(fd) : Text();
        close(fd);
        if (!why.Empty()) refuse(file, st, why);
        damaged(file);
    }
    return {fd, false};
}
} // namespace

Text RemovePortFile(const std::string& file)
{
    struct stat st{};
    if (lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT)
            throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "no simulated port at %1: nothing to remove"), {file}));
        throw sysError("lstat(" + file + ")");
    }
    // Only what the caller owns; a directory is never a port's leftover to clear.
    const Text leftAlone(QT_TRANSLATE_NOOP("lpt", "it is left as it is"));
    if (st.st_uid != geteuid()) refuse(file, st, NotYours, leftAlone);
    if (S_ISDIR(st.st_mode)) refuse(file, st, NotAPortFile, leftAlone);
    if (unlink(file.c_str()) != 0) throw sysError("unlink(" + file + ")");
    if (!S_ISREG(st.st_mode)) return Text(QT_TRANSLATE_NOOP("lpt", "%1, not a port file"), {kindOf(st.st_mode)});
    // The plural count is an int, so larger sizes are reported as INT_MAX.
    return Text(QT_TRANSLATE_N_NOOP("lpt", "a port file of %n bytes"), {}, int(std::min<off_t>(st.st_size, INT_MAX)));
}

std::vector<PortFileUser> PortFileUsers(const std::string& file)
{
    std::vector<PortFileUser> users;
    struct stat st{};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return users;
    // A mapping's line: address perms offset major:minor inode path.
    char device[32];
    // Built to match the kernel's format, hex device and decimal inode: device 0:25 with inode 123
    // gives " 00:19 123 ". The outer spaces stop inode 123 from matching 1234.
    std::snprintf(device, sizeof device, " %02x:%02x %llu ", major(st.st_dev), minor(st.st_dev),
                  (unsigned long long)st.st_ino);
    DIR* proc = opendir("/proc");
    if (!proc) return users;
    while (const dirent* d = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        // Names such as "self" stop strtol before their end and are skipped.
        if (*end != '\0' || pid <= 0 || pid == getpid()) continue;
        std::ifstream maps("/proc/" + std::string(d->d_name) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.find(device) == std::string::npos) continue;
            std::ifstream comm("/proc/" + std::string(d->d_name) + "/comm");
            std::string name;
            std::getline(comm, name);
            users.push_back({pid_t(pid), name});
            // One matching line is enough; a process may map the file several times but is listed
            // once.
            break;
        }
    }
    closedir(proc);
    return users;
}

PortFile OpenPortFile(const std::string& file, size_t size, SizeExplained explain)
{
    // O_EXCL never follows a link and never takes over what is already there.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) throw sysError("open(" + file + ")");
    if (fd < 0) return openExisting(file, size, explain);
    if (ftruncate(fd, off_t(size)) != 0) {
        // The error is kept before close() and unlink() can change errno. Unlinking matters
        // because a leftover empty file would make later openers wait and then fail on its size.
        const PortError error = sysError("ftruncate(" + file + ")");
        close(fd);
        unlink(file.c_str());
        throw error;
    }
    return {fd, true};
}

} // namespace lpt
