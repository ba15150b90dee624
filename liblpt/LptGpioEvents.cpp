// The events of a GPIO chip: the kernel's edges on the status lines, with its
// times, merged with the handle's own writes to data and control.
#include "LptEvents.h"

#include "PortError.h"
#include "PortPins.h"
#include "gpio/GpioPort.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>
#include <vector>

namespace lpt {

namespace {

class GpioSource : public EventSource {
public:
    explicit GpioSource(GpioPort& gpio) : gpio_(gpio), own_(MakeEventFd())
    {
        for (int r = 0; r < 3; ++r) last_[r] = gpio_.Read(Register(r));
    }
    ~GpioSource() override
    {
        close(own_);
        if (epoll_ >= 0) close(epoll_);
    }

    uint8_t Read(Register r) override { return gpio_.Read(r); }
    void Write(Register r, uint8_t value) override
    {
        gpio_.Write(r, value);
        if (r == Register::Status || value == last_[int(r)]) return;
        mine_.push_back({NowNs(), 0, 0, lpt_register(r), value, last_[int(r)]});
        last_[int(r)] = value;
        Raise(own_);
    }
    uint64_t Mark() override { return NowNs(); }

    size_t Take(lpt_event* events, size_t max, unsigned mask, uint64_t* order) override
    {
        edges_.clear();
        gpio_.TakeStatusEdges(edges_);
        for (const GpioPort::StatusEdge& e : edges_) {
            // A gap in the kernel's numbers: its buffer overflowed and dropped edges.
            const uint32_t lost = seqno_ && e.seqno > seqno_ + 1 ? e.seqno - seqno_ - 1 : 0;
            seqno_ = e.seqno;
            const uint8_t status = WithWireLevel(e.line, last_[1], e.rising);
            if (status == last_[1] && lost == 0) continue;
            kernel_.push_back({e.timeNs, 0, lost, LPT_STATUS, status, last_[1]});
            last_[1] = status;
        }
        size_t n = 0;
        while (n < max && (!kernel_.empty() || !mine_.empty())) {
            // Oldest first, from either queue.
            std::deque<lpt_event>& from =
                mine_.empty() || (!kernel_.empty() && kernel_.front().time_ns <= mine_.front().time_ns) ? kernel_ : mine_;
            const lpt_event e = from.front();
            from.pop_front();
            if (!(mask & (1u << unsigned(e.reg)))) continue;
            if (order) order[n] = e.time_ns;
            events[n++] = e;
        }
        if (mine_.empty() && kernel_.empty()) Quiet(own_);
        else Raise(own_);
        return n;
    }

    bool Wait(uint64_t deadlineNs) override
    {
        if (!kernel_.empty() || !mine_.empty()) return true;
        pollfd fds[2] = {{gpio_.EdgeFd(), POLLIN, 0}, {own_, POLLIN, 0}};
        int ms = -1;
        if (deadlineNs != UINT64_MAX) {
            const uint64_t now = NowNs();
            ms = deadlineNs <= now ? 0 : int(std::min<uint64_t>((deadlineNs - now + 999'999) / 1'000'000, 1 << 30));
        }
        return !(poll(fds, 2, ms) < 0 && errno == EINTR);
    }

    int Fd() override
    {
        if (epoll_ >= 0) return epoll_;
        // One descriptor for both: an epoll set polls readable while either member does.
        const int ep = epoll_create1(EPOLL_CLOEXEC);
        if (ep < 0) throw PortError(SystemError("epoll_create1", errno), errno);
        for (int fd : {gpio_.EdgeFd(), own_}) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = fd;
            if (epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev) != 0) {
                const int err = errno;
                close(ep);
                throw PortError(SystemError("epoll_ctl", err), err);
            }
        }
        epoll_ = ep;
        // Edges already taken from the kernel but not handed out keep it readable.
        if (!kernel_.empty()) Raise(own_);
        return epoll_;
    }

private:
    GpioPort& gpio_;
    int own_;
    int epoll_ = -1;
    RegisterValues last_{};
    uint32_t seqno_ = 0;
    std::vector<GpioPort::StatusEdge> edges_;
    std::deque<lpt_event> kernel_, mine_;
};

} // namespace

std::unique_ptr<EventSource> GpioEvents(GpioPort& gpio) { return std::make_unique<GpioSource>(gpio); }

} // namespace lpt
