// Puts arbitrary bytes, line breaks among them, into every setting of a configuration, into
// VARKO.INI's last configuration and into the recent list, then writes them. Whatever reached
// a setting, a configuration is written as 147 lines, the same bytes as with each value cut at
// its first line break, so every other value reads back unchanged; VARKO.INI stays one line
// and the recent list keeps its count and its entries in their places.
//
// The input is a run of values, each ended by a NUL byte: one per configuration line from line
// 2 on, then the last configuration, then the recent entries.

#include "ConfigFuzz.h"
#include "config/RecentList.h"
#include "config/VarkoIni.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace varko;
using fuzz::Check;
using fuzz::THolder;
namespace fs = std::filesystem;

struct TSilentUi : TConfigUi {
    int shown = 0;
    int Ask(const std::string&, const std::string&, unsigned) override
    {
        ++shown;
        return IDOK;
    }
};

std::string FirstLine(std::string_view text)
{
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const fs::path& WorkDirectory()
{
    static const fs::path* directory = [] {
        const char* base = std::getenv("TMPDIR");
        auto* path = new fs::path(fs::path(base && *base ? base : "/tmp") /
                                  ("varko-fuzz-writer-" + std::to_string(::getpid())));
        fs::create_directories(*path);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*directory, ec);
        });
        return path;
    }();
    return *directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto next = [&input] {
        const std::size_t end = input.find('\0');
        const std::string_view value = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        return value;
    };
    const fs::path& work = WorkDirectory();
    TSilentUi ui;

    // The configuration as it holds the values, and as it would with each cut at its break.
    THolder broken;
    for (int line = 2; line <= ConfigLineCount && !input.empty(); ++line)
        StoreConfigLineValue(broken.Target(), line, next());
    THolder cut = broken;
    for (int line = 2; line <= ConfigLineCount; ++line)
        StoreConfigLineValue(cut.Target(), line, FirstLine(ConfigLineValue(broken.Target(), line)));
    const std::string brokenPath = (work / "broken.vkc").string();
    const std::string cutPath = (work / "cut.vkc").string();
    Check(SaveConfigurationFile(ui, brokenPath, broken.Target()), "save");
    Check(SaveConfigurationFile(ui, cutPath, cut.Target()), "save of the cut values");
    const std::string written = ReadBytes(brokenPath);
    fuzz::CheckWrittenConfiguration(written);
    Check(written == ReadBytes(cutPath), "a line break changed what was written");

    THolder back;
    back.s.ConfigFileName = brokenPath;
    Check(ReadConfiguration(ui, brokenPath, back.Target()).status == TLoadStatus::Loaded, "read back");
    for (int line = 2; line <= ConfigLineCount; ++line)
        Check(ConfigLineValue(back.Target(), line) == FirstLine(ConfigLineValue(cut.Target(), line)),
              "a value read back changed");

    // VARKO.INI: one line, whatever the path.
    const std::string last(next());
    Check(WriteVarkoIni(ui, work, last), "VARKO.INI written");
    const std::string ini = ReadBytes(work / VarkoIniName);
    Check(ini.find("\r\n") == ini.size() - 2 && ini.find('\n') == ini.size() - 1, "VARKO.INI is not one line");

    // The recent list: its count and every entry in its place.
    std::array<std::string, TRecentList::MaxEntries> entries;
    int count = 0;
    while (count < TRecentList::MaxEntries && !input.empty())
        entries[std::size_t(count++)] = std::string(next());
    TRecentList list;
    list.Assign(count, entries);
    Check(SaveRecentList(work, list), "recent list written");
    const TRecentList listBack = LoadRecentList(work);
    Check(listBack.RecentCount() == list.RecentCount(), "recent count read back");
    for (int i = 1; i <= TRecentList::MaxEntries; ++i)
        Check(listBack.RecentConfigs(i) == FirstLine(list.RecentConfigs(i)), "recent entry moved or changed");
    Check(ui.shown == 0, "a message while writing");
    return 0;
}
