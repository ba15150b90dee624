// lptsim: shows, sets, logs and resets the simulated printer port named by
// LPT_PORT (sim or sim:NAME; unset means the shared port "default").
#include "Language.h"
#include "Decimal.h"
#include "QuoteArg.h"
#include "RegisterText.h"
#include "SuiteVersion.h"
#include "PortList.h"
#include "VcdLog.h"
#include "sim/SimPort.h"
#include "sim/SimPortFile.h"
#include "vcd/VcdWriter.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using lpt::Register;
using lpt::SimPort;

namespace {

constexpr int UsageError = 2;

const char* const Usage = QT_TRANSLATE_NOOP("lptsim",
    "usage: lptsim show\n"
    "       lptsim set data|status|control VALUE   (0 to 255: decimal, $FF, 0xFF or xFF)\n"
    "       lptsim log [--follow]\n"
    "       lptsim log --vcd [--since SECONDS] [--timescale UNIT]   (a Value Change Dump of the journal;\n"
    "                                                  UNIT 1ns, 10ns ... 1s, chosen from the span when not given)\n"
    "       lptsim list   (every simulated port of yours: its last write, lptwire, its programs)\n"
    "       lptsim reset [NAME]\n"
    "       lptsim remove [NAME]   (deletes the port's file in /dev/shm; it stays until then or a restart)\n"
    "       lptsim --help | --version\n"
    "The port is LPT_PORT (sim or sim:NAME; unset: the simulated port 'default'), or NAME where a\n"
    "command takes one. A NAME is 1 to 64 Latin letters, digits, - or _, and case-sensitive: Anna is\n"
    "not anna. show prints the registers in its first line, then each program on the port, writing\n"
    "or watching.\n");

void complain(const std::string& why) { std::fprintf(stderr, "lptsim: %s\n", why.c_str()); }

std::string badName(const std::string& name)
{
    return lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "port name %1 is not 1 to 64 Latin letters, digits, - or _"),
                {QuoteArg(name)});
}

int usage(const std::string& why)
{
    complain(why);
    std::fputs(language::TranslateUtf8("lptsim", Usage).c_str(), stderr);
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
    if (batch.reset) complain(language::TranslateUtf8("lptsim", "the journal was reset; going on from its new start"));
    if (lost) {
        const int count = int(std::min<uint64_t>(lost, INT_MAX));
        complain(language::TranslateUtf8("lptsim", "%n entries lost: the journal overwrote them before they were read",
                                         nullptr, count));
    }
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
        return lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "--since %1 is more than the journal's times can span (at most "
                                                      "18446744073.709551615 s)"),
                    {QuoteArg(text)});
    if (d.status != lpt::Decimal::Ok || d.value == 0)
        return lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "--since %1 is not a number of seconds above 0"), {QuoteArg(text)});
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
            if (i + 1 >= argc) return language::TranslateUtf8("lptsim", "--since needs a number of seconds");
            opts.since.emplace();
            if (auto why = parseSince(argv[++i], *opts.since)) return why;
        } else if (a == "--timescale") {
            if (i + 1 >= argc) return language::TranslateUtf8("lptsim", "--timescale needs a unit (1ns, 10ns, 100ns, 1us ... 1s)");
            opts.unitNs = lpt::VcdWriter::ParseUnit(argv[++i]);
            if (!opts.unitNs)
                return lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "--timescale %1 is not one of 1ns, 10ns, 100ns, 1us ... 1s"),
                            {QuoteArg(argv[i])});
        } else {
            return lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "'log' does not take %1"), {QuoteArg(a)});
        }
    }
    if (opts.vcd && opts.follow) return language::TranslateUtf8("lptsim", "--vcd writes what the journal holds; it cannot --follow");
    if (opts.since && !opts.vcd) return language::TranslateUtf8("lptsim", "--since goes with --vcd");
    if (opts.unitNs && !opts.vcd) return language::TranslateUtf8("lptsim", "--timescale goes with --vcd");
    return std::nullopt;
}

// Deletes the port's file, saying what it was and who still has it mapped.
int removePort(const std::string& name)
{
    const std::string file = SimPort::FileOf(name);
    const std::vector<lpt::PortFileUser> users = lpt::PortFileUsers(file);
    const std::string what = lpt::ForReader(lpt::RemovePortFile(file));
    std::printf("%s\n", lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "removed the simulated port '%1': %2 (%3)"), {name, file, what})
                            .c_str());
    if (users.empty()) return 0;
    std::string list;
    for (const auto& u : users) {
        const std::string user = lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "%1 (pid %2)"), {u.name, std::to_string(u.pid)});
        list = list.empty() ? user : lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "%1, %2"), {list, user});
    }
    complain(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "warning: the simulated port '%1' is still in use by %2; each notices "
                                                    "within a second and says so, and joins a new port of that name when "
                                                    "one is made"),
                  {name, list}));
    return 0;
}

