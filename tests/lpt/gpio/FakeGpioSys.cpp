/*
 * Simulates GPIO character devices in memory, so that a test can set up chips in Nodes and then
 * see what a backend did to their lines. Open hands out a chip descriptor; a line request made on
 * it through Ioctl yields a second descriptor that carries the requested offsets, and set and get
 * calls on that one move levels in the same Nodes entry. Close gives the lines back. Failures are
 * reported as a system call does, by -1 and errno, and each descriptor call is logged whether it
 * succeeds or not.
 */
#include "FakeGpioSys.h"

#include "parport/FakeSys.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
int fail(int err)
{
    errno = err;
    return -1;
}

// The field's last byte is not written, so the text ends properly only if that byte is already
// zero. Longer names are cut.
void copyName(char* field, const std::string& text) { std::strncpy(field, text.c_str(), GPIO_MAX_NAME_SIZE - 1); }
} // namespace

FakeGpioSys::Chip FakeGpioSys::ChipWith(const std::string& label, const std::vector<std::string>& names)
{
    Chip chip;
    chip.label = label;
    for (const auto& n : names) {
        Line line;
        line.name = n;
        chip.lines.push_back(line);
    }
    return chip;
}

FakeGpioSys::Chip FakeGpioSys::PiChip(const std::string& label, int count)
{
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) names.push_back("GPIO" + std::to_string(n));
    return ChipWith(label, names);
}

int FakeGpioSys::Open(const std::string& path)
{
    std::lock_guard lock(m_);
    // Logged before the checks, so a refused open shows in the record too.
    calls_.push_back("open " + path);
    const auto chip = Nodes.find(path);
    if (chip == Nodes.end()) return fail(ENOENT);
    if (chip->second.openErrno) return fail(chip->second.openErrno);
    // The empty offset list marks this as a chip descriptor, which Ioctl goes by. Numbers only
    // count up, so a closed one is not handed out again.
    open_[nextFd_] = {path, {}};
    return nextFd_++;
}

int FakeGpioSys::Ioctl(int fd, unsigned long request, void* arg)
{
    std::lock_guard lock(m_);
    std::string call = "ioctl " + std::to_string(fd) + " ";
    const auto f = open_.find(fd);
    const int result = f == open_.end()            ? fail(EBADF)
                       : f->second.offsets.empty() ? chipIoctl(f->second.path, request, arg, call)
                                                   : requestIoctl(f->second, request, arg, call);
    // Logged last because the helpers append the request's name and arguments to the text; a
    // descriptor that is not open leaves just its number.
    calls_.push_back(call);
    return result;
}

