/*
 * Finds the user's simulated ports by their file names in /dev/shm, opens each in turn and prints
 * its state as translated text. For each port the time of the newest journal entry gives the age,
 * the wire status completes the first line, and the attached programs follow, indented. The
 * program listing is shared with the single-port entry point, which differs only in indent and in
 * staying silent when there are none. A port that raises a PortError costs one line, and the loop
 * goes on.
 */
#include "PortList.h"

#include "Clock.h"
#include "Language.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// count chooses the plural form and fills %n; texts without %n leave it at -1.
std::string said(const char* source, const std::vector<std::string>& args = {}, int count = -1)
{
    return lpt::FillPlaceholders(language::TranslateUtf8("lptsim", source, nullptr, count), args, count);
}

// Nanoseconds as seconds with three decimals: 1,500,000,000 gives 1.500.
std::string seconds(uint64_t ns)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(ns) / 1e9);
    return text;
}

// The names of the user's simulated ports, sorted.
std::vector<std::string> portNames()
{
    // The closing dot keeps users apart: without it, user 100's prefix would also match the files
    // of user 1000.
    const std::string prefix = "lptsim." + std::to_string(getuid()) + ".";
    std::vector<std::string> names;
    DIR* shm = opendir("/dev/shm");
    if (!shm) return names;
    while (const dirent* d = readdir(shm)) {
        const std::string file = d->d_name;
        if (file.rfind(prefix, 0) != 0) continue;
        const std::string name = file.substr(prefix.size());
        if (lpt::SimPort::ValidName(name)) names.push_back(name);
    }
    closedir(shm);
    std::sort(names.begin(), names.end());
    return names;
}

// When the journal's last entry was written, or 0 when it holds none.
uint64_t lastWriteNs(const lpt::SimPort& port)
{
    lpt::JournalCursor cursor = port.JournalNow();
    // Also keeps the decrement below from going under zero.
    if (port.JournalEnd() == 0 || cursor.next == 0) return 0;
    // The cursor stands one past the newest entry, so one step back and a limit of 1 read just
    // that entry: from 7 it goes to 6. If nothing is visited, timeNs stays 0.
    --cursor.next;
    uint64_t timeNs = 0;
    port.ReadJournal(cursor, [&](const lpt::JournalEntry& e) { timeNs = e.timeNs; }, 1);
    return timeNs;
}

std::string wireOf(lpt::SimPort& port)
{
    const lpt::WireStatus w = port.Wire();
    const std::string pid = std::to_string(w.pid);
    switch (w.state) {
    case lpt::WireStatus::Wired: return said(QT_TRANSLATE_NOOP("lptsim", "wired by lptwire (pid %1) to %2"), {pid, w.real});
    case lpt::WireStatus::Lost: return said(QT_TRANSLATE_NOOP("lptsim", "wired by lptwire (pid %1) to %2, which has stopped answering"), {pid, w.real});
    case lpt::WireStatus::Unwired: break;
    }
    return said(QT_TRANSLATE_NOOP("lptsim", "not wired"));
}

void printPrograms(lpt::SimPort& port, const char* indent, bool sayNone)
{
    // Taken once, so every program is judged writing or watching against the same moment.
    const uint64_t now = platform::MonotonicNs();
    const std::vector<lpt::PortProgram> programs = port.Programs();
    if (programs.empty() && sayNone) std::printf("%s%s\n", indent, said(QT_TRANSLATE_NOOP("lptsim", "no program attached")).c_str());
    for (const lpt::PortProgram& p : programs) {
        const std::string pid = std::to_string(p.pid);
        std::printf("%s%s\n", indent,
                    (p.Writing(now) ? said(QT_TRANSLATE_NOOP("lptsim", "%1 (pid %2): writing"), {p.name, pid}) : said(QT_TRANSLATE_NOOP("lptsim", "%1 (pid %2): watching"), {p.name, pid}))
                        .c_str());
    }
    if (programs.size() >= lpt::SimPort::ProgramSlots)
        std::printf("%s%s\n", indent,
                    said(QT_TRANSLATE_N_NOOP("lptsim", "the port lists %n programs, as many as it can: more may use it, unlisted"), {},
                         int(lpt::SimPort::ProgramSlots))
                        .c_str());
}

} // namespace

void PrintPrograms(lpt::SimPort& port) { printPrograms(port, "", false); }

void ListPorts()
{
    for (const std::string& name : portNames()) {
        try {
            // Unlisted, or lptsim would show up among the programs it is about to print.
            lpt::SimPort port(name, lpt::SimPort::Attach::Unlisted);
            const uint64_t last = lastWriteNs(port);
            const uint64_t now = platform::MonotonicNs();
            const std::string age = last == 0 ? said(QT_TRANSLATE_NOOP("lptsim", "no write since it was made or reset"))
                                              : said(QT_TRANSLATE_NOOP("lptsim", "last write %1 s ago"), {seconds(now - std::min(now, last))});
            std::printf("%s\n", said(QT_TRANSLATE_NOOP("lptsim", "%1: %2; %3"), {name, age, wireOf(port)}).c_str());
            printPrograms(port, "  ", true);
        } catch (const lpt::PortError& e) {
            // In its place in the list: a port left by another version stops no class.
            std::printf("%s\n", said(QT_TRANSLATE_NOOP("lptsim", "%1: %2"), {name, lpt::ForReader(e.Message())}).c_str());
        }
    }
}
