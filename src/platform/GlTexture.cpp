#include "platform/GlTexture.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<std::uint64_t> nextSerial{1};

} // namespace

// Pictures are made on loading threads too.
GlTexture::GlTexture() : serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

void GlTexture::markDirty(float u0, float v0, float u1, float v1) const
{
    ++marks;
    if (!dirty) {
        dirty = true;
        dirtyU0 = u0;
        dirtyV0 = v0;
        dirtyU1 = u1;
        dirtyV1 = v1;
        return;
    }
    dirtyU0 = std::min(dirtyU0, u0);
    dirtyV0 = std::min(dirtyV0, v0);
    dirtyU1 = std::max(dirtyU1, u1);
    dirtyV1 = std::max(dirtyV1, v1);
}

GlTexture::~GlTexture()
{
    auto life = context.lock();
    if (life && life->generation == generation && id) {
        life->deadTextures.push_back(id);
        if (framebuffer)
            life->deadFramebuffers.push_back(framebuffer);
    }
    if (life && life->generation == stretched.generation && stretched.id)
        life->deadTextures.push_back(stretched.id);
}

} // namespace platform
