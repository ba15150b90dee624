/*
 * Drives the parallel port's three registers over 17 GPIO lines of one chip, all held through a
 * single kernel line request. The constructor fits the map to the chip and makes the request with
 * its lines in Line order, so bit k of each mask and value word exchanged with the kernel is Line
 * k. Writes turn register bits into wire levels and remember the value in data_ or control_, which
 * later reads and read-backs start from; status comes from the input lines. Both edge functions
 * read from the request's one event queue, so an edge taken by one is gone for the other. The free
 * functions at the end choose the chip, by path, by label or by trying each in turn.
 */
#include "GpioPort.h"


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/gpio.h>
#include <optional>
#include <vector>

namespace lpt {

namespace {
uint64_t maskOf(Register r)
{
    uint64_t mask = 0;
    for (int k = 0; k < LineCount; ++k)
        if (Info(LineAt(k)).reg == r) mask |= 1ull << k;
    return mask;
}

// The request's value bits (bit k: line k in Line order) that put the
// registers' levels on the wires of register r.
uint64_t levelsOf(Register r, const RegisterValues& regs)
{
    // Bits of lines outside r stay 0, so the results for two registers can be ORed into one word.
    uint64_t bits = 0;
    for (int k = 0; k < LineCount; ++k)
        if (Info(LineAt(k)).reg == r && WireLevel(LineAt(k), regs)) bits |= 1ull << k;
    return bits;
}

// The program named on the lines it holds, as the kernel reports it to whoever
// finds them in use.
std::string consumerLabel()
{
    std::string name = program_invocation_short_name;
    // One byte less than the kernel's field, so that a long program name still leaves room for the
    // closing NUL.
    return name.substr(0, GPIO_MAX_NAME_SIZE - 1);
}

// Another program, or a driver, holds at least one of the lines: which, and whose.
Text busyFailure(GpioChip& chip, const std::string& path, const std::array<unsigned, LineCount>& offsets,
                 const std::array<Text, LineCount>& names)
{
    const Text call = SystemError("ioctl(" + path + ", GPIO_V2_GET_LINE_IOCTL)", EBUSY);
    for (int k = 0; k < LineCount; ++k) {
        const gpio_v2_line_info info = chip.LineInfo(offsets[k]);
        // Lines nobody holds are passed over; the first one in use, in Line order, is the only one
        // named.
        if (!(info.flags & GPIO_V2_LINE_FLAG_USED)) continue;
        const std::string consumer = GpioText(info.consumer, sizeof info.consumer);
        if (consumer.empty())
            return Text(QT_TRANSLATE_NOOP("lpt", "%1 — line %2 (%3) is in use by a program or driver that gives no name; "
                                                 "close that program first"),
                        {call, names[k], Info(LineAt(k)).name});
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 — line %2 (%3) is in use by '%4'; close that program first"),
                    {call, names[k], Info(LineAt(k)).name, consumer});
    }
    // Reached when no line shows as used any more: the holder may have let go between the refused
    // request and this look.
    return Text(QT_TRANSLATE_NOOP("lpt", "%1 — a line of the map is in use by another program; close that program first"),
                {call});
}
} // namespace

