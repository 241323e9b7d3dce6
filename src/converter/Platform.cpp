/*
 * Answers questions about the running process and its machine, with a Windows and a Linux body for
 * most functions, chosen when compiling. The CPU count is the part with several steps: on Linux it
 * starts from the hardware's count, takes the process's affinity instead where that can be read,
 * and is then lowered to the tightest control group quota. The quota parsing takes its text and
 * root directory as arguments and is compiled on both systems. Failures come back as plain values,
 * such as an empty string, no value or ".", and not as exceptions.
 */
#include "converter/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <climits>
#endif

namespace rastrex {
namespace {

// Taken while the program is loaded, before main.
const std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();

std::string ReadText(const std::string& path)
{
    // A file that cannot be opened gives an empty string, which the quota code takes as no limit.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::chrono::steady_clock::time_point ProgramStart()
{
    return Started;
}

std::optional<int> CpusOfQuota(const std::string& cpuMax)
{
    std::istringstream in(cpuMax);
    // Read as text because the first word may be "max" and not a number. Empty or incomplete input
    // fails the extraction and means no quota.
    std::string quota;
    double period = 0;
    if (!(in >> quota >> period) || quota == "max" || period <= 0)
        return std::nullopt;
    const double q = std::atof(quota.c_str());
    if (q <= 0)
        return std::nullopt;
    // A part of a CPU counts as a whole one: 150000 / 100000 is 1.5 and gives 2, and 50000 /
    // 100000 gives 1. The small subtraction keeps a rounding error just above a whole number from
    // adding a CPU.
    return std::max(1, int(std::ceil(q / period - 1e-9)));
}

// Reads each line of the process's group list, climbs from the named group to the root and keeps
// the smallest limit met. For "/a/b" it tries /a/b, /a and then the root itself. No value comes
// back when no group sets a limit.
std::optional<int> CgroupCpuLimit(const std::string& procSelfCgroup, const std::string& root)
{
    std::optional<int> most;
    auto take = [&](std::optional<int> cpus) {
        if (cpus && (!most || *cpus < *most))
            most = cpus;
    };
    std::istringstream lines(procSelfCgroup);
    for (std::string line; std::getline(lines, line);) {
        // "0::/path" is the unified hierarchy; "4:cpu,cpuacct:/path" the older one.
        const std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos)
            continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        std::string path = line.substr(b + 1);
        const bool unified = controllers.empty();
        std::string v1Dir;
        if (!unified) {
            std::istringstream names(controllers);
            bool cpu = false;
            for (std::string name; std::getline(names, name, ',');)
                cpu = cpu || name == "cpu";
            if (!cpu)
                continue;
            // The older hierarchy keeps the controllers in a directory named after the whole list,
            // such as "cpu,cpuacct", not just "cpu".
            v1Dir = root + "/" + controllers;
        }
        // The group and every group above it may set a limit.
        while (true) {
            const std::string dir = (unified ? root : v1Dir) + (path == "/" ? "" : path);
            if (unified) {
                take(CpusOfQuota(ReadText(dir + "/cpu.max")));
            } else {
                const std::string quota = ReadText(dir + "/cpu.cfs_quota_us"), period = ReadText(dir + "/cpu.cfs_period_us");
                // The older files write "no limit" as -1, so only a quota above zero counts. It is
                // joined with the period into the "quota period" form that CpusOfQuota parses.
                if (!quota.empty() && !period.empty() && std::atol(quota.c_str()) > 0)
                    take(CpusOfQuota(std::to_string(std::atol(quota.c_str())) + " " + period));
            }
            if (path.empty() || path == "/")
                break;
            const std::size_t slash = path.rfind('/');
            path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
        }
    }
    return most;
}

#ifdef _WIN32

std::string ProgramDirectory()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string exe(path, n);
    const std::size_t slash = exe.find_last_of("\\/");
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string ModuleFileName(const std::string& name)
{
    return name + ".dll";
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error)
{
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    void* found = reinterpret_cast<void*>(GetProcAddress(module, entry));
    if (!found)
        error = path + " has no entry " + entry;
    return found;
}

bool HasDisplay()
{
    return true;
}

bool HasScreen()
{
    return true;
}

int UsableCpuCount()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
        int n = 0;
        // Each round clears the lowest bit set, so the rounds count the CPUs: 1011 becomes 1010,
        // 1000 and 0, which is 3.
        for (; process; process &= process - 1)
            ++n;
        return n;
    }
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void TuneAllocator() {}

#else

std::string ProgramDirectory()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    // readlink writes no closing zero, so the length it returns sets the end of the string.
    const std::string exe(path, std::size_t(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string ModuleFileName(const std::string& name)
{
    return name + ".so";
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error)
{
    // RTLD_NOW makes a module with unresolved functions fail here, where the error can be
    // reported, and not at a later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = "cannot load " + path + ": " + ::dlerror();
        return nullptr;
    }
    void* found = ::dlsym(handle, entry);
    if (!found)
        error = path + " has no entry " + entry;
    return found;
}

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

bool HasScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform ? platform : "";
    // Tests only the start of the name, so a platform given with options after it is recognised
    // too.
    if (name.rfind("offscreen", 0) == 0 || name.rfind("minimal", 0) == 0)
        return false;
    return HasDisplay();
}

int UsableCpuCount()
{
    // hardware_concurrency may return 0 when it does not know, hence the floor of one. This count
    // stands if the affinity call fails.
    int cpus = int(std::max(1u, std::thread::hardware_concurrency()));
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = std::max(1, CPU_COUNT(&set));
    if (const auto quota = CgroupCpuLimit(ReadText("/proc/self/cgroup"), "/sys/fs/cgroup"))
        cpus = std::min(cpus, *quota);
    return cpus;
}

void TuneAllocator()
{
#if defined(__GLIBC__)
    // Caps glibc at two arenas shared by all threads. Arenas that already exist are not taken
    // away, so this belongs before the threads start.
    mallopt(M_ARENA_MAX, 2);
#endif
}

#endif

} // namespace rastrex
