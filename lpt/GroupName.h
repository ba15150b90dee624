#pragma once
// The name of a group, for refusals that say which group opens a device.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace lpt {

// The name of group `gid` from the system's group database; empty when it has none.
std::string GroupNameOf(gid_t gid);

// What to do about a device node we may not open: join the group that owns it,
// or `otherwise` when root's group does. `sys` offers Stat and GroupName, as a
// backend's system calls do.
template <typename Sys>
std::string JoinGroupHint(Sys& sys, const std::string& path, const std::string& otherwise)
{
    struct stat st{};
    if (sys.Stat(path, &st) == 0 && st.st_gid != 0) {
        const std::string group = sys.GroupName(st.st_gid);
        if (!group.empty()) return "add yourself to the group '" + group + "' and log in again";
    }
    return otherwise;
}

} // namespace lpt