GpioPort::GpioPort(const std::string& path, const GpioMap& map, GpioSys& sys, bool statusEdges)
    : path_(path), map_(map), sys_(sys)
{
    // Needed only while the constructor runs: the request gets a descriptor of its own, which
    // stays valid after the chip's is closed.
    GpioChip chip(sys_, path_);
    label_ = chip.Label();
    const GpioFit fit = FitMap(chip, map_);
    // Tested before the general misfit, because OpenFirstGpioChip treats the two differently: a
    // header without the lines rules out every chip, a misfit only this one.
    if (fit.boardLacksLines) throw GpioHeaderLacksLines(fit.refusal);
    if (!fit.Fits()) throw GpioLinesMissing(fit.refusal);
    how_ = fit.How();
    const std::array<unsigned, LineCount>& offsets = fit.offsets;
    offsets_ = offsets;
    std::array<Text, LineCount> named;
    for (int k = 0; k < LineCount; ++k) {
        const GpioLineRef& ref = map_.lines[k];
        GpioLineRef taken = ref;
        // Named() prefers the name, so the offset shows only for a line the map gives without one:
        // "GPIO17" stays as it is, a nameless line reads "offset 5".
        taken.offset = int(offsets[k]);
        named[k] = taken.Named();
        lineNames_[k] = named[k].English();
    }

    // One request: outputs by default, the status lines inputs pulled up, and
    // the outputs start at an idle port's levels rather than all low.
    gpio_v2_line_request request{};
    for (int k = 0; k < LineCount; ++k) request.offsets[k] = offsets[k];
    const std::string consumer = consumerLabel();
    // Copies no NUL; the zeroed request supplies it, as consumerLabel keeps the name shorter than
    // the field.
    std::memcpy(request.consumer, consumer.c_str(), consumer.size());
    request.num_lines = LineCount;
    request.config.flags = GPIO_V2_LINE_FLAG_OUTPUT;
    // Must match the number of attrs filled in below. Each attribute applies only to the lines in
    // its mask, and the flags above hold for the rest.
    request.config.num_attrs = 2;
    gpio_v2_line_config_attribute& inputs = request.config.attrs[0];
    inputs.attr.id = GPIO_V2_LINE_ATTR_ID_FLAGS;
    inputs.attr.flags = GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_BIAS_PULL_UP;
    // Edges on both sides, stamped by the kernel on the monotonic clock (its default).
    if (statusEdges) inputs.attr.flags |= GPIO_V2_LINE_FLAG_EDGE_RISING | GPIO_V2_LINE_FLAG_EDGE_FALLING;
    inputs.mask = maskOf(Register::Status);
    // Room for bursts while a program is busy elsewhere: the kernel's most.
    if (statusEdges) request.event_buffer_size = 16 * GPIO_V2_LINES_MAX;
    gpio_v2_line_config_attribute& levels = request.config.attrs[1];
    levels.attr.id = GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES;
    const RegisterValues idle{0, 0, 0};
    levels.attr.values = levelsOf(Register::Data, idle) | levelsOf(Register::Control, idle);
    levels.mask = maskOf(Register::Data) | maskOf(Register::Control);
    if (sys_.Ioctl(chip.Fd(), GPIO_V2_GET_LINE_IOCTL, &request) != 0) {
        // Saved at once, since busyFailure makes further calls on the chip that can change errno.
        const int err = errno;
        if (err == EBUSY) throw PortError(busyFailure(chip, path_, offsets, named), err);
        throw PortError(GpioIoctlFailure(path_, "GPIO_V2_GET_LINE_IOCTL", err), err);
    }
    // Comes last because a constructor that throws runs no destructor: a step added after this
    // that could throw would leave the lines held.
    requestFd_ = request.fd;
}

GpioPort::~GpioPort()
{
    // The kernel keeps nothing of a request once it is closed: what the lines do
    // then is up to the chip's driver.
    if (sys_.Close(requestFd_) != 0)
        Notice(SystemError("close(" + path_ + " lines)", errno));
}

void GpioPort::Write(Register r, uint8_t value)
{
    if (r == Register::Status) return; // input lines
    // The other output register is filled from its remembered value, and the element for r is then
    // replaced by the new one.
    RegisterValues regs{data_, 0, control_};
    regs[static_cast<int>(r)] = value;
    // The mask confines the change to r's lines; the other register's outputs keep their levels. A
    // failed call returns before the remembered value is updated, so Read goes on giving the last
    // value that was accepted.
    gpio_v2_line_values values{levelsOf(r, regs), maskOf(r)};
    if (sys_.Ioctl(requestFd_, GPIO_V2_LINE_SET_VALUES_IOCTL, &values) != 0) {
        reportFailure("GPIO_V2_LINE_SET_VALUES_IOCTL");
        return;
    }
    (r == Register::Data ? data_ : control_) = value;
}

uint8_t GpioPort::Read(Register r)
{
    // The output registers are answered from memory without a call to the kernel; ReadBack is the
    // one that asks for the levels on their lines.
    if (r == Register::Data) return data_;
    if (r == Register::Control) return control_;
    gpio_v2_line_values values{0, maskOf(Register::Status)};
    if (sys_.Ioctl(requestFd_, GPIO_V2_LINE_GET_VALUES_IOCTL, &values) != 0) {
        reportFailure("GPIO_V2_LINE_GET_VALUES_IOCTL");
        return 0xFF; // as floating lines
    }
    uint8_t status = 0x07; // bits 0 to 2 have no line and read 1, as on the simulated port
    for (int k = 0; k < LineCount; ++k)
        if (Info(LineAt(k)).reg == Register::Status)
            status = WithWireLevel(LineAt(k), status, (values.bits >> k) & 1);
    // Kept as the base on which WaitStatusEdges applies the edges that follow. A failed read
    // leaves it alone.
    status_ = status;
    return status;
}

