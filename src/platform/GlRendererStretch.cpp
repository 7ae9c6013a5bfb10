#include "platform/GlFunctions.h"
#include "platform/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Pictures drawn at the layout's size on a larger display are stretched by
// the view, and a software rasteriser fills a stretched, filtered
// picture at about half the speed of a copy texel for pixel. Such a picture
// is stretched once, with the same filtering, into a copy at the view's scale,
// which is then drawn with nearest sampling: each pixel takes the copy's texel
// under it, so the look stays within half a pixel of stretching every frame.
namespace platform {
namespace {

// Copies no larger than this a side, and no more than this much memory in all
// (a software GL keeps them in the process's memory): backgrounds and pages
// of pictures at a large display's scale fit with room to spare.
constexpr int MAX_STRETCHED_SIDE = 4096;
constexpr std::size_t MAX_STRETCHED_BYTES = std::size_t(160) << 20;
// A picture that changed in the last frames (a page filling while a screen
// loads) is stretched by the view until it settles.
constexpr unsigned SETTLE_FRAMES = 2;
// Copies unseen for about three seconds are given back.
constexpr unsigned IDLE_STRETCHED_FRAMES = 180;

bool near(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }

} // namespace

unsigned GlRenderer::stretchedCopy(const GlTexture &texture, const Vertex (&c)[4])
{
    if (!life || texture.generation != generation || !texture.id || !canDrawIntoCanvases() ||
        !isUnturned(c))
        return 0;
    const float targetW = float(canvas ? canvas->width : drawableW);
    const float targetH = float(canvas ? canvas->height : drawableH);
    const float kx = targetW / virtualW, ky = targetH / virtualH;
    // Only enlarged: a reduced copy drawn with nearest sampling would lose the
    // smoothing a smaller target (a soft layer's canvas) relies on.
    if (kx < 1.001f || ky < 1.001f)
        return 0;
    // Shown one texel to a virtual pixel, so the view alone stretches it.
    const float texelsW = (c[1].u - c[0].u) * float(texture.width);
    const float texelsH = (c[3].v - c[0].v) * float(texture.height);
    if (texelsW <= 0 || texelsH <= 0 || !near(c[1].x - c[0].x, texelsW, 0.002f * texelsW + 0.01f) ||
        !near(c[3].y - c[0].y, texelsH, 0.002f * texelsH + 0.01f))
        return 0;
    const int w = int(std::lround(float(texture.width) * kx));
    const int h = int(std::lround(float(texture.height) * ky));
    if (w < 1 || h < 1 || w > MAX_STRETCHED_SIDE || h > MAX_STRETCHED_SIDE)
        return 0;
    GlTexture::Stretched &copy = texture.stretched;
    const bool current = copy.id && copy.generation == generation && copy.width == w &&
                         copy.height == h && copy.changes == texture.changes && !texture.stale;
    if (!current) {
        if (frame - texture.changedAt < SETTLE_FRAMES && texture.changes)
            return 0;
        const unsigned made = makeStretched(texture, w, h);
        if (!made)
            return 0;
    }
    copy.lastUsed = frame;
    return copy.id;
}

unsigned GlRenderer::makeStretched(const GlTexture &texture, int w, int h)
{
    GlTexture::Stretched &copy = texture.stretched;
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    const std::size_t held = copy.generation == generation && copy.id
                                 ? std::size_t(copy.width) * std::size_t(copy.height) * 4
                                 : 0;
    if (stretchedBytes - held + bytes > MAX_STRETCHED_BYTES)
        return 0;
    flush();
    GLuint id = copy.generation == generation ? copy.id : 0;
    const bool fresh = id == 0;
    if (!fresh)
        beforeChanging(id);
    if (fresh)
        gl->GenTextures(1, &id);
    gl->BindTexture(GL_TEXTURE_2D, id);
    boundTexture = id;
    if (fresh || copy.width != w || copy.height != h) {
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->TexImage2D(GL_TEXTURE_2D, 0, profile == GlProfile::Es20 ? GL_RGBA : GL_RGBA8, w, h, 0,
                       GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    GLuint framebuffer = 0;
    gl->GenFramebuffers(1, &framebuffer);
    gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    const bool complete = gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // The whole picture over the whole copy, filtered as a stretch on the
        // screen would be, its texels written as they are (no blending). Its
        // first row goes to the framebuffer's first row, as in a canvas.
        gl->Viewport(0, 0, w, h);
        gl->Disable(GL_SCISSOR_TEST);
        programs.setView(*gl, 2.0f / float(texture.width), 2.0f / float(texture.height), -1.0f, -1.0f);
        usedProgram = 0;
        offscreen = true;
        applyBlend(BLEND_SOLID);
        changeBatch(texture.id, BLEND_SOLID, &texture, false, nullptr);
        const float tw = float(texture.width), th = float(texture.height);
        const Vertex corners[4] = {{0, 0, 0, 0, 0xffffffff},
                                   {tw, 0, 1, 0, 0xffffffff},
                                   {tw, th, 1, 1, 0xffffffff},
                                   {0, th, 0, 1, 0xffffffff}};
        batch.add(corners);
        flush();
        offscreen = false;
        texture.markDirty(0, 0, 1, 1); // wherever the copy is shown
    }
    // Back to what was being drawn into, through its view.
    gl->BindFramebuffer(GL_FRAMEBUFFER, canvas ? canvas->framebuffer : 0);
    gl->DeleteFramebuffers(1, &framebuffer);
    gl->Viewport(0, 0, canvas ? canvas->width : drawableW, canvas ? canvas->height : drawableH);
    appliedBlend = -1;
    const bool wasSet = viewSet;
    setView(virtualW, virtualH, viewX, viewY, viewW, viewH);
    viewSet = wasSet;
    if (!complete) {
        gl->DeleteTextures(1, &id);
        boundTexture = 0;
        stretchedBytes -= held;
        copy = {};
        return 0;
    }
    if (fresh)
        stretchedTextures.push_back(texture.weak_from_this());
    stretchedBytes = stretchedBytes - held + bytes;
    copy.id = id;
    copy.generation = generation;
    copy.width = w;
    copy.height = h;
    copy.changes = texture.changes;
    ++statStretched;
    return id;
}

void GlRenderer::forgetIdleStretched()
{
    stretchedBytes = 0;
    std::erase_if(stretchedTextures, [this](const std::weak_ptr<const GlTexture> &held) {
        const std::shared_ptr<const GlTexture> texture = held.lock();
        if (!texture)
            return true; // its copy went with it (the texture's destructor)
        GlTexture::Stretched &copy = texture->stretched;
        if (copy.generation != generation || !copy.id) {
            copy = {};
            return true;
        }
        if (frame - copy.lastUsed < IDLE_STRETCHED_FRAMES) {
            stretchedBytes += std::size_t(copy.width) * std::size_t(copy.height) * 4;
            return false;
        }
        if (batch.texture == copy.id)
            flush();
        gl->DeleteTextures(1, &copy.id);
        if (boundTexture == copy.id)
            boundTexture = 0;
        copy = {};
        return true;
    });
}

} // namespace platform