int run(SimPort& port, const std::string& cmd, std::optional<Register> reg, std::optional<uint8_t> value,
        const LogOptions& log)
{
    if (cmd == "show") {
        const auto r = port.Registers();
        std::printf("data 0x%02X status 0x%02X control 0x%02X\n", r[0], r[1], r[2]);
        // After the line scripts read: the programs on the port.
        PrintPrograms(port);
    } else if (cmd == "set") {
        port.Set(*reg, *value);
    } else if (cmd == "reset") {
        port.Reset();
    } else {
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
        if (log.vcd) {
            try {
                WriteJournalVcd(port, log.since, std::cout, {}, log.unitNs);
            } catch (const lpt::UnitTooFine& e) {
                complain(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "--timescale: %1"), {lpt::ForReader(e.Message())}));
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
    // The system's own texts (strerror) in the reader's language too; numbers keep their point.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    lpt::SetReaderTranslator(language::TranslatorFor("lpt"));
    if (argc < 2) return usage(language::TranslateUtf8("lptsim", "no command given"));
    const std::string cmd = argv[1];
    const std::string takesNothing = lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "'%1' takes no arguments"), {cmd});
    if (cmd == "--help" || cmd == "--version") {
        if (argc != 2) return usage(takesNothing);
        if (cmd == "--help")
            std::fputs(language::TranslateUtf8("lptsim", Usage).c_str(), stdout);
        else
            std::printf("%s\n", VersionLine("lptsim").c_str());
        return 0;
    }
    const auto name = portName();
    if (!name) return usage(language::TranslateUtf8("lptsim", "LPT_PORT must be sim or sim:NAME for lptsim"));

    // Check the whole command line before touching the port.
    std::optional<Register> reg;
    std::optional<uint8_t> value;
    LogOptions log;
    std::string target = *name;
    if (cmd == "show") {
        if (argc != 2) return usage(takesNothing);
    } else if (cmd == "list") {
        if (argc != 2) return usage(takesNothing);
        ListPorts();
        return 0;
    } else if (cmd == "reset") {
        if (argc > 3) return usage(language::TranslateUtf8("lptsim", "'reset' takes at most a port name"));
        if (argc == 3) {
            target = argv[2];
            if (!SimPort::ValidName(target)) return usage(badName(target));
            // A name given is a port that is there: a slip of the keyboard makes no new port.
            if (access(SimPort::FileOf(target).c_str(), F_OK) != 0) {
                complain(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "no simulated port at %1: nothing to reset"),
                              {SimPort::FileOf(target)}));
                return 1;
            }
        }
    } else if (cmd == "set") {
        if (argc != 4) return usage(language::TranslateUtf8("lptsim", "'set' takes a register and a value"));
        reg = lpt::ParseRegister(argv[2]);
        if (!reg) return usage(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "unknown register %1"), {QuoteArg(argv[2])}));
        value = lpt::ParseByte(argv[3]);
        if (!value) return usage(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "value %1 is not 0 to 255"), {QuoteArg(argv[3])}));
    } else if (cmd == "log") {
        if (const auto why = parseLog(argc, argv, log)) return usage(*why);
    } else if (cmd == "remove") {
        if (argc > 3) return usage(language::TranslateUtf8("lptsim", "'remove' takes at most a port name"));
        if (argc == 3) target = argv[2];
        if (!SimPort::ValidName(target)) return usage(badName(target));
        try {
            return removePort(target);
        } catch (const lpt::PortError& e) {
            complain(lpt::ForReader(e.Message()));
            return 1;
        }
    } else if (cmd.size() > 1 && cmd[0] == '-') {
        return usage(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "unknown option %1"), {QuoteArg(cmd)}));
    } else {
        return usage(lpt::FillPlaceholders(language::TranslateUtf8("lptsim", "unknown command %1"), {QuoteArg(cmd)}));
    }

    try {
        // lptsim only looks, or sets and is gone: it stays out of the port's table of programs.
        SimPort port(target, SimPort::Attach::Unlisted);
        return run(port, cmd, reg, value, log);
    } catch (const lpt::PortError& e) {
        std::fflush(stdout);
        complain(lpt::ForReader(e.Message()));
        return 1;
    }
}
