#pragma once
// The name of a group, for refusals that say which group opens a device.
#include "Text.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace lpt {

// The name of group `gid` from the system's group database; empty when it has none.
std::string GroupNameOf(gid_t gid);

// The failed open `call` and what to do about a device node we may not open: join
// the group that owns it, or `otherwise` (a source with %1 for the call) when
// root's group does. `sys` offers Stat and GroupName, as a backend's system calls do.
template <typename Sys>
Text JoinGroupHint(Sys& sys, const std::string& path, const Text& call, const char* otherwise)
{
    struct stat st{};
    if (sys.Stat(path, &st) == 0 && st.st_gid != 0) {
        const std::string group = sys.GroupName(st.st_gid);
        if (!group.empty())
            return Text(QT_TRANSLATE_NOOP("lpt", "%1 — add yourself to the group '%2' and log in again"), {call, group});
    }
    return Text(otherwise, {call});
}

} // namespace lpt
