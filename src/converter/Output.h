#pragma once

// Where a writer's bytes go, as they are made: a file, a pipe, the print service's spool file
// (Destination.h), or memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace rastrex {

class Output {
public:
    virtual ~Output() = default;
    virtual bool Write(const char* data, std::size_t size) = 0;
    bool Write(std::string_view s) { return Write(s.data(), s.size()); }
    // A device that holds one picture per file begins its next picture.
    virtual bool NextImage() { return true; }
    virtual std::string Error() const { return "cannot write the output"; }
};

// Collects the bytes in memory (tests, small jobs).
class StringOutput : public Output {
public:
    bool Write(const char* data, std::size_t size) override
    {
        bytes.append(data, size);
        return true;
    }
    bool NextImage() override
    {
        ++images;
        return true;
    }
    std::string bytes;
    int images = 1;
};

} // namespace rastrex
