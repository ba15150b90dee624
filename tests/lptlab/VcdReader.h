#pragma once
// What a waveform viewer makes of a Value Change Dump: per wire name, the
// (time, value) changes. Malformed input fails the running test.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct ParsedVcd {
    std::string timescale;
    std::map<std::string, std::vector<std::pair<uint64_t, char>>> wires;
};

ParsedVcd ParseVcd(const std::string& text);
