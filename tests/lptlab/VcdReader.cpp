/*
 * Splits a dump at white space and sorts the tokens by whether $enddefinitions has passed: before
 * it, $var ties codes to names; after it, stamps move the current time and each change is filed
 * under its wire's name. Checks don't stop the parse, so one bad dump can report several faults.
 */
#include "VcdReader.h"

#include <gtest/gtest.h>
#include <sstream>

ParsedVcd ParseVcd(const std::string& text)
{
    ParsedVcd p;
    std::istringstream in(text);
    std::map<std::string, std::string> names; // code -> name
    std::string tok;
    uint64_t now = 0;
    bool defs = true;
    while (in >> tok) {
        if (defs && tok == "$timescale") {
            in >> p.timescale >> tok;
        } else if (defs && tok == "$var") {
            // Five tokens exactly, so a bit range standing apart from the name would be taken for
            // the $end.
            std::string type, width, code, name, end;
            in >> type >> width >> code >> name >> end;
            EXPECT_EQ(type, "wire");
            EXPECT_EQ(width, "1");
            EXPECT_EQ(end, "$end");
            EXPECT_EQ(names.count(code), 0u) << "code used twice: " << code;
            names[code] = name;
        } else if (tok == "$enddefinitions") {
            defs = false;
        } else if (defs && (tok == "$comment" || tok == "$version" || tok == "$scope" || tok == "$upscope")) {
            while (in >> tok && tok != "$end") {}
        } else if (!defs && tok[0] == '#') {
            const uint64_t t = std::stoull(tok.substr(1));
            EXPECT_GE(t, now) << "time goes back";
            now = t;
        } else if (!defs && (tok[0] == '0' || tok[0] == '1' || tok[0] == 'x')) {
            EXPECT_EQ(names.count(tok.substr(1)), 1u) << "unknown wire " << tok;
            // Changes before the first stamp get time 0, and a repeated value is kept as another
            // entry.
            p.wires[names[tok.substr(1)]].push_back({now, tok[0]});
        } else if (!defs) {
            EXPECT_TRUE(tok == "$dumpvars" || tok == "$end") << "stray token " << tok;
        }
    }
    EXPECT_FALSE(defs) << "no $enddefinitions";
    return p;
}
