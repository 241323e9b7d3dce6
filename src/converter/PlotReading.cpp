/*
 * Runs the loader on a worker thread; until it finishes, only the atomics (stop flag, progress
 * counts) are for both threads.
 */
#include "converter/PlotReading.h"

#include <new>
#include <vector>

namespace rastrex {

PlotReading::PlotReading(PlotLoad load)
    : load_(std::move(load)), thread_([this] {
          try {
              error_ = load_(picture_, [this](std::uint64_t done, std::uint64_t total) {
                  done_ = done;
                  total_ = total;
                  return !stop_;
              });
          } catch (const std::bad_alloc&) { // on this thread it would end the program unsaid
              picture_ = Picture{};
              error_ = "there is not enough memory to read the plot";
          }
          // Release pairs with the acquire in Finished(): a caller that sees true also sees
          // picture_ and error_ complete.
          finished_.store(true, std::memory_order_release);
      })
{
}

PlotReading::~PlotReading()
{
    Stop();
    thread_.join();
}

Picture PlotReading::TakePicture()
{
    // Before the finish the worker may still be writing picture_, so it is left alone.
    return Finished() ? std::move(picture_) : Picture{};
}

} // namespace rastrex
