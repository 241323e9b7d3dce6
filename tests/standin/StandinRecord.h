#pragma once

// Reads the records of the stand-in converter (tests/standin/StandinConverter.cpp) and
// locates its program, for tests.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace varko::test {

struct StandinRun {
    std::vector<std::string> args; // args[0] is the program as it was started
    std::string cwd;
    std::optional<std::string> show; // VARKO_SHOW_COMMAND, when it was set
    std::optional<std::string> unattended; // VARKO_UNATTENDED, when it was set
    long pid = 0;
    std::int64_t startSteadyNs = 0; // std::chrono::steady_clock, comparable across processes
    std::int64_t endSteadyNs = 0;
    std::int64_t startWallMs = 0;
    std::int64_t endWallMs = 0;
    std::string exit; // the exit code as text, or "crash"
};

inline std::string DecodeStandinValue(const std::string& text)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0
            && digit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Every complete record of the file, in the order written; a record cut short is left out.
inline std::vector<StandinRun> ReadStandinRecords(const std::string& path)
{
    std::vector<StandinRun> runs;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::optional<StandinRun> run;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value =
            space == std::string::npos ? std::string() : DecodeStandinValue(line.substr(space + 1));
        if (key == "run") {
            run.emplace();
        } else if (!run) {
            continue;
        } else if (key == "arg") {
            run->args.push_back(value);
        } else if (key == "cwd") {
            run->cwd = value;
        } else if (key == "show") {
            run->show = value;
        } else if (key == "unattended") {
            run->unattended = value;
        } else if (key == "pid") {
            run->pid = std::stol(value);
        } else if (key == "start_steady_ns") {
            run->startSteadyNs = std::stoll(value);
        } else if (key == "end_steady_ns") {
            run->endSteadyNs = std::stoll(value);
        } else if (key == "start_wall_ms") {
            run->startWallMs = std::stoll(value);
        } else if (key == "end_wall_ms") {
            run->endWallMs = std::stoll(value);
        } else if (key == "exit") {
            run->exit = value;
        } else if (key == "end") {
            runs.push_back(std::move(*run));
            run.reset();
        }
    }
    return runs;
}

// The stand-in's program: from the build (VARKO_STANDIN), else below VARKO_TEST_BIN.
inline std::string StandinProgram()
{
#ifdef VARKO_STANDIN
    return VARKO_STANDIN;
#else
    const char* bin = std::getenv("VARKO_TEST_BIN");
#ifdef _WIN32
    return std::string(bin ? bin : ".") + "/tests/standin/standin-converter.exe";
#else
    return std::string(bin ? bin : ".") + "/tests/standin/standin-converter";
#endif
#endif
}

} // namespace varko::test
