#pragma once

// The display's reading of the plot: on a thread of its own, so that the window is up at
// once and shows how far the reading has come, and so that closing the window ends the
// program without waiting for the rest of a large file.

#include "converter/HpglReader.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace rastrex {

// Reads the plot into `picture`, telling `progress` as it goes; returns an error text, empty
// when the plot was read.
using PlotLoad = std::function<std::string(Picture& picture, const ReadProgress& progress)>;

class PlotReading {
public:
    // Starts `load` on a thread of its own.
    explicit PlotReading(PlotLoad load);
    // Asks the reading to stop and waits for its thread, which ends after the piece of the
    // file it is reading.
    ~PlotReading();
    PlotReading(const PlotReading&) = delete;
    PlotReading& operator=(const PlotReading&) = delete;

    void Stop() { stop_ = true; }
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    std::uint64_t Done() const { return done_; }
    std::uint64_t Total() const { return total_; }
    // Once finished: the picture (taken over by the caller) and the error, empty when read.
    Picture TakePicture();
    const std::string& Error() const { return error_; }

private:
    PlotLoad load_;
    Picture picture_;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    std::thread thread_; // last: it starts once the rest is in place
};

} // namespace rastrex