std::optional<uint8_t> GpioPort::ReadBack(Register r)
{
    if (r == Register::Status) return Read(r);
    gpio_v2_line_values values{0, maskOf(r)};
    if (sys_.Ioctl(requestFd_, GPIO_V2_LINE_GET_VALUES_IOCTL, &values) != 0) {
        reportFailure("GPIO_V2_LINE_GET_VALUES_IOCTL");
        return std::nullopt;
    }
    // Starts from the value last written, so that bits of the register with no line keep it; only
    // bits that have a line are replaced by what the kernel reports.
    uint8_t value = r == Register::Data ? data_ : control_;
    for (int k = 0; k < LineCount; ++k)
        if (Info(LineAt(k)).reg == r) value = WithWireLevel(LineAt(k), value, (values.bits >> k) & 1);
    return value;
}

Text GpioPort::Description() const
{
    // No separator before the last part: how_ brings its own ", " or is empty, as for a map file.
    // The default map can end "..., the default Raspberry Pi map, lines taken by BCM number".
    if (label_.empty()) return Text(QT_TRANSLATE_NOOP("lpt", "GPIO chip %1, %2%3"), {path_, map_.Named(), how_});
    return Text(QT_TRANSLATE_NOOP("lpt", "GPIO chip %1 [%2], %3%4"), {path_, label_, map_.Named(), how_});
}

bool GpioPort::WaitStatusEdges(const std::function<void(uint8_t status, uint64_t timeNs)>& edge)
{
    gpio_v2_line_event events[16];
    const ssize_t n = sys_.Read(requestFd_, events, sizeof events);
    // Interrupted by a signal: true without any edge, so the caller may simply call again.
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0 || n % ssize_t(sizeof events[0]) != 0) {
        reportFailure("read(edge events)");
        return false;
    }
    for (ssize_t i = 0; i < n / ssize_t(sizeof events[0]); ++i) {
        const gpio_v2_line_event& e = events[i];
        for (int k = 0; k < LineCount; ++k) {
            // An event carries the line's offset on the chip, not its place in the request, so the
            // Line is looked up in offsets_.
            if (offsets_[k] != e.offset || Info(LineAt(k)).reg != Register::Status) continue;
            // Each event changes one signal in the status so far. A low pulse on nAck whose two
            // edges arrive in one read therefore gives two calls, one for each level.
            const uint8_t status = WithWireLevel(LineAt(k), status_, e.id == GPIO_V2_LINE_EVENT_RISING_EDGE);
            status_ = status;
            edge(status, e.timestamp_ns);
        }
    }
    return true;
}

// Appends the edges already queued, without waiting and without clearing the vector first. Unlike
// WaitStatusEdges it leaves status_ as it was.
bool GpioPort::TakeStatusEdges(std::vector<StatusEdge>& edges)
{
    gpio_v2_line_event events[16];
    for (;;) {
        // A zero timeout: with nothing queued this returns instead of going into a read that could
        // wait.
        if (sys_.Poll(requestFd_, 0) <= 0) return true;
        const ssize_t n = sys_.Read(requestFd_, events, sizeof events);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0 || n % ssize_t(sizeof events[0]) != 0) {
            reportFailure("read(edge events)");
            return false;
        }
        for (ssize_t i = 0; i < n / ssize_t(sizeof events[0]); ++i) {
            // The seqno counts over the whole request, so a gap between two edges shows that the
            // kernel dropped events in between.
            const gpio_v2_line_event& e = events[i];
            for (int k = 0; k < LineCount; ++k)
                if (offsets_[k] == e.offset && Info(LineAt(k)).reg == Register::Status)
                    edges.push_back({LineAt(k), e.id == GPIO_V2_LINE_EVENT_RISING_EDGE, e.timestamp_ns, e.seqno});
        }
        // A buffer not filled means the queue was emptied. With 20 events queued, the first read
        // takes 16, the second 4, and the loop ends here.
        if (size_t(n) < sizeof events) return true;
    }
}

