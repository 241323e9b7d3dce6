// Feeds arbitrary bytes to the switch parser (the first line, when it begins with '/') and
// to the plot-file reader (the rest). Beyond not crashing, overrunning or hanging: a file
// read in two pieces gives the same picture as in one, every primitive lies inside the
// point array, every point is finite, and a page is empty only where a clip window hid it.

#include "converter/HpglReader.h"
#include "converter/Switches.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace rastrex;

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Whether the bytes hold the soft-clip command or the plot size, whose window or hard-clip
// limits may hide a page's whole drawing.
bool MayClip(std::string_view bytes)
{
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const char a = char(bytes[i] | 0x20), b = char(bytes[i + 1] | 0x20);
        if ((a == 'i' && b == 'w') || (a == 'p' && b == 's'))
            return true;
    }
    return false;
}

void CheckPicture(const ReadResult& r, std::string_view bytes)
{
    Check(r.error.empty() == !r.picture.pages.empty(), "a picture exactly when there is no error");
    for (const Page& page : r.picture.pages) {
        Check(!page.primitives.empty() || MayClip(bytes), "an empty page without a soft-clip window");
        std::vector<PointF> scratch;
        std::size_t points = 0;
        std::uint32_t start = 0;
        for (const Primitive& p : page.primitives) {
            // A primitive's points run up to the next one's: the starts must not go back.
            Check(start <= p.first >> 2, "primitives out of order");
            Check(p.index < page.primitives.size() && page.primitives[p.index].first == p.first &&
                      page.primitives[p.index].pen == p.pen && page.primitives[p.index].mode == p.mode,
                  "a primitive that its page gives out two ways");
            start = p.first >> 2;
            Check(page.points.Holds(p.first, page.CountOf(p)), "primitive beyond its points");
            points += page.CountOf(p);
            for (const PointF& q : page.PointsOf(p, scratch))
                Check(std::isfinite(q.x) && std::isfinite(q.y), "a point that is not finite");
        }
        Check(points == page.points.Count(), "points that no primitive holds");
    }
}

bool Same(const ReadResult& a, const ReadResult& b)
{
    if (a.error != b.error || a.stats.unknown != b.stats.unknown || a.stats.malformed != b.stats.malformed ||
        a.picture.pages.size() != b.picture.pages.size())
        return false;
    for (std::size_t i = 0; i < a.picture.pages.size(); ++i) {
        const Page &p = a.picture.pages[i], &q = b.picture.pages[i];
        if (p.points.Count() != q.points.Count() || p.primitives.size() != q.primitives.size())
            return false;
        std::vector<PointF> one, other;
        for (std::size_t j = 0; j < p.primitives.size(); ++j) {
            const std::span<const PointF> a = p.PointsOf(p.primitives[j], one), b = q.PointsOf(q.primitives[j], other);
            if (a.size() != b.size())
                return false;
            for (std::size_t k = 0; k < a.size(); ++k)
                if (a[k].x != b[k].x || a[k].y != b[k].y)
                    return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == '/') {
        const std::size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        // Directories "exist" by a rule of the name, so that candidates are tried without a disk.
        const SwitchParse p = ParseSwitches(part, [](const std::string& d) { return d.size() % 3 != 0; });
        Check(p.ok != !p.error.empty(), "a parse says ok or why not");
        if (p.ok)
            Check(!p.switches.device.text.empty(), "a parse without its device");
        ControlCodeBytes(part);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    ReaderOptions options;
    options.maxPoints = 2'000'000;
    options.maxLabel = 4096;
    options.page = size > 0 ? data[0] % 4 : 0;
    const ReadResult whole = ReadPlotBytes(bytes, options);
    CheckPicture(whole, bytes);
    // The same bytes in two pieces, cut where the data says.
    const std::size_t cut = size > 1 ? (data[size - 1] * 7919u) % (bytes.size() + 1) : 0;
    HpglReader reader(options);
    reader.Feed(bytes.data(), cut);
    reader.Feed(bytes.data() + cut, bytes.size() - cut);
    const ReadResult pieces = reader.Finish();
    Check(Same(whole, pieces), "pieces read differently from the whole");
    return 0;
}
