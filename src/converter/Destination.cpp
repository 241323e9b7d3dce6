#include "converter/Destination.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rastrex {
namespace {

constexpr int ClientTimeoutMs = 60000;

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

struct ClientRun {
    bool started = false;
    int exitCode = -1;
    std::string out, err;
};

ClientRun RunClient(const QString& program, const QStringList& arguments)
{
    ClientRun run;
    if (QStandardPaths::findExecutable(program).isEmpty())
        return run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(ClientTimeoutMs))
        return run;
    run.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(ClientTimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = "no answer from " + program.toStdString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::string Trimmed(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t a = 0;
    while (a < s.size() && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    return s.substr(a);
}

bool QueueExists(const std::string& name)
{
    const ClientRun run = RunClient("lpstat", {"-p", QString::fromStdString(name)});
    return run.started && run.exitCode == 0 && run.out.find(name) != std::string::npos;
}

} // namespace

FileOutput::FileOutput(std::string path, bool append) : path_(std::move(path)), append_(append) {}

FileOutput::~FileOutput()
{
    if (file_)
        std::fclose(file_);
}

bool FileOutput::OpenFile(const std::string& path, bool append)
{
    file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!file_) {
        error_ = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileOutput::Open()
{
    return OpenFile(path_, append_);
}

bool FileOutput::Write(const char* data, std::size_t size)
{
    if (!file_)
        return false;
    if (size && std::fwrite(data, 1, size, file_) != size) {
        error_ = "cannot write " + ImageFileName(path_, image_) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileOutput::NextImage()
{
    if (!Close())
        return false;
    ++image_;
    return OpenFile(ImageFileName(path_, image_), false);
}

bool FileOutput::Close()
{
    if (!file_)
        return error_.empty();
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok && error_.empty())
        error_ = "cannot write " + ImageFileName(path_, image_) + ": " + std::strerror(errno);
    return ok;
}

std::string ImageFileName(const std::string& path, int n)
{
    if (n <= 1)
        return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    std::string suffix = "-";
    suffix += std::to_string(n);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::string NextNumberedName(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    const std::string ext = path.substr(dot + 1);
    if (ext.size() != 3 || !std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return path;
    for (int n = std::stoi(ext); n <= 999; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        const std::string candidate = path.substr(0, dot + 1) + number;
        if (!Exists(candidate))
            return candidate;
    }
    return path; // all thousand taken: the last is written again
}

PrintQueue FindQueue(const Destination& destination)
{
    PrintQueue queue;
    if (QStandardPaths::findExecutable("lpstat").isEmpty() || QStandardPaths::findExecutable("lp").isEmpty()) {
        queue.error = "the system print service cannot be reached (lp and lpstat are missing)";
        return queue;
    }
    if (destination.kind == DestinationKind::Port) {
        std::string lower = destination.port;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const std::string& name : {destination.port, lower})
            if (QueueExists(name)) {
                queue.name = name;
                return queue;
            }
    }
    const ClientRun run = RunClient("lpstat", {"-d"});
    const std::string marker = "destination: ";
    const std::size_t at = run.out.find(marker);
    if (run.started && run.exitCode == 0 && at != std::string::npos)
        queue.name = Trimmed(run.out.substr(at + marker.size()));
    if (queue.name.empty()) {
        const std::string why = run.started ? Trimmed(run.err.empty() ? run.out : run.err) : "lpstat did not start";
        if (destination.kind == DestinationKind::Port)
            queue.error = "cannot open port " + destination.port + ": there is no print queue named " +
                          destination.port + " and no default print queue (" + why + ")";
        else
            queue.error = "there is no default print queue (" + why + ")";
    }
    return queue;
}

std::string SubmitRawJob(const std::string& file, const std::string& queue, int copies, const std::string& title)
{
    QStringList arguments = {"-d", QString::fromStdString(queue), "-o", "raw", "-t", QString::fromStdString(title)};
    if (copies > 1)
        arguments << "-n" << QString::number(copies);
    arguments << "--" << QString::fromStdString(file);
    const ClientRun run = RunClient("lp", arguments);
    if (!run.started)
        return "the print service cannot be reached (lp did not start)";
    if (run.exitCode != 0)
        return "the print service refused the job for " + queue + ": " +
               Trimmed(run.err.empty() ? run.out : run.err);
    return {};
}

} // namespace rastrex
