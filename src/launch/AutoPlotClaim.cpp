#include "config/FilePath.h"
#include "launch/AutoPlotClaim.h"

#include "launch/AutoPlot.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varko {

namespace {

namespace fs = std::filesystem;

constexpr const char* ClaimSuffix = ".varko-claim";
constexpr const char* PieceSuffix = ".new";
constexpr const char* FirstLine = "varko-claim 1";
// How deep take-overs of take-overs go: each level needs a taker that died while taking over.
constexpr int MaxTakeOverDepth = 4;

std::string NewToken()
{
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    static const char hex[] = "0123456789abcdef";
    std::uint64_t value = generator();
    std::string token(16, '0');
    for (char& digit : token) {
        digit = hex[value & 0xF];
        value >>= 4;
    }
    return token;
}

std::optional<std::string> ReadText(const std::string& path)
{
    std::ifstream in(PathFromText(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(PathFromText(path), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

void Remove(const std::string& path)
{
    std::error_code ignored;
    fs::remove(PathFromText(path), ignored);
}

std::string PieceOf(const std::string& path, const TClaimRecord& record)
{
    return path + "." + record.token + PieceSuffix;
}

// Puts `record` at `path` when nothing is there. Written whole first, so that nobody ever reads
// half a claim at `path`.
bool LinkNew(const std::string& path, const TClaimRecord& record)
{
    const std::string piece = PieceOf(path, record);
    if (!WriteText(piece, record.Text())) {
        Remove(piece);
        return false;
    }
    std::error_code error;
    fs::create_hard_link(PathFromText(piece), PathFromText(path), error);
    // A link the server made but whose answer was lost fails on the retry: the written file
    // then has two names.
    bool linked = !error;
    if (!linked) {
        std::error_code countError;
        linked = fs::hard_link_count(PathFromText(piece), countError) == 2 && !countError;
    }
    Remove(piece);
    return linked;
}

// Puts `record` at `path` in place of what is there, in one step.
bool Replace(const std::string& path, const TClaimRecord& record)
{
    const std::string piece = PieceOf(path, record);
    if (!WriteText(piece, record.Text())) {
        Remove(piece);
        return false;
    }
    std::error_code error;
    fs::rename(PathFromText(piece), PathFromText(path), error);
    if (error)
        Remove(piece);
    return !error;
}

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// What names the claim that `text` is, for its take-over: its token, or for a claim cut short
// by its writer's death, its bytes.
std::string KeyOf(const std::string& text)
{
    const TClaimRecord record = TClaimRecord::Parse(text);
    if (record.readable)
        return record.token;
    std::ostringstream key;
    key << 'u' << std::hex << Fnv1a(text);
    return key.str();
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

#ifdef _WIN32

std::string MachineName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name, size) : std::string("?");
}

std::int64_t OwnProcessId() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

std::uint64_t StartTimeOf(std::int64_t) { return 0; }

bool ProcessThere(std::int64_t pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

#else

std::string FirstLineOf(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A process id means one process only on one host, since one boot, in one process name space.
std::string MachineName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '?';
    std::string machine = host;
    machine += '/' + FirstLineOf("/proc/sys/kernel/random/boot_id");
    struct stat space {};
    if (::stat("/proc/self/ns/pid", &space) == 0)
        machine += '/' + std::to_string(static_cast<std::uint64_t>(space.st_ino));
    for (char& c : machine)
        if (c == ' ' || c == '\n' || c == '\r')
            c = '_';
    return machine;
}

std::int64_t OwnProcessId() { return static_cast<std::int64_t>(::getpid()); }

// The process's start time in clock ticks since boot: a process id used again by a later
// process does not keep a dead holder's claim alive. 0 where it cannot be read.
std::uint64_t StartTimeOf(std::int64_t pid)
{
    const std::string stat = FirstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // Fields 3 to 21, then the start time, field 22.
    for (int i = 3; i <= 21 && fields >> field; ++i) {
    }
    std::uint64_t started = 0;
    fields >> started;
    return started;
}

bool ProcessThere(std::int64_t pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

#endif

// The tokens of the claims this process holds now.
class THeldHere {
public:
    void Insert(const std::string& token)
    {
        const std::lock_guard lock(mutex_);
        tokens_.insert(token);
    }
    void Erase(const std::string& token)
    {
        const std::lock_guard lock(mutex_);
        tokens_.erase(token);
    }
    bool Contains(const std::string& token)
    {
        const std::lock_guard lock(mutex_);
        return tokens_.count(token) != 0;
    }

private:
    std::mutex mutex_;
    std::set<std::string> tokens_;
};

THeldHere& HeldHere()
{
    static THeldHere held;
    return held;
}

bool HolderThere(const TClaimRecord& record)
{
    const TClaimRecord& self = TClaim::Self();
    if (record.pid == self.pid && record.started == self.started)
        return HeldHere().Contains(record.token); // one this process kept, and may take back

    if (!ProcessThere(record.pid))
        return false;
    const std::uint64_t started = StartTimeOf(record.pid);
    return record.started == 0 || started == 0 || started == record.started;
}

TClaimRecord NewRecord(const TArrival* file)
{
    TClaimRecord record = TClaim::Self();
    record.token = NewToken();
    if (file) {
        record.size = file->size;
        record.modified = file->modified;
        record.device = file->device;
        record.inode = file->inode;
    }
    return record;
}

// Claims `path` for `mine`. A stale claim at `path` is taken over by whoever holds the
// claim of its take-over, `path` + "." + its key: of all that found that very claim stale,
// one only.
std::optional<std::pair<TClaimRecord, bool>> TakeAt(const std::string& path, TClaimRecord mine,
                                                    const TArrival* file, TClaimWatch& watch, int depth);

// The same, with `mine` counted as this process's from before it can be seen at `path`: other
// threads of this process judge it by that.
std::optional<std::pair<TClaimRecord, bool>> Claim(const std::string& path, const TClaimRecord& mine,
                                                   const TArrival* file, TClaimWatch& watch, int depth)
{
    HeldHere().Insert(mine.token);
    auto taken = TakeAt(path, mine, file, watch, depth);
    if (!taken)
        HeldHere().Erase(mine.token);
    return taken;
}

std::optional<std::pair<TClaimRecord, bool>> TakeAt(const std::string& path, TClaimRecord mine,
                                                    const TArrival* file, TClaimWatch& watch, int depth)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (LinkNew(path, mine))
            return std::pair{mine, false};
        const std::optional<std::string> text = ReadText(path);
        if (!text)
            continue; // released meanwhile
        const TClaimRecord held = TClaimRecord::Parse(*text);
        if (!watch.Stale(path, held) || depth >= MaxTakeOverDepth)
            return std::nullopt;
        const std::string key = KeyOf(*text);
        const std::string takeOverPath = path + "." + key;
        TClaimRecord taker = mine;
        taker.token = NewToken();
        if (!Claim(takeOverPath, taker, nullptr, watch, depth + 1))
            return std::nullopt;
        // Nobody else takes this claim over now; it may still have been released meanwhile.
        std::optional<std::pair<TClaimRecord, bool>> taken;
        const std::optional<std::string> now = ReadText(path);
        const bool unchanged = now && KeyOf(*now) == key;
        if (unchanged) {
            const bool plottedBefore = held.readable && held.plotted && file && held.NamesFile(*file);
            mine.plotted = plottedBefore;
            if (Replace(path, mine))
                taken = std::pair{mine, plottedBefore};
        }
        Remove(takeOverPath);
        HeldHere().Erase(taker.token);
        if (taken || unchanged)
            return taken;
    }
    return std::nullopt;
}

} // namespace

// ---- the record

std::string TClaimRecord::Text() const
{
    std::ostringstream text;
    text << FirstLine << '\n'
         << "holder " << machine << ' ' << pid << ' ' << started << '\n'
         << "token " << token << '\n'
         << "file " << size << ' ' << modified << ' ' << device << ' ' << inode << '\n'
         << "beat " << beat << '\n'
         << "state " << (plotted ? "plotted" : "claimed") << '\n'
         << "end\n";
    return text.str();
}

TClaimRecord TClaimRecord::Parse(const std::string& text)
{
    TClaimRecord record;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != FirstLine)
        return record;
    bool complete = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "holder")
            fields >> record.machine >> record.pid >> record.started;
        else if (key == "token")
            fields >> record.token;
        else if (key == "file")
            fields >> record.size >> record.modified >> record.device >> record.inode;
        else if (key == "beat")
            fields >> record.beat;
        else if (key == "state") {
            std::string state;
            fields >> state;
            record.plotted = state == "plotted";
        } else if (key == "end")
            complete = true;
        if (fields.fail() && key != "end")
            return TClaimRecord{};
    }
    record.readable = complete && !record.token.empty() && !record.machine.empty();
    return record;
}

