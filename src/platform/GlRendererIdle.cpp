#include "platform/GlFunctions.h"
#include "platform/GlRenderer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Idle textures: what the GL holds of pictures unseen for a few seconds is
// given back, kept deflated (TextureDeflater) or left to be made again, and
// uploaded again when next drawn.
namespace platform {
namespace {

// Unseen for about three seconds: a screen left behind, or a picture only
// painted into a cached scene.
constexpr unsigned IDLE_FRAMES = 180;

// A software GL's textures live in our heap: what one gave back lies between
// blocks still in use, where the allocator keeps it unless asked to return it.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

void GlRenderer::endFrame()
{
    ++frame;
    // Every second or so at 60 frames a second.
    if (frame % 64 == 0)
        forgetIdleTextures();
}

void GlRenderer::startDeflating(const GlTexture &texture)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.width) * texture.height * 4);
    if (batch.texture == texture.id)
        flush();
    gl->BindTexture(GL_TEXTURE_2D, texture.id);
    boundTexture = texture.id;
    gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    deflater.start(texture, std::move(pixels));
}

void GlRenderer::finishDeflating()
{
    TextureDeflater::Deflated deflated = deflater.take();
    const std::shared_ptr<const GlTexture> texture = deflated.texture;
    if (!texture || deflated.pixels.empty() || texture->generation != generation || !texture->id ||
        texture->changes != deflated.changes || frame - texture->lastUsed < IDLE_FRAMES ||
        !texture->pixels.empty())
        return;
    if (batch.texture == texture->id)
        flush();
    texture->deflated = std::move(deflated.pixels);
    gl->DeleteTextures(1, &texture->id);
    boundTexture = 0;
    texture->id = 0;
    texture->generation = 0; // uploaded again when next drawn
    texture->stale = false;
    std::erase_if(heldByGl, [&](const auto &held) { return held.lock() == texture; });
    releaseFreedMemory();
}

void GlRenderer::forgetIdleTextures()
{
    if (!life)
        return;
    // A texture only the GL holds is kept deflated here instead, the pages of
    // pictures another screen shows being mostly empty space. It is read back
    // here and deflated on a worker thread, one at a time, and given up by the
    // GL only if it was neither drawn nor changed meanwhile.
    std::erase_if(heldByGl, [](const auto &held) { return held.expired(); });
    forgetIdleStretched();
    if (deflater.isDone())
        finishDeflating();
    if (!deflater.isBusy())
        for (const auto &held : heldByGl) {
            const std::shared_ptr<const GlTexture> texture = held.lock();
            if (texture && texture->generation == generation && texture->id &&
                frame - texture->lastUsed >= IDLE_FRAMES && texture->pixels.empty()) {
                startDeflating(*texture);
                break;
            }
        }
    std::erase_if(remakeable, [this](const std::weak_ptr<const GlTexture> &held) {
        const std::shared_ptr<const GlTexture> texture = held.lock();
        if (!texture || texture->generation != generation || !texture->id)
            return true;
        if (frame - texture->lastUsed < IDLE_FRAMES || texture.get() == canvas ||
            std::find(canvases.begin(), canvases.end(), texture.get()) != canvases.end())
            return false;
        if (batch.texture == texture->id)
            flush();
        if (texture->framebuffer)
            gl->DeleteFramebuffers(1, &texture->framebuffer);
        gl->DeleteTextures(1, &texture->id);
        if (boundTexture == texture->id)
            boundTexture = 0;
        texture->id = texture->framebuffer = 0;
        texture->generation = 0; // made again when next drawn; a canvas counts as lost
        texture->stale = false;
        return true;
    });
}

} // namespace platform
