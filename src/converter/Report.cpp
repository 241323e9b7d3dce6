/*
 * Writes errors whatever the quiet flag says and hands the status back, so a caller can report and
 * return in one statement; the kept text lacks the prefix and lasts until the next error.
 */
#include "converter/Report.h"

#include <ostream>

namespace rastrex {

int Report::Fail(const std::string& text, int status)
{
    err_ << "rastrexw: " << text << "\n";
    lastError_ = text;
    return status;
}

void Report::Warn(const std::string& text)
{
    if (!quiet_)
        err_ << "rastrexw: " << text << "\n";
}

void Report::Summary(const ReadStats& stats)
{
    const std::string summary = stats.Summary();
    if (!summary.empty() && !quiet_)
        err_ << summary << "\n"; // it names the program itself
}

} // namespace rastrex