bool TClaimRecord::NamesFile(const TArrival& file) const
{
    return size == file.size && modified == file.modified && device == file.device && inode == file.inode;
}

// ---- watching other machines' claims

TClaimWatch::TClaimWatch(std::chrono::milliseconds staleAfter)
    : staleAfter_(staleAfter), now_([] { return Clock::now(); })
{
}

bool TClaimWatch::Stale(const std::string& path, const TClaimRecord& record)
{
    if (record.readable && record.machine == TClaim::Self().machine)
        return !HolderThere(record);
    const std::string state = record.readable ? record.token + " " + std::to_string(record.beat) : std::string();
    const Clock::time_point now = now_();
    auto [seen, first] = seen_.try_emplace(path, TSeen{state, now});
    seen->second.seenAgain = true;
    if (!first && seen->second.state != state)
        seen->second = TSeen{state, now};
    return now - seen->second.since >= staleAfter_;
}

void TClaimWatch::Prune()
{
    std::erase_if(seen_, [](const auto& entry) { return !entry.second.seenAgain; });
    for (auto& [path, seen] : seen_)
        seen.seenAgain = false;
}

// ---- the claim

TClaimRecord TClaim::Self()
{
    static const TClaimRecord self = [] {
        TClaimRecord record;
        record.machine = MachineName();
        record.pid = OwnProcessId();
        record.started = StartTimeOf(record.pid);
        record.readable = true;
        return record;
    }();
    return self;
}

