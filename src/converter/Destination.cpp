#include "converter/Destination.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rastrex {
namespace {

constexpr int ClientTimeoutMs = 60000;

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Whether `program` is an executable file in one of the directories of PATH.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos)
            to = dirs.size();
        const std::string dir = to > from ? dirs.substr(from, to - from) : ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

struct ClientRun {
    bool started = false;
    int exitCode = -1;
    std::string out, err;
};

// Runs a print-service client with no input, collecting what it prints, for at most a minute.
ClientRun RunClient(const std::string& program, const std::vector<std::string>& arguments)
{
    ClientRun run;
    if (!OnPath(program))
        return run;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return run;
    }
    run.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ClientTimeoutMs);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds, 2, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, std::size_t(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0)
            ::close(f.fd);
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        run.err = "no answer from " + program;
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    const ClientRun run = RunClient("lpstat", {"-p", name});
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
    if (!OnPath("lpstat") || !OnPath("lp")) {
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

std::string SubmitRawJob(const std::string& file, const std::string& queue, const std::string& title)
{
    const ClientRun run = RunClient("lp", {"-d", queue, "-o", "raw", "-t", title, "--", file});
    if (!run.started)
        return "the print service cannot be reached (lp did not start)";
    if (run.exitCode != 0)
        return "the print service refused the job for " + queue + ": " +
               Trimmed(run.err.empty() ? run.out : run.err);
    return {};
}

} // namespace rastrex