int FakeGpioSys::chipIoctl(const std::string& path, unsigned long request, void* arg, std::string& call)
{
    Chip& chip = Nodes.at(path);
    if (request == GPIO_GET_CHIPINFO_IOCTL) {
        call += "GPIO_GET_CHIPINFO_IOCTL";
        if (!chip.gpio) return fail(ENOTTY);
        auto* info = static_cast<gpiochip_info*>(arg);
        copyName(info->name, "gpiochip");
        copyName(info->label, chip.label);
        info->lines = unsigned(chip.lines.size());
        return 0;
    }
    if (request == GPIO_V2_GET_LINEINFO_IOCTL) {
        auto* info = static_cast<gpio_v2_line_info*>(arg);
        call += "GPIO_V2_GET_LINEINFO_IOCTL " + std::to_string(info->offset);
        // Chip information above ignores v2Errno, so a chip can be identified and still refuse the
        // v2 requests.
        if (chip.v2Errno) return fail(chip.v2Errno);
        if (info->offset >= chip.lines.size()) return fail(EINVAL);
        const Line& line = chip.lines[info->offset];
        // The reply is cleared next, which would lose the offset the caller asked about.
        const unsigned offset = info->offset;
        *info = {};
        info->offset = offset;
        copyName(info->name, line.name);
        // Close leaves the old consumer text in the line, so it is reported only while the line is
        // held.
        copyName(info->consumer, line.used ? line.consumer : "");
        info->flags = (line.used ? GPIO_V2_LINE_FLAG_USED : 0) |
                      (line.output ? GPIO_V2_LINE_FLAG_OUTPUT : GPIO_V2_LINE_FLAG_INPUT);
        return 0;
    }
    if (request == GPIO_V2_GET_LINE_IOCTL) {
        auto* req = static_cast<gpio_v2_line_request*>(arg);
        call += "GPIO_V2_GET_LINE_IOCTL";
        if (chip.v2Errno) return fail(chip.v2Errno);
        // Kept before the offset and busy checks, so a test can also look at a request refused by
        // them. Its fd is the caller's, as the new one is set later.
        LastRequest = *req;
        std::vector<unsigned> offsets(req->offsets, req->offsets + req->num_lines);
        // Both checks run over all offsets before any line is changed, so a refused request takes
        // none of them.
        for (unsigned o : offsets)
            if (o >= chip.lines.size()) return fail(EINVAL);
        for (unsigned o : offsets)
            if (chip.lines[o].used) return fail(EBUSY);
        for (size_t k = 0; k < offsets.size(); ++k) {
            Line& line = chip.lines[offsets[k]];
            line.used = true;
            line.consumer = req->consumer;
            line.flags = req->config.flags;
            for (unsigned a = 0; a < req->config.num_attrs; ++a) {
                const auto& attr = req->config.attrs[a];
                if (!((attr.mask >> k) & 1)) continue;
                // An attribute replaces the request's common flags for its lines, and the last one
                // that matches wins.
                if (attr.attr.id == GPIO_V2_LINE_ATTR_ID_FLAGS) line.flags = attr.attr.flags;
            }
            line.output = line.flags & GPIO_V2_LINE_FLAG_OUTPUT;
            if (line.output) line.level = false; // unless the request gives a level
            for (unsigned a = 0; a < req->config.num_attrs; ++a) {
                const auto& attr = req->config.attrs[a];
                if (line.output && attr.attr.id == GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES && ((attr.mask >> k) & 1))
                    line.level = (attr.attr.values >> k) & 1;
            }
        }
        req->fd = nextFd_;
        open_[nextFd_++] = {path, offsets};
        return 0;
    }
    call += Hex(unsigned(request), 8);
    return fail(ENOTTY);
}

int FakeGpioSys::requestIoctl(const Open_& open, unsigned long request, void* arg, std::string& call)
{
    Chip& chip = Nodes.at(open.path);
    auto* values = static_cast<gpio_v2_line_values*>(arg);
    if (request == GPIO_V2_LINE_SET_VALUES_IOCTL) {
        call += "GPIO_V2_LINE_SET_VALUES_IOCTL bits " + Hex(unsigned(values->bits), 5) + " mask " +
                Hex(unsigned(values->mask), 5);
        // Checked in full before the next loop writes, so one input in the mask fails the call
        // with no level changed.
        for (size_t k = 0; k < open.offsets.size(); ++k)
            if (((values->mask >> k) & 1) && !chip.lines[open.offsets[k]].output) return fail(EPERM);
        // Lines outside the mask keep their level. Bits 0x2 with mask 0x3 put the first requested
        // line low and the second high.
        for (size_t k = 0; k < open.offsets.size(); ++k)
            if ((values->mask >> k) & 1) chip.lines[open.offsets[k]].level = (values->bits >> k) & 1;
        return 0;
    }
    if (request == GPIO_V2_LINE_GET_VALUES_IOCTL) {
        call += "GPIO_V2_LINE_GET_VALUES_IOCTL mask " + Hex(unsigned(values->mask), 5);
        // Cleared first, so lines outside the mask read as 0 whatever the caller left there.
        values->bits = 0;
        for (size_t k = 0; k < open.offsets.size(); ++k)
            if (((values->mask >> k) & 1) && chip.lines[open.offsets[k]].level) values->bits |= 1ull << k;
        return 0;
    }
    call += Hex(unsigned(request), 8);
    return fail(ENOTTY);
}

