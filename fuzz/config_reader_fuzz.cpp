// Feeds arbitrary bytes to GetField and, as a configuration file, to the reader. Beyond not
// crashing or overrunning, a loaded configuration must be stable: once saved and loaded
// again it saves to the same bytes every time.

#include "ConfigFuzz.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace varko;
using fuzz::Check;
using fuzz::THolder;

// Answers IDOK to every question, so a run never waits for a person, and counts the questions so
// that the checks can limit them.
struct TQuietUi : TConfigUi {
    int shown = 0;
    int Ask(const std::string&, const std::string&, unsigned) override
    {
        ++shown;
        return IDOK;
    }
};

// The process number in the name keeps fuzzers that run side by side off each other's files:
// process 4711 with "in" gets /tmp/varko-fuzz-4711-in.vkc when TMPDIR is unset or empty.
std::string TempName(const char* which)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/varko-fuzz-" + std::to_string(::getpid()) +
           "-" + which + ".vkc";
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "temporary file");
    // Empty input still leaves an empty file, since "wb" has already cut the old contents.
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

void CheckGetField(std::string_view line)
{
    const bool hasBar = line.find('|') != std::string_view::npos;
    // Zero, negative and huge field numbers must keep the same rules as ordinary ones.
    for (int n : {INT_MIN, -1, 0, 1, 2, 3, 8, INT_MAX}) {
        const std::string field = GetField(line, n);
        Check(field.size() <= line.size(), "field longer than its line");
        // A lone "|" counts as a line without fields: it has a bar but only one character, so it
        // comes back with its bar.
        if (!hasBar || line.size() <= 1)
            Check(field == line, "line without fields must come back whole");
        else
            Check(field.find('|') == std::string::npos, "field holds a bar");
    }
    // For "ab|c" field 1 is "ab"; for "|c" it is empty.
    if (hasBar && line.size() > 1)
        Check(GetField(line, 1) == line.substr(0, line.find('|')), "first field");
}

// Saves `h` to `path` and returns the bytes written.
std::string Save(THolder& h, const std::string& path)
{
    TQuietUi ui;
    Check(WriteConfiguration(ui, path, h.Target()), "write to a temporary file");
    Check(ui.shown == 0, "message on a good write");
    return ReadBytes(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = TempName("in");
    static const std::string output = TempName("out");
    // A static's initialiser runs once per process, so the removal is registered once, however
    // many inputs follow. Registered after both names are built, it runs before they are
    // destroyed.
    static const bool cleanup = [] {
        std::atexit([] {
            std::remove(input.c_str());
            std::remove(output.c_str());
        });
        return true;
    }();
    (void)cleanup;

    CheckGetField(std::string_view(reinterpret_cast<const char*>(data), size));

    WriteBytes(input, data, size);
    THolder first;
    TQuietUi ui;
    const TLoadResult result = ReadConfiguration(ui, input, first.Target());
    Check(ui.shown <= 1, "more than one message for one load");
    if (result.status != TLoadStatus::Loaded)
        return 0;
    Check(ui.shown == 0, "message on a load that succeeded");

    // These bytes are not compared, as the first save may still change what arbitrary input held.
    // Stability is asked from the second save on.
    Save(first, output);
    THolder second;
    Check(ReadConfiguration(ui, output, second.Target()).status == TLoadStatus::Loaded, "reload");
    const std::string twice = Save(second, output);
    // Reads what the second save wrote over the first, so equal bytes here mean that another round
    // changes nothing.
    THolder third;
    Check(ReadConfiguration(ui, output, third.Target()).status == TLoadStatus::Loaded, "reload");
    Check(Save(third, output) == twice, "saved configuration is not stable");

    fuzz::CheckWrittenConfiguration(twice);
    return 0;
}
