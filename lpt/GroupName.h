#pragma once
// The name of a group, for refusals that say which group opens a device.
#include <string>
#include <sys/types.h>

namespace lpt {

// The name of group `gid` from the system's group database; empty when it has none.
std::string GroupNameOf(gid_t gid);

} // namespace lpt
