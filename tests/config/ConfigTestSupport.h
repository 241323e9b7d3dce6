#pragma once

#include "core/Settings.h"
#include "config/ConfigFile.h"
#include "config/ConfigUi.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef __linux__
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace varko::test {

struct TShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

// Records every message box and answers from a script (IDOK once the script runs out).
class TRecordingUi : public TConfigUi {
public:
    std::vector<TShownBox> shown;
    std::deque<int> answers;

    int Ask(const std::string& text, const std::string& caption, unsigned flags) override
    {
        shown.push_back({text, caption, flags});
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    int CountOf(const std::string& text) const
    {
        int n = 0;
        for (const TShownBox& box : shown)
            n += box.text == text;
        return n;
    }
};

// The settings record with the main window's parts of a configuration.
struct TConfigHolder {
    TSettings s;
    TFixedText<17> printPlotter{"/FW%"};
    TFixedText<17> displayType{"/FV%"};
    bool optResMenu = false;

    TConfigTarget Target() { return {s, printPlotter, displayType, optResMenu}; }
};

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines of a file written with CR LF, without their line ends.
inline std::vector<std::string> SplitCrLf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The names in a directory, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef __linux__
// Runs `work` over and over in a child process and kills the child `rounds` times at varying
// points of it, calling `check` after each kill. The child tells the start of every run of
// `work` through a pipe; the parent waits for one, waits a random part of the time one run
// takes (measured here first) and kills the child.
inline void KillDuring(int rounds, const std::function<void()>& work, const std::function<void()>& check)
{
    using Clock = std::chrono::steady_clock;
    const auto before = Clock::now();
    for (int i = 0; i < 20; ++i)
        work();
    const auto perRun = (Clock::now() - before) / 20;
    std::mt19937 random(20240601);
    for (int round = 0; round < rounds; ++round) {
        int started[2];
        if (::pipe(started) != 0)
            return;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(started[0]);
            for (const char beat = 1;;) {
                if (::write(started[1], &beat, 1) != 1)
                    ::_exit(1);
                work();
            }
        }
        ::close(started[1]);
        char beat = 0;
        for (int runs = 1 + int(random() % 3); runs > 0; --runs)
            if (::read(started[0], &beat, 1) != 1)
                break;
        const auto until = Clock::now() + perRun * std::uniform_real_distribution<>(0, 1.2)(random);
        while (Clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(started[0]);
        check();
    }
}
#endif

} // namespace varko::test
