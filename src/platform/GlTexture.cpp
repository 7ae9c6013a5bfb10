/*
 * Gives each texture a process-wide serial and keeps up to eight changed rectangles, merging a
 * ninth into whichever grows least. The destructor queues its GL names on its context's dead lists
 * only while that context lives and the names' generation matches it.
 */
#include "platform/GlTexture.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

// Starts at 1. Relaxed order is enough because only uniqueness matters.
std::atomic<std::uint64_t> nextSerial{1};

} // namespace

// Pictures are made on loading threads too.
GlTexture::GlTexture() : serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

void GlTexture::markDirty(float u0, float v0, float u1, float v1) const
{
    ++marks;
    dirty = true;
    const Part part{u0, v0, u1, v1};
    if (dirtyCount < DIRTY_PARTS) {
        dirtyParts[dirtyCount++] = part;
        return;
    }
    // Full: joined to the part that grows the least by it.
    const auto joined = [](const Part &a, const Part &b) {
        return Part{std::min(a.u0, b.u0), std::min(a.v0, b.v0), std::max(a.u1, b.u1), std::max(a.v1, b.v1)};
    };
    const auto area = [](const Part &p) { return (p.u1 - p.u0) * (p.v1 - p.v0); };
    int best = 0;
    float bestGrowth = 0;
    for (int i = 0; i < DIRTY_PARTS; ++i) {
        // Growth is joined area minus old area. For example, part (0,0,0.5,0.5) joined with
        // (0.5,0,1,0.5) grows by 0.25 when measured against the part's own area 0.25.
        const float growth = area(joined(dirtyParts[i], part)) - area(dirtyParts[i]);
        // Index 0 seeds bestGrowth; on ties the lowest index stays.
        if (i == 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    dirtyParts[best] = joined(dirtyParts[best], part);
}

GlTexture::~GlTexture()
{
    auto life = context.lock();
    // A matching generation means the name belongs to the live context, not a replaced one.
    if (life && life->generation == generation && id) {
        life->deadTextures.push_back(id);
        if (framebuffer)
            life->deadFramebuffers.push_back(framebuffer);
    }
    // The stretched copy carries its own generation, so it is checked apart from the main name.
    if (life && life->generation == stretched.generation && stretched.id)
        life->deadTextures.push_back(stretched.id);
}

} // namespace platform
