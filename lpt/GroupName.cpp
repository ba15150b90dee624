/*
 * Looks up a group's name, doubling the buffer from 4096 bytes up to 1 MiB while the entry does
 * not fit.
 */
#include "GroupName.h"

#include <cerrno>
#include <grp.h>
#include <vector>

namespace lpt {

std::string GroupNameOf(gid_t gid)
{
    std::vector<char> buffer(4096);
    struct group entry{};
    struct group* found = nullptr;
    while (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // A failed lookup leaves found null, so it too gives an empty name.
    return found ? std::string(found->gr_name) : std::string();
}

} // namespace lpt
