#pragma once

// What rastrexw asks of the operating system beyond the C++ library: where the program lies,
// loading its toolkit module, whether a window can be shown, how many CPUs it may use and the
// allocator's tuning. Platform.cpp holds the Linux form and the Windows form side by side, so
// that the rest of the converter reads the same on both.

#include <chrono>
#include <optional>
#include <string>

namespace rastrex {

// The directory the running program lies in, without a final separator.
std::string ProgramDirectory();

// The file name of a loadable module: "name.so", or "name.dll" on Windows.
std::string ModuleFileName(const std::string& name);

// Loads a module and finds one of its entry points; on failure `error` says why.
void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error);

// Whether a window can be shown: a display, or a platform asked for by name (always on Windows).
bool HasDisplay();

// Whether someone can see and answer a window: a display, and not a platform that draws
// nowhere (offscreen, minimal).
bool HasScreen();

// The CPUs this process may run on: its affinity, within its control group's CPU quota.
int UsableCpuCount();

// The quota of a control group's cpu.max ("150000 100000" is 1.5 CPUs, rounded up), or none
// for "max"; the CPUs the most limited group from `cgroupPath` up to the root allows, reading
// the groups below `root` (/sys/fs/cgroup): both apart for the tests.
std::optional<int> CpusOfQuota(const std::string& cpuMax);
std::optional<int> CgroupCpuLimit(const std::string& procSelfCgroup, const std::string& root);

// The band threads allocate little; arenas of their own would only hold memory.
void TuneAllocator();

// When the program began to run: taken before main, for the timing of the display.
std::chrono::steady_clock::time_point ProgramStart();

} // namespace rastrex
