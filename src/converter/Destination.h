#pragma once

// Where the device's bytes go: a file (new, appended, or the next of numbered files) or the
// system print service as a raw job. The print service is reached through its command-line
// clients (lp, lpstat), so a test can point them at a print service of its own with
// CUPS_SERVER.

#include "converter/Devices.h"
#include "converter/Paper.h"
#include "converter/Switches.h"

#include <cstdio>
#include <memory>
#include <string>

namespace rastrex {

// Writes to a file. A device with one picture per file puts its second picture into
// "name-2.ext", its third into "name-3.ext" and so on.
class FileOutput : public Output {
public:
    // `append`: the first picture is added to the end of the file.
    FileOutput(std::string path, bool append);
    ~FileOutput() override;
    bool Open();
    bool Write(const char* data, std::size_t size) override;
    bool NextImage() override;
    bool Close();
    std::string Error() const override { return error_; }

private:
    bool OpenFile(const std::string& path, bool append);
    std::string path_;
    bool append_;
    std::FILE* file_ = nullptr;
    int image_ = 1;
    std::string error_;
};

// Writes to the program's standard output ("-"): it takes one picture, so a device with one
// picture per file can put a single page there.
class StandardOutput : public Output {
public:
    explicit StandardOutput(std::string format) : format_(std::move(format)) {}
    bool Write(const char* data, std::size_t size) override;
    bool NextImage() override;
    bool Close();
    std::string Error() const override { return error_; }

private:
    std::string format_, error_;
};

// "OUTPUT.000" style names stand for a series: the first number not yet taken.
std::string NextNumberedName(const std::string& path);

// The name of picture `n` (from 1) of a series written to `path`.
std::string ImageFileName(const std::string& path, int n);

struct PrintQueue {
    std::string name;  // empty: the print service has none to offer
    std::string error; // why not
};

// The default queue, or for a port the queue named like the port (LPT1, lpt1) if there is
// one and the default queue otherwise.
PrintQueue FindQueue(const Destination& destination);

// The paper of a queue: its default medium in the print service (the user's own option for
// it first), else the locale's.
Paper QueuePaper(const std::string& queue);

// Hands `file` to the print service as a raw job; returns an error text or empty.
std::string SubmitRawJob(const std::string& file, const std::string& queue, const std::string& title);

} // namespace rastrex
