// lptsim: shows, sets, logs and resets the simulated printer port named by
// LPT_PORT (sim or sim:NAME; unset means the shared port "default").
#include "Language.h"
#include "Decimal.h"
#include "QuoteArg.h"
#include "RegisterText.h"
#include "SuiteVersion.h"
#include "VcdLog.h"
#include "sim/SimPort.h"
#include "sim/SimPortFile.h"
#include "vcd/VcdWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using lpt::Register;
using lpt::SimPort;

namespace {

constexpr int UsageError = 2;

const char* const Usage =
    "usage: lptsim show\n"
    "       lptsim set data|status|control VALUE   (0 to 255: decimal, $FF, 0xFF or xFF)\n"
    "       lptsim log [--follow]\n"
    "       lptsim log --vcd [--since SECONDS] [--timescale UNIT]   (a Value Change Dump of the journal;\n"
    "                                                  UNIT 1ns, 10ns ... 1s, chosen from the span when not given)\n"
    "       lptsim reset\n"
    "       lptsim remove [NAME]   (deletes the port's file in /dev/shm; it stays until then or a restart)\n"
    "       lptsim --help | --version\n"
    "The port is LPT_PORT (sim or sim:NAME; unset: the simulated port 'default').\n";

int usage(const char* why)
{
    std::fprintf(stderr, "lptsim: %s\n%s", why, Usage);
    return UsageError;
}

std::optional<std::string> portName()
{
    const char* env = std::getenv("LPT_PORT");
    if (!env || !*env || std::strcmp(env, "sim") == 0) return "default";
    if (std::strncmp(env, "sim:", 4) == 0) return std::string(env + 4);
    return std::nullopt;
}

void printEntry(const lpt::JournalEntry& e)
{
    std::printf("%llu.%09llu %s 0x%02X\n", (unsigned long long)(e.timeNs / 1000000000u),
                (unsigned long long)(e.timeNs % 1000000000u), lpt::RegisterName(e.reg), e.value);
}

constexpr uint64_t PrintBatch = 4096;
constexpr uint64_t NoEnd = UINT64_MAX;

// Reads one batch of at most `most` entries and prints the part of it before index
// `end`, a gap in the journal said on standard error in its place: before the entries
// that follow it.
lpt::JournalBatch printBatch(const SimPort& port, lpt::JournalCursor& cursor, uint64_t end, uint64_t most = PrintBatch)
{
    static std::vector<lpt::JournalEntry> entries;
    entries.clear();
    const uint64_t from = cursor.next;
    const lpt::JournalBatch batch =
        port.ReadJournal(cursor, [](const lpt::JournalEntry& e) { entries.push_back(e); }, most);
    // The entries visited are those just before where the cursor now stands.
    const uint64_t firstVisited = cursor.next - batch.visited;
    const uint64_t shown = firstVisited >= end ? 0 : std::min<uint64_t>(batch.visited, end - firstVisited);
    const uint64_t lost = end == NoEnd ? batch.lost : batch.reset || from >= end ? 0 : std::min(batch.lost, end - from);
    if (batch.reset || lost) std::fflush(stdout);
    if (batch.reset) std::fprintf(stderr, "lptsim: the journal was reset; going on from its new start\n");
    if (lost)
        std::fprintf(stderr, "lptsim: %llu entries lost: the journal overwrote them before they were read\n",
                     (unsigned long long)lost);
    for (uint64_t i = 0; i < shown; ++i) printEntry(entries[i]);
    return batch;
}

// What the journal holds now, and no more however fast the writers go.
void printSnapshot(const SimPort& port)
{
    const lpt::JournalCursor end = port.JournalNow();
    lpt::JournalCursor cursor = port.JournalStart();
    if (cursor.generation != end.generation) return; // emptied between the two looks
    // Read whole before any of it is printed: a reader held up by a slow pipe would
    // be lapped by the writers it takes no lock from.
    while (cursor.next < end.next) {
        const lpt::JournalBatch b = printBatch(port, cursor, end.next, end.next - cursor.next);
        if (b.reset || (b.visited == 0 && b.lost == 0)) break;
    }
}

// Until the port file is damaged under it (CheckFile has said so): then 1.
int follow(SimPort& port)
{
    lpt::JournalCursor cursor = port.JournalStart();
    for (;;) {
        if (printBatch(port, cursor, NoEnd).visited == 0) {
            std::fflush(stdout);
            if (port.CheckFile() == lpt::PortFileState::Damaged) return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

// How `log` was asked for.
struct LogOptions {
    bool follow = false;
    bool vcd = false;
    std::optional<uint64_t> since; // nanoseconds
    std::optional<uint64_t> unitNs; // the dump's time unit
};

// A number of seconds above 0, to the nanosecond, that the journal's times can span.
std::optional<std::string> parseSince(const std::string& text, uint64_t& ns)
{
    const lpt::Decimal d = lpt::ParseDecimal(text, 9, UINT64_MAX);
    if (d.status == lpt::Decimal::TooLarge)
        return "--since " + QuoteArg(text) + " is more than the journal's times can span (at most 18446744073.709551615 s)";
    if (d.status != lpt::Decimal::Ok || d.value == 0) return "--since " + QuoteArg(text) + " is not a number of seconds above 0";
    ns = d.value;
    return std::nullopt;
}

// Fills `opts` from log's arguments; returns why not when they do not fit.
std::optional<std::string> parseLog(int argc, char** argv, LogOptions& opts)
{
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--follow") {
            opts.follow = true;
        } else if (a == "--vcd") {
            opts.vcd = true;
        } else if (a == "--since") {
            if (i + 1 >= argc) return "--since needs a number of seconds";
            opts.since.emplace();
            if (auto why = parseSince(argv[++i], *opts.since)) return why;
        } else if (a == "--timescale") {
            if (i + 1 >= argc) return "--timescale needs a unit (1ns, 10ns, 100ns, 1us ... 1s)";
            opts.unitNs = lpt::VcdWriter::ParseUnit(argv[++i]);
            if (!opts.unitNs) return "--timescale " + QuoteArg(argv[i]) + " is not one of 1ns, 10ns, 100ns, 1us ... 1s";
        } else {
            return "'log' does not take " + QuoteArg(a);
        }
    }
    if (opts.vcd && opts.follow) return "--vcd writes what the journal holds; it cannot --follow";
    if (opts.since && !opts.vcd) return "--since goes with --vcd";
    if (opts.unitNs && !opts.vcd) return "--timescale goes with --vcd";
    return std::nullopt;
}

// Deletes the port's file, saying what it was and who still has it mapped.
int removePort(const std::string& name)
{
    const std::string file = SimPort::FileOf(name);
    const std::vector<lpt::PortFileUser> users = lpt::PortFileUsers(file);
    const std::string what = lpt::RemovePortFile(file);
    std::printf("removed the simulated port '%s': %s (%s)\n", name.c_str(), file.c_str(), what.c_str());
    if (users.empty()) return 0;
    std::string list;
    for (const auto& u : users) list += (list.empty() ? "" : ", ") + u.name + " (pid " + std::to_string(u.pid) + ")";
    std::fprintf(stderr,
                 "lptsim: warning: the simulated port '%s' is still in use by %s; each notices within a second "
                 "and says so, and joins a new port of that name when one is made\n",
                 name.c_str(), list.c_str());
    return 0;
}

int run(SimPort& port, const std::string& cmd, std::optional<Register> reg, std::optional<uint8_t> value,
        const LogOptions& log)
{
    if (cmd == "show") {
        const auto r = port.Registers();
        std::printf("data 0x%02X status 0x%02X control 0x%02X\n", r[0], r[1], r[2]);
    } else if (cmd == "set") {
        port.Set(*reg, *value);
    } else if (cmd == "reset") {
        port.Reset();
    } else {
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
        if (log.vcd) {
            try {
                WriteJournalVcd(port, log.since, std::cout, {}, log.unitNs);
            } catch (const std::range_error& e) {
                std::fprintf(stderr, "lptsim: --timescale: %s\n", e.what());
                return 1;
            }
            std::cout.flush();
            // What was read from a file shrunk meanwhile is not the port's: CheckFile says so.
            return std::cout && port.CheckFile() != lpt::PortFileState::Damaged ? 0 : 1;
        }
        if (log.follow) return follow(port);
        printSnapshot(port);
        std::fflush(stdout);
        if (port.CheckFile() == lpt::PortFileState::Damaged) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    language::Load({"lpt", "lptsim"});
    if (argc < 2) return usage("no command given");
    const std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "--version") {
        if (argc != 2) return usage(("'" + cmd + "' takes no arguments").c_str());
        if (cmd == "--help")
            std::fputs(Usage, stdout);
        else
            std::printf("%s\n", VersionLine("lptsim").c_str());
        return 0;
    }
    const auto name = portName();
    if (!name) return usage("LPT_PORT must be sim or sim:NAME for lptsim");

    // Check the whole command line before touching the port.
    std::optional<Register> reg;
    std::optional<uint8_t> value;
    LogOptions log;
    if (cmd == "show" || cmd == "reset") {
        if (argc != 2) return usage(("'" + cmd + "' takes no arguments").c_str());
    } else if (cmd == "set") {
        if (argc != 4) return usage("'set' takes a register and a value");
        reg = lpt::ParseRegister(argv[2]);
        if (!reg) return usage(("unknown register " + QuoteArg(argv[2])).c_str());
        value = lpt::ParseByte(argv[3]);
        if (!value) return usage(("value " + QuoteArg(argv[3]) + " is not 0 to 255").c_str());
    } else if (cmd == "log") {
        if (const auto why = parseLog(argc, argv, log)) return usage(why->c_str());
    } else if (cmd == "remove") {
        if (argc > 3) return usage("'remove' takes at most a port name");
        const std::string target = argc == 3 ? argv[2] : *name;
        if (!SimPort::ValidName(target)) return usage(("port name " + QuoteArg(target) + " is not 1 to 64 letters, digits, - or _").c_str());
        try {
            return removePort(target);
        } catch (const lpt::PortError& e) {
            std::fprintf(stderr, "lptsim: %s\n", e.what());
            return 1;
        }
    } else if (cmd.size() > 1 && cmd[0] == '-') {
        return usage(("unknown option " + QuoteArg(cmd)).c_str());
    } else {
        return usage(("unknown command " + QuoteArg(cmd)).c_str());
    }

    try {
        SimPort port(*name);
        return run(port, cmd, reg, value, log);
    } catch (const lpt::PortError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "lptsim: %s\n", e.what());
        return 1;
    }
}
