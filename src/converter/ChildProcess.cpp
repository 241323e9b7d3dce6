/*
 * Runs another program with pipes on its outputs and moves data to and from it in a single thread.
 * Start creates the descriptors and the process. Write and Finish both work by calling Pump, which
 * does one round of poll and reads what has arrived, so output is handed on only while one of them
 * runs. A descriptor of -1 means closed and a positive pid_ means a process not yet waited for;
 * the loops and the destructor decide by these two.
 */
#include "converter/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rastrex {
namespace {

constexpr std::size_t KeptErrors = 64 * 1024;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

// An empty entry in PATH means the current directory. The loop runs while from <= size so that a
// trailing colon counts: "/bin:" gives "/bin", then ".".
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

// Kill comes before waitpid, which could otherwise block for as long as the program runs. After
// Finish pid_ is -1, so no signal goes to a number the system may have reused.
ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        Kill();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    CloseFd(in_);
    CloseFd(out_);
    CloseFd(err_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments, bool input,
                         Sink output)
{
    program_ = program;
    sink_ = std::move(output);
    if (!OnPath(program)) {
        error_ = program + " is not installed (not found on PATH)";
        return false;
    }
    // The input is a socket, so that a program that ends early makes a write fail instead of
    // raising SIGPIPE in the converter.
    int inPair[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of the program, apart from the copies dup2 makes
    // as 0, 1 and 2. If it inherited the converter's end of the input socket, it would never see
    // its input end.
    bool made = ::pipe2(outPipe, O_CLOEXEC) == 0 && ::pipe2(errPipe, O_CLOEXEC) == 0;
    if (made && input)
        made = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inPair) == 0;
    if (!made) {
        // The message is built before the descriptors are closed, as close can change errno.
        error_ = std::string("cannot start ") + program + ": " + std::strerror(errno);
        for (int fd : {inPair[0], inPair[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            if (fd >= 0)
                ::close(fd);
        return false;
    }
    // args owns the text that argv points into, so it is complete before the pointers are taken
    // and must outlive the spawn.
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input)
        posix_spawn_file_actions_adddup2(&actions, inPair[1], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = -1;
    // posix_spawnp returns its error number, so the message below uses that and not errno.
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The converter must give up the program's ends: while it held a write end itself, reading
    // would never reach end of file and Finish would not leave its loop.
    for (int fd : {inPair[1], outPipe[1], errPipe[1]})
        if (fd >= 0)
            ::close(fd);
    in_ = inPair[0];
    out_ = outPipe[0];
    err_ = errPipe[0];
    if (spawned != 0) {
        error_ = "cannot start " + program + ": " + std::strerror(spawned);
        CloseFd(in_);
        CloseFd(out_);
        CloseFd(err_);
        return false;
    }
    pid_ = pid;
    for (int fd : {in_, out_, err_})
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

void ChildProcess::Kill()
{
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
}

// With no deadline at least one descriptor must be open, or poll would wait forever; both callers
// check that first. An interrupted poll counts as a round, and the caller comes round again.
bool ChildProcess::Pump(bool wantWrite, std::optional<std::chrono::steady_clock::time_point> deadline)
{
    pollfd fds[3] = {{wantWrite ? in_ : -1, POLLOUT, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}};
    int wait = -1;
    if (deadline) {
        // The cast drops fractions, so less than a whole millisecond left counts as the deadline
        // passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        wait = int(left.count());
    }
    const int ready = ::poll(fds, 3, wait);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return !deadline;
    char buffer[65536];
    for (int i = 1; i < 3; ++i) {
        int& fd = i == 1 ? out_ : err_;
        if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (i == 2) {
                errors_.append(buffer, std::size_t(n));
                if (errors_.size() > KeptErrors)
                    errors_.erase(0, errors_.size() - KeptErrors);
            } else if (!sinkFailed_ && sink_ && !sink_(buffer, std::size_t(n))) {
                sinkFailed_ = true; // what it writes has nowhere to go: it is stopped
                Kill();
            }
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            CloseFd(fd);
        }
    }
    return true;
}

bool ChildProcess::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        if (in_ < 0 || sinkFailed_ || pid_ <= 0)
            return false;
        if (!Pump(true, std::nullopt))
            return false;
        // Pump also returns when only output was ready, so the socket may still be full: EAGAIN
        // leads to another round. A partial send moves data on by what was taken.
        const ssize_t n = ::send(in_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            CloseFd(in_); // it stopped reading, most often because it ended
            return false;
        }
    }
    return !sinkFailed_;
}

std::optional<int> ChildProcess::Finish(std::optional<std::chrono::milliseconds> limit)
{
    if (pid_ <= 0)
        return std::nullopt;
    // A program that reads to the end of its input ends only after this close.
    CloseFd(in_);
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // The deadline is fixed once, so a program that keeps writing does not extend it.
    if (limit)
        deadline = std::chrono::steady_clock::now() + *limit;
    bool timedOut = false;
    while (out_ >= 0 || err_ >= 0) {
        if (!Pump(false, deadline)) {
            timedOut = true;
            Kill();
            break;
        }
    }
    CloseFd(out_);
    CloseFd(err_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (timedOut) {
        error_ = "no answer from " + program_;
        return std::nullopt;
    }
    if (sinkFailed_ || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace rastrex
