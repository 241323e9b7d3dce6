/*
 * Tells whether a page needs a Painting and fetches one from a single registered source, shared by
 * all threads behind one mutex.
 */
#include "converter/Painting.h"

#include <mutex>

namespace rastrex {

bool NeedsPainting(const Page& page, bool boxWindow)
{
    return boxWindow || page.primitives.AnyRun([](const Primitive& prim) { return !DrawnDirectly(prim); });
}

namespace {

std::mutex g_paintingMutex;
PaintingSource g_paintingSource;

} // namespace

void SetPaintingSource(PaintingSource source)
{
    std::lock_guard lock(g_paintingMutex);
    g_paintingSource = std::move(source);
}

const Painting* FindPainting(std::string& error)
{
    std::lock_guard lock(g_paintingMutex);
    if (!g_paintingSource) {
        error = "this build cannot paint fills, dashed lines or boxes";
        return nullptr;
    }
    // Asked anew on each call and under the lock, so calls never overlap; a source must not call
    // SetPaintingSource or FindPainting itself, as the mutex is not recursive.
    const Painting* painting = g_paintingSource(error);
    if (!painting && error.empty())
        error = "fills, dashed lines and boxes cannot be painted";
    // The general text above only fills an empty `error`, so the source's own reason is kept.
    return painting;
}

} // namespace rastrex
