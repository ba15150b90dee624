// The C interface of lpt.h over the port layer: the port chosen by ChoosePort as
// the programs choose it, its backend's register operations, and the simulated
// port's journal for waiting. Nothing here talks to hardware itself.
//
// Every entry point catches whatever the port layer throws: a C caller cannot
// take an exception, so it becomes -1 (or NULL) with errno and a text.
#include "LptPort.h"

#include "select/PortSelect.h"
#include "sim/SimPort.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

struct lpt_port {
    std::unique_ptr<lpt::PortBackend> backend;
    lpt::SimPort* sim = nullptr; // the backend, when it is a simulated port: waiting follows its journal
    std::string description;
    std::string lastError;
};

namespace {

// How often lpt_wait looks, on any port.
constexpr long WaitStepNs = 1'000'000;

const char* const NoPort = "no port: lpt_open failed or was not called";

// Sets errno and the port's text; returns -1 for the caller to return.
int fail(lpt_port* port, int err, const std::string& text)
{
    if (port) {
        try {
            port->lastError = text;
        } catch (...) {
            // Out of memory for the text: errno still tells.
        }
    }
    errno = err;
    return -1;
}

// The failure of a call that threw; errno as the exception says.
int failFromException(lpt_port* port)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return fail(port, ENOMEM, "out of memory");
    } catch (const lpt::PortError& e) {
        return fail(port, e.Errno() ? e.Errno() : EIO, e.what());
    } catch (const std::exception& e) {
        return fail(port, EIO, e.what());
    } catch (...) {
        return fail(port, EIO, "unknown failure in the port layer");
    }
}

bool validRegister(int reg) { return reg == LPT_DATA || reg == LPT_STATUS || reg == LPT_CONTROL; }

// Checks the port and the register; -1 (errno set) when either is wrong.
int checkArgs(lpt_port* port, int reg)
{
    if (!port) return fail(nullptr, EINVAL, NoPort);
    if (!validRegister(reg))
        return fail(port, EINVAL, "no register " + std::to_string(reg) + " (LPT_DATA, LPT_STATUS or LPT_CONTROL)");
    return 0;
}

lpt::Register toRegister(lpt_register reg) { return static_cast<lpt::Register>(reg); }

void copyText(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

uint64_t monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

// Sleeps until the absolute monotonic time `ns`; false when a signal handler ran.
bool sleepUntil(uint64_t ns)
{
    const timespec until{time_t(ns / 1'000'000'000u), long(ns % 1'000'000'000u)};
    return clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == 0;
}

// What the register changed to, if it did: on a simulated port the first journal
// entry since `cursor` that writes it with another value than `from`.
int changeInJournal(const lpt::SimPort& sim, lpt::JournalCursor& cursor, lpt::Register reg, uint8_t from)
{
    int found = -1;
    for (;;) {
        const lpt::JournalBatch batch = sim.ReadJournal(cursor, [&](const lpt::JournalEntry& e) {
            if (found < 0 && e.reg == reg && e.value != from) found = e.value;
        });
        // Entries lost to a lapping writer, or a reset: the levels where reading went on
        // still tell whether the register moved meanwhile.
        if ((batch.lost || batch.reset) && batch.levels[int(reg)] != from) return batch.levels[int(reg)];
        if (found >= 0 || batch.visited == 0) return found;
    }
}

} // namespace

lpt_port* lpt::OpenPortOver(std::unique_ptr<PortBackend> backend, std::string description)
{
    auto* port = new lpt_port;
    port->sim = dynamic_cast<SimPort*>(backend.get());
    port->backend = std::move(backend);
    port->description = std::move(description);
    return port;
}

extern "C" {

lpt_port* lpt_open(const char* port_name, char* error, size_t error_size)
{
    copyText("", error, error_size);
    try {
        lpt::PortChoice choice = lpt::ChoosePort(port_name ? port_name : std::getenv("LPT_PORT"));
        if (!choice.port) {
            copyText(choice.message.English(), error, error_size);
            errno = ENODEV;
            return nullptr;
        }
        return lpt::OpenPortOver(std::move(choice.port), choice.message.English());
    } catch (...) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            copyText("LPT port: out of memory", error, error_size);
            errno = ENOMEM;
        } catch (const std::exception& e) {
            copyText(std::string("LPT port: ") + e.what(), error, error_size);
            errno = ENODEV;
        } catch (...) {
            copyText("LPT port: unknown failure in the port layer", error, error_size);
            errno = ENODEV;
        }
        return nullptr;
    }
}

int lpt_read(lpt_port* port, lpt_register reg)
{
    if (checkArgs(port, reg) != 0) return -1;
    try {
        return port->backend->Read(toRegister(reg));
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_write(lpt_port* port, lpt_register reg, unsigned value)
{
    if (checkArgs(port, reg) != 0) return -1;
    if (reg == LPT_STATUS) return fail(port, EINVAL, "the status register is input lines: it takes no writes");
    if (value > 255) return fail(port, EINVAL, "value " + std::to_string(value) + " is not 0 to 255");
    try {
        port->backend->Write(toRegister(reg), uint8_t(value));
        return 0;
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_wait(lpt_port* port, lpt_register reg, int from, int timeout_ms)
{
    if (checkArgs(port, reg) != 0) return -1;
    if (from < -1 || from > 255) return fail(port, EINVAL, "from " + std::to_string(from) + " is not -1 or 0 to 255");
    if (timeout_ms < -1)
        return fail(port, EINVAL, "timeout " + std::to_string(timeout_ms) + " ms is not -1 (none) or 0 and over");
    try {
        const lpt::Register r = toRegister(reg);
        const uint64_t start = monotonicNs();
        const uint64_t deadline = timeout_ms < 0 ? UINT64_MAX : start + uint64_t(timeout_ms) * 1'000'000u;
        // The journal's end is taken before the register is read: a write landing
        // between the two is in both, never in neither.
        lpt::JournalCursor cursor = port->sim ? port->sim->JournalNow() : lpt::JournalCursor{};
        const int now = port->backend->Read(r);
        const uint8_t base = uint8_t(from < 0 ? now : from);
        if (now != base) return now;
        for (uint64_t next = start + WaitStepNs;; next += WaitStepNs) {
            const int changed =
                port->sim ? changeInJournal(*port->sim, cursor, r, base) : port->backend->Read(r);
            if (changed >= 0 && changed != base) return changed;
            const uint64_t t = monotonicNs();
            if (t >= deadline) break;
            // A look held up past its time (a loaded machine) is not made up for in a burst.
            if (next <= t) next = t + WaitStepNs;
            // The last look falls on the deadline itself, not a step past it.
            if (next > deadline) next = deadline;
            if (!sleepUntil(next)) return fail(port, EINTR, "the wait was interrupted by a signal");
        }
        return fail(port, ETIMEDOUT,
                    std::string("the ") + lpt::RegisterName(r) + " register did not change in " +
                        std::to_string(timeout_ms) + " ms");
    } catch (...) {
        return failFromException(port);
    }
}

const char* lpt_describe(lpt_port* port) { return port ? port->description.c_str() : NoPort; }

const char* lpt_last_error(lpt_port* port) { return port ? port->lastError.c_str() : NoPort; }

void lpt_close(lpt_port* port)
{
    // The backends release their port in their destructors, which do not throw.
    delete port;
}

const char* lpt_version(void) { return LPT_VERSION_STRING; }

} // extern "C"
