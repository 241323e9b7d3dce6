#pragma once

// The benchmarks' plot file: 200,000 polylines of 5 points (1,000,000 points, about 11 MB),
// random but the same every time; with more polylines, the same file longer.

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace bench {

inline bool MakePlot(const std::string& path, int polylines = 200000)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> x(0, 15000), y(0, 10000), step(-400, 400), pen(1, 6);
    std::fputs("IN;SP1;PW0.25;\n", f);
    for (int i = 0; i < polylines; ++i) {
        if (i % 20000 == 0)
            std::fprintf(f, "SP%d;\n", pen(random));
        int px = x(random), py = y(random);
        std::fprintf(f, "PU%d,%d;PD", px, py);
        for (int k = 0; k < 4; ++k) {
            px = std::clamp(px + step(random), 0, 15000);
            py = std::clamp(py + step(random), 0, 10000);
            std::fprintf(f, k ? ",%d,%d" : "%d,%d", px, py);
        }
        std::fputs(";\n", f);
    }
    std::fputs("PU;SP0;\n", f);
    return std::fclose(f) == 0;
}

} // namespace bench