std::string ClaimPathOf(const std::string& directory, const std::string& name)
{
    return directory + "." + name + ClaimSuffix;
}

std::optional<TClaim> TClaim::Take(const std::string& directory, const TArrival& file, TClaimWatch& watch)
{
    const std::string path = ClaimPathOf(directory, file.name);
    auto taken = Claim(path, NewRecord(&file), &file, watch, 0);
    if (!taken)
        return std::nullopt;
    return TClaim(path, std::move(taken->first), taken->second);
}

TClaim::TClaim(TClaim&& other) noexcept
    : path_(std::move(other.path_)), record_(std::move(other.record_)), plottedBefore_(other.plottedBefore_)
{
    other.path_.clear();
}

TClaim::~TClaim()
{
    Release();
}

bool TClaim::Held() const
{
    if (path_.empty())
        return false;
    const std::optional<std::string> text = ReadText(path_);
    return text && TClaimRecord::Parse(*text).token == record_.token;
}

bool TClaim::Rewrite()
{
    ++record_.beat;
    return Held() && Replace(path_, record_);
}

bool TClaim::Touch()
{
    return Rewrite();
}

bool TClaim::MarkPlotted()
{
    record_.plotted = true;
    return Rewrite();
}

void TClaim::Release()
{
    if (Held())
        Remove(path_);
    Forget();
}

void TClaim::Keep()
{
    Forget();
}

void TClaim::HandOver(std::int64_t pid)
{
    record_.pid = pid;
    record_.started = StartTimeOf(pid);
    Rewrite();
    Forget();
}

void TClaim::Forget()
{
    if (!path_.empty())
        HeldHere().Erase(record_.token);
    path_.clear();
}

// ---- what dead holders left

void SweepClaims(const std::string& directory, TClaimWatch& watch)
{
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(directory.empty() ? fs::path(".") : PathFromText(directory), error), end;
         !error && it != end; it.increment(error)) {
        std::string name = TextFromPath(it->path().filename());
        if (name.size() > 1 && name[0] == '.' && name.find(ClaimSuffix) != std::string::npos)
            names.push_back(std::move(name));
    }
    for (const std::string& name : names) {
        const std::string path = directory + name;
        const std::optional<std::string> text = ReadText(path);
        if (!text)
            continue;
        const TClaimRecord record = TClaimRecord::Parse(*text);
        if (EndsWith(name, ClaimSuffix)) {
            // A dead holder's claim: taken over like any stale claim, then released. One that
            // says its file was plotted stays while the file is there: it keeps the file from
            // being plotted again.
            const std::string plotName = name.substr(1, name.size() - 1 - std::string(ClaimSuffix).size());
            std::error_code there;
            const bool fileThere = fs::exists(PathFromText(directory + plotName), there) || there;
            if ((fileThere && (record.plotted || !record.readable)) || !watch.Stale(path, record))
                continue;
            const TClaimRecord sweeper = NewRecord(nullptr);
            if (Claim(path, sweeper, nullptr, watch, 0))
                Remove(path);
            HeldHere().Erase(sweeper.token);
        } else if (EndsWith(name, PieceSuffix)) {
            // Written by one process for itself only: it is gone when its writer is.
            if (watch.Stale(path, record))
                Remove(path);
        } else {
            // The take-over of a claim that changed since, by a taker that died: nobody takes
            // that claim over any more.
            const std::string guarded = path.substr(0, path.rfind('.'));
            const std::string key = path.substr(path.rfind('.') + 1);
            const std::optional<std::string> guardedText = ReadText(guarded);
            if ((!guardedText || KeyOf(*guardedText) != key) && watch.Stale(path, record))
                Remove(path);
        }
    }
    watch.Prune();
}

} // namespace varko
