#include "converter/PlotReading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace rastrex {

ReadResult ReadPlotInPieces(const std::string& path, const ReaderOptions& options, const ReadProgress& progress)
{
    const bool standardInput = path == "-";
    std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        ReadResult r;
        r.error = "cannot open the plot file " + path + ": " + std::strerror(errno);
        return r;
    }
    const std::uint64_t size = standardInput ? 0 : PlotInputSize(path);
    ReaderOptions sized = options;
    sized.sizeHint = std::size_t(size);
    HpglReader reader(sized);
    // A quarter of a megabyte is a few milliseconds of reading: the longest a stop waits.
    std::vector<char> buffer(1 << 18);
    std::uint64_t done = 0;
    bool stopped = !progress(0, size);
    std::size_t n;
    while (!stopped && (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
        reader.Feed(buffer.data(), n);
        done += n;
        stopped = !progress(done, size);
    }
    const bool failed = !stopped && std::ferror(f);
    const int why = errno;
    if (!standardInput)
        std::fclose(f);
    if (stopped) {
        ReadResult r;
        r.error = "the reading of " + path + " was stopped";
        return r;
    }
    ReadResult r = reader.Finish();
    if (failed) // the reason it could not be read, not what the reader made of the part it got
        r.error = "cannot read the plot file " + (standardInput ? std::string("from standard input") : path) + ": " +
                  std::strerror(why);
    return r;
}

std::uint64_t PlotInputSize(const std::string& path)
{
    struct stat st {};
    if (path == "-" || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return std::uint64_t(st.st_size);
}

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
    return Finished() ? std::move(picture_) : Picture{};
}

} // namespace rastrex