ssize_t FakeGpioSys::Read(int fd, void* buf, size_t size)
{
    std::lock_guard lock(m_);
    calls_.push_back("read " + std::to_string(fd));
    if (!open_.count(fd)) return fail(EBADF);
    if (Events.empty()) return fail(EAGAIN);
    size_t n = 0;
    auto* out = static_cast<gpio_v2_line_event*>(buf);
    // Only whole events are copied: a buffer of two and a half events takes two, and one too small
    // for a single event gives 0.
    for (; n < Events.size() && (n + 1) * sizeof(gpio_v2_line_event) <= size; ++n) out[n] = Events[n];
    Events.erase(Events.begin(), Events.begin() + long(n));
    return ssize_t(n * sizeof(gpio_v2_line_event));
}

int FakeGpioSys::Poll(int fd, int)
{
    std::lock_guard lock(m_);
    calls_.push_back("poll " + std::to_string(fd));
    if (!open_.count(fd)) return fail(EBADF);
    // The timeout is ignored: with no events the answer is an immediate 0, as if the time had run
    // out.
    return Events.empty() ? 0 : 1;
}

int FakeGpioSys::Close(int fd)
{
    std::lock_guard lock(m_);
    calls_.push_back("close " + std::to_string(fd));
    // A chip descriptor has no offsets, so closing it frees no line, and requests made through it
    // stay open.
    const auto f = open_.find(fd);
    if (f == open_.end()) return fail(EBADF);
    // A released line keeps its level here; what a real chip does is its driver's business.
    for (unsigned o : f->second.offsets) Nodes.at(f->second.path).lines[o].used = false;
    open_.erase(f);
    return 0;
}

int FakeGpioSys::Stat(const std::string& path, struct stat* st)
{
    std::lock_guard lock(m_);
    calls_.push_back("stat " + path);
    const auto chip = Nodes.find(path);
    if (chip == Nodes.end()) return fail(ENOENT);
    *st = {};
    // A character device open to owner and group only, so the gid below decides which group has
    // access.
    st->st_mode = S_IFCHR | 0660;
    st->st_gid = chip->second.gid;
    return 0;
}

std::string FakeGpioSys::GroupName(gid_t gid)
{
    const auto g = Groups.find(gid);
    return g == Groups.end() ? std::string() : g->second;
}

std::vector<std::string> FakeGpioSys::Chips()
{
    std::lock_guard lock(m_);
    // As the real listing: /dev/gpiochipN only, by chip number, not by the text of the path.
    std::vector<std::pair<long, std::string>> numbered;
    for (const auto& [path, chip] : Nodes)
        if (path.rfind("/dev/gpiochip", 0) == 0)
            numbered.emplace_back(std::strtol(path.c_str() + std::strlen("/dev/gpiochip"), nullptr, 10), path);
    // Pairs compare by number first, so gpiochip2 comes before gpiochip10.
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> paths;
    for (const auto& n : numbered) paths.push_back(n.second);
    return paths;
}

FakeGpioSys::Line& FakeGpioSys::LineNamed(const std::string& path, const std::string& name)
{
    std::lock_guard lock(m_);
    for (Line& line : Nodes.at(path).lines)
        if (line.name == name) return line;
    throw std::out_of_range("no line " + name);
}

std::vector<std::string> FakeGpioSys::Calls() const
{
    std::lock_guard lock(m_);
    return calls_;
}

std::vector<std::string> FakeGpioSys::CallsStartingWith(const std::string& head) const
{
    std::vector<std::string> found;
    // Calls returns a copy, so the search runs over a snapshot while other threads may go on
    // logging.
    for (const auto& c : Calls())
        if (c.rfind(head, 0) == 0) found.push_back(c);
    return found;
}

size_t FakeGpioSys::OpenDescriptors() const
{
    std::lock_guard lock(m_);
    // Counts chips and line requests alike, so 0 means that both kinds were closed.
    return open_.size();
}
