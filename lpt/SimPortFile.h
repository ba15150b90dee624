#pragma once
// The file a simulated port lives in, opened only when it can be trusted: /dev/shm is
// writable by every user, so a file someone else put at the port's name must never
// be read, written or locked through.
#include <cstddef>
#include <string>

namespace lpt {

struct PortFile {
    int fd = -1;
    bool created = false; // made by this call, empty: the caller sets it up
};

// Says why an open file of another size cannot be used (empty: it is damaged).
using SizeExplained = std::string (*)(int fd);

// Creates FILE (mode 0600, `size` bytes) or opens the one there, which must be a
// regular file of this user's, with no access for group or others, of exactly
// `size` bytes. Raises PortError naming the file, its owner and mode, and the way out.
PortFile OpenPortFile(const std::string& file, size_t size, SizeExplained explain = nullptr);

} // namespace lpt
