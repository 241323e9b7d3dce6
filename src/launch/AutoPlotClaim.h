#pragma once

// A claim of one arriving plot file by one AutoPlot, so that any number of AutoPlots watching
// one folder (in windows or as services, on one machine or on several that share the folder)
// plot each file once. The claim is a file ".NAME.varko-claim" beside the plot file. It is
// written whole under a name of its own and then linked to the claim's name: a link fails
// when the name exists, and, unlike an exclusive create, that holds on every network file
// system (a link whose answer was lost is known by the link count of the file written). The
// claim names its holder (machine and process) and the file as it was claimed; the holder
// rewrites it while it works. AutoPlot's listing never shows it: its name begins with a dot.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace varko {

struct TArrival;

// What a claim file says.
struct TClaimRecord {
    std::string machine;        // host, boot and process name space: where `pid` means something
    std::int64_t pid = 0;
    std::uint64_t started = 0;  // the holder's start time on that machine, 0 where unknown
    std::string token;          // this claim's own name, never used twice
    std::uintmax_t size = 0;    // the plot file as it was claimed
    std::int64_t modified = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t beat = 0;     // rewritten by the holder while it works
    bool plotted = false;       // the converter had plotted the file
    bool readable = false;      // false: empty or cut short (its writer died while writing it)

    std::string Text() const;
    static TClaimRecord Parse(const std::string& text);
    bool NamesFile(const TArrival& file) const;
};

// The claims of other machines an AutoPlot has seen, and since when each has not changed by
// its own clock, which need not agree with theirs. A claim of another machine whose holder
// has not rewritten it for `staleAfter` is taken over; one of this machine is taken over as
// soon as its holder process is gone.
class TClaimWatch {
public:
    using Clock = std::chrono::steady_clock;
    explicit TClaimWatch(std::chrono::milliseconds staleAfter);

    std::chrono::milliseconds StaleAfter() const { return staleAfter_; }
    // Whether the holder of `record`, read from `path`, is gone.
    bool Stale(const std::string& path, const TClaimRecord& record);
    // Forgets the claims not seen again since the last call (files plotted or gone).
    void Prune();

    // Tests move time on.
    void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

private:
    struct TSeen {
        std::string state; // token and beat as last read
        Clock::time_point since;
        bool seenAgain = true;
    };
    std::chrono::milliseconds staleAfter_;
    std::function<Clock::time_point()> now_;
    std::map<std::string, TSeen> seen_;
};

class TClaim {
public:
    // Claims `file` (in `directory`, which ends in a separator). Nothing when another AutoPlot
    // holds it. A claim whose holder is gone is taken over: of several that find it stale,
    // only one gets it.
    static std::optional<TClaim> Take(const std::string& directory, const TArrival& file, TClaimWatch& watch);

    TClaim(TClaim&& other) noexcept;
    TClaim& operator=(TClaim&&) = delete;
    TClaim(const TClaim&) = delete;
    ~TClaim(); // releases the claim

    // The holder is still at work: the claim does not go stale meanwhile. False when the
    // claim is no longer this holder's (it was taken over while this process stood still).
    bool Touch();
    // The converter has plotted the file: whoever takes the claim over from here (the holder
    // died before the file was deleted) deletes the file without plotting it again.
    bool MarkPlotted();
    // Taken over from a holder that had plotted this very file already.
    bool PlottedBefore() const { return plottedBefore_; }
    // Whether the claim is still this holder's.
    bool Held() const;
    // Gives the claim up: the file was deleted, or it stays for a later try.
    void Release();
    // The file was plotted but could not be deleted: the claim stays, marked plotted, so that
    // no AutoPlot plots it again; this one takes it back when the file changes.
    void Keep();
    // Varko is ending while the converter, process `pid`, goes on with the file: the claim
    // stays, held by the converter, until it ends; then the file is anybody's again.
    void HandOver(std::int64_t pid);

    const std::string& Path() const { return path_; }

    // This process as a claim names it.
    static TClaimRecord Self();

private:
    TClaim(std::string path, TClaimRecord record, bool plottedBefore)
        : path_(std::move(path)), record_(std::move(record)), plottedBefore_(plottedBefore)
    {
    }
    bool Rewrite();
    void Forget(); // no longer this holder's

    std::string path_; // empty once released or handed over
    TClaimRecord record_;
    bool plottedBefore_ = false;
};

// The claim file of `name` in `directory`.
std::string ClaimPathOf(const std::string& directory, const std::string& name);

// Clears what dead holders left in `directory`: their claims (but for one of a plotted file
// that is still there), and the pieces of claims being written or taken over when their
// writer died.
void SweepClaims(const std::string& directory, TClaimWatch& watch);

} // namespace varko
