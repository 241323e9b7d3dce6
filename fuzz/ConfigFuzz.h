#pragma once

// What the configuration fuzzers share: the failure that stops them, a configuration's whole
// target, and the form every written configuration has.

#include "config/ConfigFile.h"
#include "config/TextFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace varko::fuzz {

inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

struct THolder {
    TSettings s;
    TFixedText<17> printPlotter{"/FW%"};
    TFixedText<17> displayType{"/FV%"};
    bool optResMenu = false;
    TConfigTarget Target() { return {s, printPlotter, displayType, optResMenu}; }
};

// 147 lines, each ended by CR LF and at most 255 characters long.
inline void CheckWrittenConfiguration(const std::string& bytes)
{
    std::size_t start = 0;
    int lines = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        Check(end != std::string::npos, "line without CR LF");
        Check(end - start <= MaxLineLength, "line over 255 characters");
        start = end + 2;
        ++lines;
    }
    Check(lines == ConfigLineCount, "not 147 lines");
}

} // namespace varko::fuzz
