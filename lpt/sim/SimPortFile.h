#pragma once
// The file a simulated port lives in, opened only when it can be trusted: /dev/shm is
// writable by every user, so a file someone else put at the port's name must never
// be read, written or locked through.
#include "Text.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lpt {

struct PortFile {
    int fd = -1;
    bool created = false; // made by this call, empty: the caller sets it up
};

// Says why an open file of another size cannot be used (empty: it is damaged).
using SizeExplained = Text (*)(int fd);

// Creates FILE (mode 0600, `size` bytes) or opens the one there, which must be a
// regular file of this user's, with no access for group or others, of exactly
// `size` bytes. Raises PortError naming the file, its owner and mode, and the way out.
PortFile OpenPortFile(const std::string& file, size_t size, SizeExplained explain = nullptr);

// Removes what is at FILE when it is the caller's own (a port file, or whatever
// else of theirs blocks the port's name), and says what it was. Raises PortError
// when there is nothing, or when it is another user's or a directory (left alone).
Text RemovePortFile(const std::string& file);

// A process that has FILE mapped, other than this one.
struct PortFileUser {
    pid_t pid;
    std::string name; // as the kernel knows it (comm)
};
// Found in /proc/PID/maps by the file's device and inode: only processes the caller
// may look into (its own) are seen, and a process that ends drops its mapping.
std::vector<PortFileUser> PortFileUsers(const std::string& file);

} // namespace lpt
