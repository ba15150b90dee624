#pragma once
// What the user set up on a capture, kept beside an exported VCD as a small
// settings file (trace.vcd: trace.lptlab) and put back when that VCD is opened
// again: the window and time base, the cursors, the trigger and how the readout
// measures, and the lanes (shown, order, names, height, the bus's lines). Times are on the dump's own axis, 0 at its start. The markers go
// into the VCD itself.
#include <QString>
#include <cstdint>
#include <optional>

namespace lab {

struct TriggerSettings {
    int line = 0;        // the trigger list's entry: a lane, or the pattern after them
    int edge = 0;        // the edge list's entry
    QString pattern = QStringLiteral("0001");
    double widthUs = 100;
    int position = 50;   // percent before the trigger
    double holdOffMs = 0;
    bool autoMode = false;
    bool operator==(const TriggerSettings&) const = default;
};

struct Session {
    uint64_t leftNs = 0, spanNs = 0, divisionNs = 0;
    // On the dump's axis, where 0 is its start and so a time a cursor may stand on.
    std::optional<uint64_t> cursorA, cursorB;
    bool betweenCursors = false;
    bool periodFrequency = false;
    TriggerSettings trigger;
    QString lanes; // LaneLayout::Save's line; empty: as the bench starts
    bool operator==(const Session&) const = default;
};

// The session file for the dump at `vcdPath`: its name with .lptlab for .vcd.
QString SessionPathFor(const QString& vcdPath);
// Empty when saved, else why not.
QString SaveSession(const Session& s, const QString& path);
// Nothing read when the file is missing or not a session.
bool LoadSession(const QString& path, Session& s);

} // namespace lab
