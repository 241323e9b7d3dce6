#pragma once

// What the front end tells the user: errors and warnings on standard error, each line
// beginning "rastrexw: ", warnings left out with -q, and the last error kept for the message
// box that Varko's form shows.

#include "converter/HpglReader.h"

#include <iosfwd>
#include <string>

namespace rastrex {

constexpr int Failure = 1;
constexpr int UsageError = 2;

class Report {
public:
    explicit Report(std::ostream& err) : err_(err) {}

    // Writes the error and returns `status`.
    int Fail(const std::string& text, int status = Failure);
    void Warn(const std::string& text);
    // The reader's count of what it skipped, a warning.
    void Summary(const ReadStats& stats);

    void SetQuiet(bool quiet) { quiet_ = quiet; }
    // The last error, empty when there was none.
    const std::string& LastError() const { return lastError_; }

private:
    std::ostream& err_;
    bool quiet_ = false;
    std::string lastError_;
};

} // namespace rastrex