GpioPort::Wire GpioPort::WireOf(Line line) const
{
    const int k = static_cast<int>(line);
    // The pin is 0 for a map file's lines, as the parser sets none.
    return {lineNames_[k], map_.lines[k].headerPin};
}

void GpioPort::reportFailure(const char* request)
{
    // The callers cannot be told; say it once rather than a thousand times a second.
    const int err = errno;
    // One flag serves every kind of failure, and the exchange lets just one of several threads
    // through.
    if (failureReported_.exchange(true)) return;
    Notice(Text(QT_TRANSLATE_NOOP("lpt", "%1 (further failures are not reported)"),
                {SystemError("ioctl(" + path_ + " lines, " + request + ")", err)}));
}

std::string FindGpioChip(const std::string& chip, GpioSys& sys)
{
    // A path, or a name such as gpiochip0, is returned without opening it; whether it exists shows
    // when the port is opened. Anything else is taken as a label, and the first chip that has it
    // wins.
    if (chip.rfind('/', 0) == 0) return chip;
    if (chip.rfind("gpiochip", 0) == 0) return "/dev/" + chip;
    std::vector<Text> seen;
    for (const std::string& path : sys.Chips()) {
        try {
            GpioChip c(sys, path);
            if (c.Label() == chip) return path;
            seen.push_back(c.Description());
        } catch (const PortError& e) {
            // A chip that does not open is listed with its reason and the search goes on.
            seen.push_back(Text(QT_TRANSLATE_NOOP("lpt", "%1 (%2)"), {path, e.Message()}));
        }
    }
    const bool pi5 = IsRaspberryPi5(sys);
    if (seen.empty())
        throw PortError(pi5 ? Text(QT_TRANSLATE_NOOP("lpt", "no GPIO chip is labelled '%1' (there is no GPIO chip here); %2"),
                                   {chip, Pi5Hint})
                            : Text(QT_TRANSLATE_NOOP("lpt", "no GPIO chip is labelled '%1' (there is no GPIO chip here)"), {chip}));
    throw PortError(pi5 ? Text(QT_TRANSLATE_NOOP("lpt", "no GPIO chip is labelled '%1' (the chips here: %2); %3"),
                               {chip, ListOf(seen), Pi5Hint})
                        : Text(QT_TRANSLATE_NOOP("lpt", "no GPIO chip is labelled '%1' (the chips here: %2)"), {chip, ListOf(seen)}));
}

std::unique_ptr<GpioPort> OpenFirstGpioChip(const GpioMap& map, GpioSys& sys, bool statusEdges)
{
    std::optional<Text> lacking, firstFailure, header;
    for (const std::string& path : sys.Chips()) {
        try {
            return std::make_unique<GpioPort>(path, map, sys, statusEdges);
        } catch (const GpioHeaderLacksLines& e) {
            if (!header) header = e.Message();
        } catch (const GpioLinesMissing& e) {
            // Misfits are joined, "A; B", one for each chip tried, whereas of the other failures
            // only the first is kept.
            lacking = lacking ? Text(QT_TRANSLATE_NOOP("lpt", "%1; %2"), {*lacking, e.Message()}) : e.Message();
        } catch (const PortError& e) {
            // A chip we may not open may be the one: say why, rather than that no chip fits.
            if (e.Errno() == EACCES || e.Errno() == EPERM || e.Errno() == EBUSY) throw;
            if (!firstFailure) firstFailure = e.Message();
        }
    }
    // The board's own reason comes first: no other chip carries its header.
    if (header) throw PortError(*header);
    if (IsRaspberryPi5(sys) && !HasChipLabelled(sys, "pinctrl-rp1")) {
        if (!lacking && !firstFailure) throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 (there is no GPIO chip here)"), {Pi5Hint}));
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 (the chips here: %2)"), {Pi5Hint, ChipSummary(sys)}));
    }
    if (!lacking && !firstFailure) throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "there is no GPIO chip (/dev/gpiochipN) here")));
    // At least one of the two is set here, as the case of neither has been thrown above; a misfit
    // is preferred to a failed call.
    throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "no GPIO chip has every line of %1: %2"),
                         {map.Named(), lacking ? *lacking : *firstFailure}));
}

} // namespace lpt
