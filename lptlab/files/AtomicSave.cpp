#include "AtomicSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace lab {

namespace {
std::string failed(const char* call, const std::string& file)
{
    return std::string(call) + "(" + file + "): " + std::strerror(errno);
}

// A name no one else is likely to take, hidden beside the target, so the rename
// stays inside one file system.
std::string besideName(const std::string& path, unsigned salt)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    char tag[16];
    std::snprintf(tag, sizeof tag, ".%06x", salt & 0xFFFFFF);
    return dir + "." + base + tag;
}

// Every byte written, through short writes and interruptions.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}
} // namespace

std::string SaveAtomically(const std::string& path, std::string_view bytes)
{
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = besideName(path, random());
        // O_EXCL with O_NOFOLLOW: the new file is ours, never something planted under its name.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return failed("open", temp);
    }
    if (fd < 0) return failed("open", temp);
    std::string error;
    if (!writeAll(fd, bytes)) error = failed("write", temp);
    // A file system may report a full disk only when the data reaches it.
    else if (fsync(fd) != 0) error = failed("fsync", temp);
    if (close(fd) != 0 && error.empty()) error = failed("close", temp);
    if (error.empty() && rename(temp.c_str(), path.c_str()) != 0) error = failed("rename", path);
    if (!error.empty()) unlink(temp.c_str());
    return error;
}

} // namespace lab
