#pragma once

#include "core/Settings.h"
#include "config/ConfigFile.h"
#include "config/ConfigUi.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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
    FixedText<17> printPlotter{"/FW%"};
    FixedText<17> displayType{"/FV%"};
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

} // namespace varko::test
