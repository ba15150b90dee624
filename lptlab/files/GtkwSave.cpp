/*
 * Turns an exported dump and a view of it into the text of a GTKWave save file. ReadDumpHeader
 * takes the time unit, the first time stamp and the dotted wire names from the dump's text;
 * GtkwText needs that header to turn the view's nanoseconds into the dump's ticks and its ports
 * into full wire names. Nothing here touches the disk: text comes in and goes out as strings.
 */
#include "GtkwSave.h"

#include "vcd/VcdWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace lab {

namespace {

bool quotable(const std::string& path)
{
    // Without the cast, a UTF-8 byte above 0x7F would be negative where char is signed, and would
    // be refused as a control character.
    return std::none_of(path.begin(), path.end(), [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// An alias as the braces hold it, on one line.
std::string aliasText(const std::string& name)
{
    std::string text;
    for (char c : name) text += (c == '{' || c == '}' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    return text;
}

} // namespace

std::optional<DumpHeader> ReadDumpHeader(const std::string& vcdText)
{
    std::istringstream in(vcdText);
    DumpHeader h;
    std::vector<std::string> scope;
    bool unit = false;
    for (std::string w; in >> w;) {
        if (w == "$timescale") {
            std::string text;
            // The words up to $end are joined, so "1 ns" and "1ns" reach ParseUnit alike.
            for (std::string part; in >> part && part != "$end";) text += part;
            const auto u = lpt::VcdWriter::ParseUnit(text);
            if (!u) return std::nullopt;
            h.unitNs = *u;
            unit = true;
        } else if (w == "$scope") {
            std::string kind, name;
            in >> kind >> name;
            scope.push_back(name);
        } else if (w == "$upscope") {
            if (!scope.empty()) scope.pop_back();
        } else if (w == "$var") {
            std::string type, width, code, name;
            in >> type >> width >> code >> name;
            std::string full;
            for (const std::string& s : scope) full += s + '.';
            h.wires.push_back(full + name);
        } else if (w[0] == '#') {
            // At most 19 digits follow the '#', and 9999999999999999999 still fits in 64 bits, so
            // stoull cannot throw.
            if (!unit || w.size() < 2 || w.find_first_not_of("0123456789", 1) != std::string::npos || w.size() > 20) return std::nullopt;
            h.firstTicks = std::stoull(w.substr(1));
            return h;
        }
    }
    return std::nullopt;
}

std::optional<std::string> GtkwText(const GtkwView& view, const DumpHeader& dump)
{
    if (!quotable(view.dumpPath) || !quotable(view.savePath)) return std::nullopt;
    // Rounds to the nearest unit and puts a time before the start on the first tick: with a 1000
    // ns unit, a start at 5000 and firstTicks 0, 7600 gives (2600 + 500) / 1000 = 3.
    const auto ticks = [&](uint64_t t) -> long long {
        const uint64_t from = t > view.startNs ? t - view.startNs : 0;
        return (long long)(dump.firstTicks + (from + dump.unitNs / 2) / dump.unitNs);
    };
    std::ostringstream out;
    out << "[*]\n[*] lptlab: the view of an exported capture\n[*]\n";
    out << "[dumpfile] \"" << view.dumpPath << "\"\n";
    out << "[savefile] \"" << view.savePath << "\"\n";
    out << "[timestart] " << ticks(view.leftNs) << "\n";
    // The zoom as a power of two of the dump's units a pixel, for a window about 1000 pixels wide.
    const double perPixel = std::max(1.0, double(ticks(view.rightNs) - ticks(view.leftNs)) / 1000.0);
    // A window of 1024000 ticks gives 1024 a pixel and so "-10.000000"; the floor of 1.0 keeps the
    // logarithm defined for an empty or reversed window.
    char zoom[32];
    std::snprintf(zoom, sizeof zoom, "%.6f", -std::log2(perPixel));
    out << '*' << zoom << ' ' << (view.cursorNs ? ticks(*view.cursorNs) : -1);
    for (size_t k = 0; k < GtkwNamedMarkers; ++k) out << ' ' << (k < view.markers.size() ? ticks(view.markers[k].timeNs) : -1);
    out << '\n';
    for (size_t k = 0; k < view.markers.size() && k < GtkwNamedMarkers; ++k) {
        const Marker& m = view.markers[k];
        out << "[*] marker " << char('A' + k) << ": " << aliasText(m.name) << (m.note.empty() ? "" : " (" + aliasText(m.note) + ")") << '\n';
    }
    if (view.markers.size() > GtkwNamedMarkers)
        out << "[*] " << view.markers.size() - GtkwNamedMarkers << " markers more than GTKWave names are left out\n";
    out << "@28\n";
    for (const GtkwTrace& t : view.traces) {
        // The dot before the port keeps "D0" from matching the end of a longer name: it finds
        // "lpt.D0" but not "lpt.XD0". A lane with no wire in the dump is left out.
        const auto wire = std::find_if(dump.wires.begin(), dump.wires.end(), [&](const std::string& w) {
            return w == t.port || (w.size() > t.port.size() && w.compare(w.size() - t.port.size() - 1, std::string::npos, '.' + t.port) == 0);
        });
        if (wire == dump.wires.end()) continue;
        if (t.name == t.port) out << *wire << '\n';
        else out << "+{" << aliasText(t.name) << "} " << *wire << '\n';
    }
    return out.str();
}

std::string GtkwPathFor(const std::string& vcdPath)
{
    const size_t dot = vcdPath.rfind('.');
    const size_t slash = vcdPath.rfind('/');
    // The match is case-sensitive: "trace.VCD" becomes "trace.VCD.gtkw".
    const bool vcd = dot != std::string::npos && (slash == std::string::npos || dot > slash) && vcdPath.substr(dot) == ".vcd";
    return (vcd ? vcdPath.substr(0, dot) : vcdPath) + ".gtkw";
}

} // namespace lab
