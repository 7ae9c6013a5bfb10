#include "platform/GlFunctions.h"
#include "platform/GlRenderer.h"

#include <cmath>

// Batching: quads and triangles join the open batch until the texture, the
// blend or the filtering changes, and flush sends the batch to the GL.
namespace platform {

void GlRenderer::triangles(const Texture *texture, int blend, const Vertex *list, int count)
{
    // Each triangle rides in a quad whose second triangle has no area, so
    // everything shares one index buffer and one batch.
    for (int i = 0; i + 2 < count; i += 3) {
        const Vertex corners[4] = {list[i], list[i + 1], list[i + 2], list[i + 2]};
        quad(texture, blend, corners);
    }
}

bool GlRenderer::isUnturned(const Vertex (&c)[4])
{
    // Corners in the order top-left, top-right, bottom-right, bottom-left with
    // the texture the same way round.
    return c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x &&
           c[0].u == c[3].u && c[1].u == c[2].u && c[0].v == c[1].v && c[2].v == c[3].v;
}

bool GlRenderer::isTexelForPixel(const GlTexture &texture, const Vertex (&c)[4]) const
{
    if (!isUnturned(c))
        return false;
    const float targetW = float(canvas ? canvas->width : drawableW);
    const float targetH = float(canvas ? canvas->height : drawableH);
    const float kx = targetW / virtualW, ky = targetH / virtualH;
    const float texW = float(texture.width), texH = float(texture.height);
    const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    const float x0 = c[0].x * kx, x1 = c[1].x * kx, y0 = c[0].y * ky, y1 = c[3].y * ky;
    const float u0 = c[0].u * texW, u1 = c[1].u * texW, v0 = c[0].v * texH, v1 = c[3].v * texH;
    return x1 > x0 && y1 > y0 && std::abs((x1 - x0) - (u1 - u0)) < 1e-3f &&
           std::abs((y1 - y0) - (v1 - v0)) < 1e-3f && whole(x0) && whole(y0) && whole(u0) && whole(v0);
}

void GlRenderer::changeBatch(unsigned name, int blend, const GlTexture *texture, bool nearest,
                             const GlTexture *source)
{
    flush();
    batch.texture = name;
    batch.blend = blend;
    batch.nearest = nearest;
    batch.source = source ? source->weak_from_this() : std::weak_ptr<const GlTexture>();
    batch.serial = source ? source->serial : 0;
    // Decided now, while the texture is sure to live; switched to when the
    // batch is drawn (a batch held back for the screen is drawn later).
    batch.filtered = texture && (texture->flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED));
    batch.filteredTexture = batch.filtered ? texture->weak_from_this() : std::weak_ptr<const GlTexture>();
    if (batch.filtered) {
        batch.sampleMin = nearest ? GL_NEAREST : hasMipmaps(*texture) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        batch.sampleMag = nearest ? GL_NEAREST : GL_LINEAR;
    }
}

void GlRenderer::flush()
{
    if (batch.isEmpty())
        return;
    if (!life) {
        batch.discard();
        return;
    }
    if (tracksScreen()) {
        trackBatch(screen, damage, false);
        if (screen.holding)
            return; // drawn in drawFrame, where it changed the screen
    } else if (tracksPass()) {
        trackBatch(pass.held, passGrid(), true);
        if (pass.held.holding)
            return; // drawn when the pass ends, where it changed the canvas
    } else if (canvas && (tracking || pass.target)) {
        // Marked for the screen's damage, and for a pass that may show it.
        trackCanvasBatch();
    }
    if (boundTexture != batch.texture) {
        gl->BindTexture(GL_TEXTURE_2D, batch.texture);
        boundTexture = batch.texture;
    }
    // Filtering follows the batch: nearest while texels meet pixels one to one.
    if (batch.filtered)
        if (const auto texture = batch.filteredTexture.lock(); texture && texture->sampledNearest != batch.nearest) {
            gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batch.sampleMin);
            gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batch.sampleMag);
            texture->sampledNearest = batch.nearest;
        }
    if (appliedBlend != batch.blend)
        applyBlend(batch.blend);
    batch.draw(*gl);
    ++statDraws;
    // Names the held-back frame still draws with are given back after it.
    if ((!life->deadTextures.empty() || !life->deadFramebuffers.empty()) && screen.ops.empty() &&
        pass.held.ops.empty())
        deleteDeadTextures();
}

} // namespace platform
