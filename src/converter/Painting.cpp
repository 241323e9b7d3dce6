/*
 * Tells whether a page needs a Painting and fetches one from the registered source, which a mutex
 * guards along with each call to it.
 */
#include "converter/Painting.h"

#include <mutex>

namespace rastrex {

bool NeedsPainting(const Page& page, bool boxWindow)
{
    if (boxWindow)
        return true;
    for (const Primitive& prim : page.primitives)
        if (!DrawnDirectly(prim))
            return true;
    return false;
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
    // The lock is held while the source runs, so a source must not call SetPaintingSource or
    // FindPainting itself.
    std::lock_guard lock(g_paintingMutex);
    if (!g_paintingSource) {
        error = "this build cannot paint fills, dashed lines or boxes";
        return nullptr;
    }
    const Painting* painting = g_paintingSource(error);
    if (!painting && error.empty())
        error = "fills, dashed lines and boxes cannot be painted";
    return painting;
}

} // namespace rastrex
