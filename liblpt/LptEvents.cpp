// The events of a simulated port (from its journal, through the handle's own
// cursor) and of a port read by a thread (a parallel port, direct I/O).
#include "LptEvents.h"

#include "PortError.h"
#include "sim/SimPort.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lpt {

int MakeEventFd()
{
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) throw PortError(SystemError("eventfd", errno), errno);
    return fd;
}

void Raise(int fd)
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
}

void Quiet(int fd)
{
    uint64_t count;
    [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
}

uint64_t NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

namespace {

bool watched(unsigned mask, Register r) { return mask & (1u << unsigned(r)); }

// Waits for `fd` to poll readable until `deadlineNs`; false on a signal.
bool pollUntil(const pollfd* fds, nfds_t count, uint64_t deadlineNs)
{
    int ms = -1;
    if (deadlineNs != UINT64_MAX) {
        const uint64_t now = NowNs();
        ms = deadlineNs <= now ? 0 : int(std::min<uint64_t>((deadlineNs - now + 999'999) / 1'000'000, 1 << 30));
    }
    pollfd copy[2];
    for (nfds_t i = 0; i < count; ++i) copy[i] = fds[i];
    return !(poll(copy, count, ms) < 0 && errno == EINTR);
}

struct Pending {
    lpt_event event;
    uint64_t order;
};

class SimSource : public EventSource {
public:
    explicit SimSource(SimPort& sim) : sim_(sim), cursor_(sim.JournalNow())
    {
        // The levels where the cursor stands, so that the first loss or reset can
        // be told as the change it made.
        known_ = sim_.ReadJournal(cursor_, [](const JournalEntry&) {}, 0).levels;
        consumed_ = cursor_;
    }
    ~SimSource() override
    {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> guard(m_);
                stop_ = true;
            }
            taken_.notify_all();
            sim_.WakeEntryWaiters();
            thread_.join();
        }
        if (fd_ >= 0) close(fd_);
    }

    uint8_t Read(Register r) override { return sim_.Read(r); }
    void Write(Register r, uint8_t value) override { sim_.Write(r, value); }
    uint64_t Mark() override { return sim_.JournalNow().next; }

    size_t Take(lpt_event* events, size_t max, unsigned mask, uint64_t* order) override
    {
        while (pending_.size() < max && readSome(max)) {
        }
        size_t n = 0;
        while (n < max && !pending_.empty()) {
            const Pending p = pending_.front();
            pending_.pop_front();
            if (!watched(mask, Register(p.event.reg))) {
                lostCarry_ += p.event.lost;
                continue;
            }
            events[n] = p.event;
            events[n].lost += lostCarry_;
            lostCarry_ = 0;
            if (order) order[n] = p.order;
            ++n;
        }
        if (fd_ >= 0) {
            bool parked;
            {
                std::lock_guard<std::mutex> guard(m_);
                consumed_ = cursor_;
                parked = parked_;
            }
            if (parked) taken_.notify_all();
            // Quiet, then a second look: an entry the thread saw just before is not lost.
            Quiet(fd_);
            if (!pending_.empty() || !(sim_.JournalNow() == cursor_)) Raise(fd_);
        }
        return n;
    }

    bool Wait(uint64_t deadlineNs) override
    {
        if (!pending_.empty()) return true;
        return sim_.WaitForEntries(cursor_, deadlineNs);
    }

    int Fd() override
    {
        if (fd_ >= 0) return fd_;
        fd_ = MakeEventFd();
        if (!pending_.empty() || !(sim_.JournalNow() == cursor_)) Raise(fd_);
        // The writers' wake reaches a thread, which makes the descriptor readable.
        thread_ = std::thread([this] { raiseOnEntries(); });
        return fd_;
    }

private:
    // Reads journal entries into pending_; false when there were none.
    bool readSome(size_t max)
    {
        entries_.clear();
        const JournalBatch batch = sim_.ReadJournal(
            cursor_, [this](const JournalEntry& e) { entries_.push_back({e, 0}); }, max);
        const uint64_t first = cursor_.next - batch.visited;
        for (size_t i = 0; i < entries_.size(); ++i) entries_[i].second = first + i;
        // Across a loss or a reset the registers may have moved with no entry to tell:
        // each move becomes an event, carrying the count of what was lost.
        uint32_t lost = uint32_t(std::min<uint64_t>(batch.lost, UINT32_MAX));
        if (batch.visited > 0 || batch.lost || batch.reset) {
            const uint64_t when = entries_.empty() ? NowNs() : entries_.front().first.timeNs;
            for (int r = 0; r < 3; ++r) {
                if (batch.levels[r] == known_[r]) continue;
                pending_.push_back({{when, 0, lost, lpt_register(r), batch.levels[r], known_[r]}, first});
                lost = 0;
                known_[r] = batch.levels[r];
            }
        }
        lostCarry_ += lost;
        for (const auto& [e, index] : entries_) {
            const int r = int(e.reg);
            if (e.value == known_[r]) continue; // a rewrite of the same value changes nothing
            pending_.push_back({{e.timeNs, 0, 0, lpt_register(r), e.value, known_[r]}, index});
            known_[r] = e.value;
        }
        return batch.visited > 0 || batch.lost > 0 || batch.reset;
    }

    void raiseOnEntries()
    {
        std::unique_lock<std::mutex> lock(m_);
        bool raised = false;
        JournalCursor takenAtRaise;
        while (!stop_) {
            const JournalCursor now = sim_.JournalNow();
            if (!(now == consumed_)) {
                if (raised && consumed_ == takenAtRaise) {
                    // Readable already, and the program has taken nothing since: it
                    // stays so however many more come, so until the program takes
                    // some no write has a sleeper here to wake.
                    parked_ = true;
                    taken_.wait(lock, [&] { return stop_ || !(consumed_ == takenAtRaise); });
                    parked_ = false;
                    continue;
                }
                Raise(fd_);
                raised = true;
                takenAtRaise = consumed_;
            }
            lock.unlock();
            sim_.WaitForEntries(now, UINT64_MAX, &stop_);
            lock.lock();
        }
    }

    SimPort& sim_;
    JournalCursor cursor_;
    RegisterValues known_{};
    std::deque<Pending> pending_;
    std::vector<std::pair<JournalEntry, uint64_t>> entries_;
    uint32_t lostCarry_ = 0;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable taken_; // Take moved consumed_, or the handle closes
    bool parked_ = false;           // the thread waits on taken_, not on the journal
    JournalCursor consumed_;
};

// A bounded queue of events behind an eventfd, for the sources that make their own.
class Queue {
public:
    Queue() : fd_(MakeEventFd()) {}
    ~Queue() { close(fd_); }
    static constexpr size_t Capacity = 65536;
    void Push(const lpt_event& e)
    {
        if (q_.size() == Capacity) {
            lost_ += 1 + q_.front().lost;
            q_.pop_front();
        }
        q_.push_back(e);
        q_.back().lost += lost_;
        lost_ = 0;
        Raise(fd_);
    }
    // Takes what the mask keeps; the descriptor goes quiet once the queue is empty.
    size_t Take(lpt_event* events, size_t max, unsigned mask, uint64_t* order)
    {
        size_t n = 0;
        while (n < max && !q_.empty()) {
            lpt_event e = q_.front();
            q_.pop_front();
            if (!watched(mask, Register(e.reg))) {
                dropLost_ += e.lost;
                continue;
            }
            e.lost += dropLost_;
            dropLost_ = 0;
            if (order) order[n] = e.time_ns;
            events[n++] = e;
        }
        if (q_.empty()) Quiet(fd_);
        return n;
    }
    bool Empty() const { return q_.empty(); }
    int Fd() const { return fd_; }

private:
    std::deque<lpt_event> q_;
    uint32_t lost_ = 0, dropLost_ = 0;
    int fd_;
};

class SampledSource : public EventSource {
public:
    SampledSource(PortBackend& port, uint64_t periodNs) : port_(port), periodNs_(periodNs)
    {
        for (int r = 0; r < 3; ++r) last_[r] = port_.Read(Register(r));
        lastSampleNs_ = NowNs();
        thread_ = std::thread([this] { sample(); });
    }
    ~SampledSource() override
    {
        {
            std::lock_guard<std::mutex> guard(m_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    uint8_t Read(Register r) override
    {
        std::lock_guard<std::mutex> guard(m_);
        const uint8_t v = port_.Read(r);
        if (r == Register::Status) seen(v, NowNs());
        return v;
    }
    void Write(Register r, uint8_t value) override
    {
        std::lock_guard<std::mutex> guard(m_);
        port_.Write(r, value);
        if (r == Register::Status || value == last_[int(r)]) return;
        queue_.Push({NowNs(), 0, 0, lpt_register(r), value, last_[int(r)]});
        last_[int(r)] = value;
    }
    size_t Take(lpt_event* events, size_t max, unsigned mask, uint64_t* order) override
    {
        std::lock_guard<std::mutex> guard(m_);
        return queue_.Take(events, max, mask, order);
    }
    bool Wait(uint64_t deadlineNs) override
    {
        const pollfd p{queue_.Fd(), POLLIN, 0};
        return pollUntil(&p, 1, deadlineNs);
    }
    int Fd() override { return queue_.Fd(); }
    uint64_t Mark() override { return NowNs(); }
    void Watch(unsigned mask) override
    {
        {
            std::lock_guard<std::mutex> guard(m_);
            sampling_ = watched(mask, Register::Status);
        }
        wake_.notify_all();
    }

private:
    // Inside the lock: a status value read at `nowNs`.
    void seen(uint8_t status, uint64_t nowNs)
    {
        if (status != last_[1])
            queue_.Push({nowNs, nowNs - lastSampleNs_, 0, LPT_STATUS, status, last_[1]});
        last_[1] = status;
        lastSampleNs_ = nowNs;
    }

    void sample()
    {
        std::unique_lock<std::mutex> lock(m_);
        uint64_t next = NowNs();
        while (!stop_) {
            if (!sampling_) {
                wake_.wait(lock, [this] { return stop_ || sampling_; });
                // A pause is not a sample: the change came somewhere in it.
                next = NowNs();
                continue;
            }
            seen(port_.Read(Register::Status), NowNs());
            next += periodNs_;
            const uint64_t now = NowNs();
            // Held up (a loaded machine): no burst of reads to catch up.
            if (next <= now) next = now + periodNs_;
            wake_.wait_for(lock, std::chrono::nanoseconds(next - now), [this] { return stop_.load(); });
        }
    }

    PortBackend& port_;
    uint64_t periodNs_;
    std::mutex m_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    bool sampling_ = true;
    RegisterValues last_{};
    uint64_t lastSampleNs_ = 0;
    Queue queue_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<EventSource> SimEvents(SimPort& sim) { return std::make_unique<SimSource>(sim); }

std::unique_ptr<EventSource> SampledEvents(PortBackend& port, uint64_t periodNs)
{
    return std::make_unique<SampledSource>(port, periodNs);
}

} // namespace lpt
