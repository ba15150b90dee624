/*
 * Builds markers from typed text, writes them as comment text and reads them back from a header.
 * ReadMarkers accepts only the wording MarkerComment produces, between Opening and Closing, so
 * both sides must change together.
 */
#include "Markers.h"

#include <algorithm>
#include <cstdio>

namespace lab {

namespace {
std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Nothing that would end a comment or a line of the header.
std::string safe(std::string s)
{
    for (char& c : s)
        if (c == '$') c = '%';
        else if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

const std::string Opening = "$comment marker ", Closing = " $end";
} // namespace

Marker ParseMarker(const std::string& typed, uint64_t timeNs, int number)
{
    Marker m;
    m.timeNs = timeNs;
    const size_t colon = typed.find(':');
    m.name = trimmed(typed.substr(0, colon));
    if (colon != std::string::npos) m.note = trimmed(typed.substr(colon + 1));
    // ReadMarkers ends the name at the first " at ", so "look at me" kept with its spaces would
    // fail to parse and be skipped.
    std::replace(m.name.begin(), m.name.end(), ' ', '_');
    if (m.name.empty()) m.name = "M" + std::to_string(number);
    m.name = safe(m.name);
    m.note = safe(m.note);
    return m;
}

std::string MarkerComment(const Marker& m, uint64_t dumpStartNs)
{
    // A marker from before the dump's start is written at 0, as the unsigned difference would
    // wrap.
    const uint64_t at = m.timeNs > dumpStartNs ? m.timeNs - dumpStartNs : 0;
    char seconds[40];
    // The fraction is padded to nine digits because it is read back as a plain count of
    // nanoseconds: 12,000,000 ns is written as 0.012000000.
    std::snprintf(seconds, sizeof seconds, "%llu.%09llu", static_cast<unsigned long long>(at / 1'000'000'000u),
                  static_cast<unsigned long long>(at % 1'000'000'000u));
    return "marker " + safe(m.name) + " at " + seconds + " s:" + (m.note.empty() ? "" : " " + safe(m.note));
}

std::vector<Marker> ReadMarkers(std::istream& header)
{
    std::vector<Marker> markers;
    std::string line;
    while (std::getline(header, line)) {
        if (line.rfind("$enddefinitions", 0) == 0) break;
        // The length is tested before the closing is compared, so the subtraction cannot wrap.
        if (line.rfind(Opening, 0) != 0 || line.size() < Opening.size() + Closing.size() ||
            line.compare(line.size() - Closing.size(), Closing.size(), Closing) != 0)
            continue;
        const std::string body = line.substr(Opening.size(), line.size() - Opening.size() - Closing.size());
        // NAME at S.NNNNNNNNN s: NOTE
        const size_t at = body.find(" at ");
        if (at == std::string::npos) continue;
        unsigned long long whole = 0, fraction = 0;
        int used = 0;
        // %n does not add to sscanf's result, so `used` still being 0 shows that the " s:" after
        // the numbers did not match.
        if (std::sscanf(body.c_str() + at + 4, "%llu.%9llu s:%n", &whole, &fraction, &used) != 2 || used == 0) continue;
        Marker m;
        m.name = body.substr(0, at);
        m.timeNs = whole * 1'000'000'000u + fraction;
        m.note = trimmed(body.substr(at + 4 + size_t(used)));
        markers.push_back(m);
    }
    return markers;
}

} // namespace lab
