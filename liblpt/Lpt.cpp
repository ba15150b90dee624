// The C interface of lpt.h over the port layer: the port chosen by ChoosePort as
// the programs choose it, its backend's register operations through the handle's
// source of events (LptEvents.h), and waiting on them. Nothing here talks to
// hardware itself.
//
// Every entry point catches whatever the port layer throws: a C caller cannot
// take an exception, so it becomes -1 (or NULL) with errno and a text.
#include "LptEvents.h"
#include "LptPort.h"

#include "PortPins.h"
#include "gpio/GpioPort.h"
#include "select/PortSelect.h"
#include "sim/SimPort.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

struct lpt_port {
    std::unique_ptr<lpt::PortBackend> backend;
    std::unique_ptr<lpt::EventSource> events; // after the backend: ends first
    unsigned mask = LPT_WATCH_ALL;
    // Per register, where the next lpt_wait goes on from (the last wait's event, or
    // the last read); none before the first.
    std::array<uint64_t, 3> waitMark{};
    std::array<bool, 3> marked{};
    std::string description;
    std::string lastError;
};

namespace {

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

// The events' own text: an lpt::Text, marked for the "lpt" catalogue, in English here.
int failText(lpt_port* port, int err, const lpt::Text& text) { return fail(port, err, text.English()); }

int checkTimeout(lpt_port* port, int timeout_ms)
{
    if (timeout_ms < -1)
        return fail(port, EINVAL, "timeout " + std::to_string(timeout_ms) + " ms is not -1 (none) or 0 and over");
    return 0;
}

uint64_t deadlineOf(int timeout_ms)
{
    return timeout_ms < 0 ? UINT64_MAX : lpt::NowNs() + uint64_t(timeout_ms) * 1'000'000u;
}

// A register read that later waits go on from.
uint8_t markedRead(lpt_port* port, lpt::Register r)
{
    port->waitMark[int(r)] = port->events->Mark();
    port->marked[int(r)] = true;
    return port->events->Read(r);
}

} // namespace

lpt_port* lpt::OpenPortOver(std::unique_ptr<PortBackend> backend, std::string description)
{
    auto port = std::make_unique<lpt_port>();
    if (auto* sim = dynamic_cast<SimPort*>(backend.get()))
        port->events = SimEvents(*sim);
    else if (auto* gpio = dynamic_cast<GpioPort*>(backend.get()))
        port->events = GpioEvents(*gpio);
    else
        port->events = SampledEvents(*backend, SamplePeriodNs);
    port->backend = std::move(backend);
    port->description = std::move(description);
    return port.release();
}

extern "C" {

lpt_port* lpt_open(const char* port_name, char* error, size_t error_size)
{
    copyText("", error, error_size);
    try {
        lpt::PortSystem system;
        system.gpioStatusEdges = true; // the events of a GPIO chip are its kernel's edges
        lpt::PortChoice choice = lpt::ChoosePort(port_name ? port_name : std::getenv("LPT_PORT"), system);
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
        return markedRead(port, toRegister(reg));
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
        port->events->Write(toRegister(reg), uint8_t(value));
        return 0;
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_wait(lpt_port* port, lpt_register reg, int from, int timeout_ms)
{
    if (checkArgs(port, reg) != 0) return -1;
    if (from < -1 || from > 255) return fail(port, EINVAL, "from " + std::to_string(from) + " is not -1 or 0 to 255");
    if (checkTimeout(port, timeout_ms) != 0) return -1;
    try {
        const lpt::Register r = toRegister(reg);
        const uint64_t deadline = deadlineOf(timeout_ms);
        uint64_t& mark = port->waitMark[int(r)];
        // The first wait, and one from the value as it starts, go on from now.
        if (from < 0 || !port->marked[int(r)]) {
            const int now = markedRead(port, r);
            if (from < 0) from = now;
            if (now != from) return now;
        }
        for (;;) {
            lpt_event e;
            uint64_t order = 0;
            while (port->events->Take(&e, 1, LPT_WATCH_ALL, &order) == 1) {
                if (e.reg != reg || order < mark || e.value == from) continue;
                mark = order + 1;
                return e.value;
            }
            // What the events have not told yet (a write landing as they were read)
            // still counts: a register that differs returns.
            const uint64_t before = port->events->Mark();
            const int now = port->events->Read(r);
            if (now != from) {
                mark = before;
                return now;
            }
            if (lpt::NowNs() >= deadline) break;
            if (!port->events->Wait(deadline)) return fail(port, EINTR, "the wait was interrupted by a signal");
        }
        return fail(port, ETIMEDOUT,
                    std::string("the ") + lpt::RegisterName(r) + " register did not change in " +
                        std::to_string(timeout_ms) + " ms");
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_fd(lpt_port* port)
{
    if (!port) return fail(nullptr, EINVAL, NoPort);
    try {
        return port->events->Fd();
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_read_events(lpt_port* port, lpt_event* events, size_t max, int timeout_ms)
{
    if (!port) return fail(nullptr, EINVAL, NoPort);
    if (!events || max == 0)
        return failText(port, EINVAL, lpt::Text(QT_TRANSLATE_NOOP("lpt", "no room for events: give an array and its "
                                                                         "length, 1 or more")));
    if (checkTimeout(port, timeout_ms) != 0) return -1;
    max = std::min<size_t>(max, INT32_MAX);
    try {
        const uint64_t deadline = deadlineOf(timeout_ms);
        for (;;) {
            const size_t n = port->events->Take(events, max, port->mask, nullptr);
            if (n > 0 || timeout_ms == 0 || lpt::NowNs() >= deadline) return int(n);
            if (!port->events->Wait(deadline)) return fail(port, EINTR, "the wait was interrupted by a signal");
        }
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_watch(lpt_port* port, unsigned mask)
{
    if (!port) return fail(nullptr, EINVAL, NoPort);
    if (mask > LPT_WATCH_ALL)
        return failText(port, EINVAL, lpt::Text(QT_TRANSLATE_NOOP("lpt", "watch mask %1 is not 0 to 7 (LPT_WATCH_DATA, "
                                                                         "LPT_WATCH_STATUS, LPT_WATCH_CONTROL)"),
                                                {std::to_string(mask)}));
    port->mask = mask;
    port->events->Watch(mask);
    return 0;
}

int lpt_pin(lpt_port* port, int pin)
{
    if (!port) return fail(nullptr, EINVAL, NoPort);
    const lpt::Text refusal = lpt::PinRefusal(pin, false);
    if (!refusal.Empty()) return failText(port, EINVAL, refusal);
    try {
        const lpt::Line line = lpt::LineAt(lpt::LineOnPin(pin));
        lpt::RegisterValues regs{};
        const lpt::Register r = lpt::Info(line).reg;
        regs[int(r)] = markedRead(port, r);
        return lpt::WireLevel(line, regs) ? 1 : 0;
    } catch (...) {
        return failFromException(port);
    }
}

int lpt_set_pin(lpt_port* port, int pin, int level)
{
    if (!port) return fail(nullptr, EINVAL, NoPort);
    const lpt::Text refusal = lpt::PinRefusal(pin, true);
    if (!refusal.Empty()) return failText(port, EINVAL, refusal);
    try {
        const lpt::Line line = lpt::LineAt(lpt::LineOnPin(pin));
        const lpt::Register r = lpt::Info(line).reg;
        port->events->Write(r, lpt::WithWireLevel(line, port->events->Read(r), level != 0));
        return 0;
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
