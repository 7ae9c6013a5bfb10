#include "platform/GlFunctions.h"
#include "platform/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Redrawing only what changed. A software rasteriser pays for every pixel it
// fills, and most of a frame repeats the last one: the cached scene, the HUD,
// the grid. Where the drawable keeps its pixels from one present to the next,
// the screen's batches are held back during the frame and hashed into a grid
// of tiles (DamageGrid); at its end only the tiles whose shapes differ from the
// last frame's, or that show a picture changed since (a canvas repainted, a
// texture updated), are drawn again, clipped to them, the rest left as it was.
// A picture the held-back frame shows that is about to change (a canvas drawn
// into after the screen showed it) has the frame drawn at once, whole, so
// every batch still shows the pixels it was drawn with.
namespace platform {
namespace {

// More rectangles cost more passes over the frame's batches; fewer cost
// pixels redrawn needlessly between them.
constexpr int MAX_DAMAGE_RECTS = 8;

std::uint64_t hashQuad(std::uint64_t h, const Vertex (&c)[4])
{
    static_assert(sizeof(Vertex) == 20, "five 32-bit words a vertex");
    std::uint32_t words[20];
    std::memcpy(words, c, sizeof words);
    for (int i = 0; i < 20; i += 2)
        h = hashMix(h, (std::uint64_t(words[i]) << 32) | words[i + 1]);
    return h;
}

std::uint64_t hashRect(std::uint64_t h, const PixelRect &r)
{
    h = hashMix(h, (std::uint64_t(std::uint32_t(r.x0)) << 32) | std::uint32_t(r.y0));
    return hashMix(h, (std::uint64_t(std::uint32_t(r.x1)) << 32) | std::uint32_t(r.y1));
}

std::uint64_t hashFloat(std::uint64_t h, float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return hashMix(h, bits);
}

} // namespace

void GlRenderer::setPartialRedraw(bool on, bool atAnyScale)
{
    partialAtAnyScale = atAnyScale;
    if (on == partial)
        return;
    if (!on && holding)
        drawHeldWhole();
    partial = on;
    holding = tracking = false; // from the next frame on
    damage.invalidate();
}

PixelRect GlRenderer::clipRect() const
{
    const int targetW = canvas ? canvas->width : drawableW;
    const int targetH = canvas ? canvas->height : drawableH;
    const float kx = float(targetW) / virtualW, ky = float(targetH) / virtualH;
    auto edge = [](float v, int limit) { return std::clamp(static_cast<int>(std::lround(v)), 0, limit); };
    return {edge(float(viewX) * kx, targetW), edge(float(viewY) * ky, targetH),
            edge((float(viewX) + float(viewW)) * kx, targetW), edge((float(viewY) + float(viewH)) * ky, targetH)};
}

PixelRect GlRenderer::quadBounds(const Vertex (&c)[4]) const
{
    const int targetW = canvas ? canvas->width : drawableW;
    const int targetH = canvas ? canvas->height : drawableH;
    const float kx = float(targetW) / virtualW, ky = float(targetH) / virtualH;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    if (!(x0 == x0) || !(y0 == y0) || !(x1 == x1) || !(y1 == y1))
        return {0, 0, targetW, targetH}; // not a number: anywhere
    // A pixel of margin: the rasteriser decides edge pixels by their centres.
    // Kept just outside the target, so far-off corners stay in range.
    auto low = [](float v, int limit) { return static_cast<int>(std::clamp(std::floor(v) - 1.0f, -1.0f, float(limit) + 1.0f)); };
    auto high = [](float v, int limit) { return static_cast<int>(std::clamp(std::ceil(v) + 1.0f, -1.0f, float(limit) + 1.0f)); };
    return {low(x0 * kx, targetW), low(y0 * ky, targetH), high(x1 * kx, targetW), high(y1 * ky, targetH)};
}

void GlRenderer::trackCanvasBatch()
{
    // What a canvas gained, where the screen shows it.
    PixelRect drawn;
    const Vertex *quads = batch.data();
    for (int i = 0; i < batch.count(); ++i)
        drawn = drawn.united(quadBounds(*reinterpret_cast<const Vertex(*)[4]>(quads + i * 4)));
    drawn = drawn.intersection(clipRect());
    if (!drawn.isEmpty())
        canvas->markDirtyTexels(drawn.x0, drawn.y0, drawn.x1, drawn.y1);
}

void GlRenderer::trackScreenBatch()
{
    const PixelRect clip = clipRect();
    std::uint64_t state = hashMix(batch.serial, (std::uint64_t(std::uint32_t(batch.blend)) << 8) |
                                                    (batch.nearest ? 1u : 0u));
    state = hashFloat(hashFloat(hashRect(state, clip), virtualW), virtualH);
    ScreenOp op;
    if (holding) {
        op.name = batch.texture;
        op.source = batch.source;
        op.blend = batch.blend;
        op.filtered = batch.filtered;
        op.filteredTexture = batch.filteredTexture;
        op.nearest = batch.nearest;
        op.minFilter = batch.sampleMin;
        op.magFilter = batch.sampleMag;
        op.virtualW = virtualW;
        op.virtualH = virtualH;
        op.scissor = clip;
        op.first = heldBounds.size();
        op.count = std::size_t(batch.count());
    }
    const Vertex *quads = batch.data();
    PixelRect all;
    for (int i = 0; i < batch.count(); ++i) {
        const auto &corners = *reinterpret_cast<const Vertex(*)[4]>(quads + i * 4);
        const PixelRect b = quadBounds(corners).intersection(clip);
        damage.add(b, hashQuad(state, corners));
        if (holding) {
            heldBounds.push_back(b);
            all = all.united(b);
        }
    }
    // Drawn straight (the frame is drawn whole): the picture may still change
    // after this, so what changed of it is redrawn in the next frame too.
    if (!holding)
        return;
    heldQuads.insert(heldQuads.end(), quads, quads + std::size_t(batch.count()) * 4);
    op.bounds = all;
    heldOps.push_back(std::move(op));
    batch.discard();
}

void GlRenderer::trackScreenClear(float r, float g, float b)
{
    const PixelRect clip = clipRect();
    std::uint64_t h = hashMix(0xc1ea7, 0);
    h = hashFloat(hashFloat(hashFloat(h, r), g), b);
    damage.add(clip, hashRect(h, clip));
    if (!holding)
        return;
    ScreenOp op;
    op.isClear = true;
    op.clearR = r;
    op.clearG = g;
    op.clearB = b;
    op.scissor = clip;
    op.bounds = clip;
    op.first = heldBounds.size();
    heldOps.push_back(op);
}

void GlRenderer::beforeChanging(unsigned name)
{
    if (batch.texture == name)
        flush();
    if (!holding || heldOps.empty())
        return;
    for (const ScreenOp &op : heldOps)
        if (!op.isClear && op.name == name) {
            drawHeldWhole();
            return;
        }
}

void GlRenderer::drawHeldWhole()
{
    // Drawn whole, each picture shows all it changed.
    for (const ScreenOp &op : heldOps)
        if (const auto source = op.source.lock())
            source->dirty = false;
    holding = false;
    ++statWhole;
    replay({{0, 0, drawableW, drawableH}});
}

void GlRenderer::forgetHeld()
{
    heldOps.clear();
    heldQuads.clear();
    heldBounds.clear();
    holding = tracking = false;
    damage.invalidate();
}

void GlRenderer::damageChanged(const ScreenOp &op)
{
    const auto source = op.source.lock();
    if (!source || !source->dirty)
        return;
    const float kx = float(drawableW) / op.virtualW, ky = float(drawableH) / op.virtualH;
    // Two pixels of margin for filtering across the changed part's edge,
    // within the quad's own pixels.
    const auto within = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, float(lo), float(hi))); };
    // The changed part of the picture, through each quad that shows it.
    for (std::size_t i = 0; i < op.count; ++i) {
        const auto &c = *reinterpret_cast<const Vertex(*)[4]>(heldQuads.data() + (op.first + i) * 4);
        const PixelRect bounds = heldBounds[op.first + i];
        if (!isUnturned(c) || c[1].u == c[0].u || c[3].v == c[0].v) {
            damage.damage(bounds);
            continue;
        }
        auto atU = [&](float u) { return (c[0].x + (u - c[0].u) / (c[1].u - c[0].u) * (c[1].x - c[0].x)) * kx; };
        auto atV = [&](float v) { return (c[0].y + (v - c[0].v) / (c[3].v - c[0].v) * (c[3].y - c[0].y)) * ky; };
        const float xa = atU(source->dirtyU0), xb = atU(source->dirtyU1);
        const float ya = atV(source->dirtyV0), yb = atV(source->dirtyV1);
        if (!(xa == xa) || !(xb == xb) || !(ya == ya) || !(yb == yb)) {
            damage.damage(bounds);
            continue;
        }
        damage.damage({within(std::floor(std::min(xa, xb)) - 2, bounds.x0, bounds.x1),
                       within(std::floor(std::min(ya, yb)) - 2, bounds.y0, bounds.y1),
                       within(std::ceil(std::max(xa, xb)) + 2, bounds.x0, bounds.x1),
                       within(std::ceil(std::max(ya, yb)) + 2, bounds.y0, bounds.y1)});
    }
}

void GlRenderer::drawFrame()
{
    flush();
    if (!partial || !life) {
        holding = false;
        return;
    }
    if (holding) {
        for (const ScreenOp &op : heldOps)
            damageChanged(op);
        for (const ScreenOp &op : heldOps)
            if (const auto source = op.source.lock())
                source->dirty = false;
        replay(damage.finish(MAX_DAMAGE_RECTS));
    } else {
        damage.finish(1); // drawn whole; what the next frame compares with
        heldOps.clear();
        statRedrawn += (long long)drawableW * drawableH;
    }
    ++statFrames;
    // The next frame is held back where it pays. On the layout's own size
    // every frame drawn whole costs little more CPU, and its longest frames
    // (those repainting a band of a cached scene) measured shorter drawn
    // straight. Frames not held are not tracked either; the first held after
    // them is drawn whole.
    const bool wasTracking = tracking;
    holding = partialAtAnyScale || float(drawableW) > virtualW * 1.001f ||
              float(drawableH) > virtualH * 1.001f;
    tracking = holding;
    if (holding && !wasTracking)
        damage.invalidate();
    damage.begin(drawableW, drawableH);
}

void GlRenderer::replay(const std::vector<PixelRect> &rects)
{
    // A frame drawn whole midway is counted whole when it ends.
    if (holding)
        for (const PixelRect &r : rects)
            statRedrawn += r.area();
    if (!life || heldOps.empty() || rects.empty()) {
        heldOps.clear();
        heldQuads.clear();
        heldBounds.clear();
        return;
    }
    // Drawn on the screen, whatever is being drawn into now.
    const GlTexture *target = canvas;
    canvas = nullptr;
    if (target) {
        gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->Viewport(0, 0, drawableW, drawableH);
    }
    appliedBlend = -1;
    gl->Enable(GL_SCISSOR_TEST);
    float viewW0 = 0, viewH0 = 0;
    for (const PixelRect &rect : rects) {
        const bool whole = rect.x0 <= 0 && rect.y0 <= 0 && rect.x1 >= drawableW && rect.y1 >= drawableH;
        for (const ScreenOp &op : heldOps) {
            const PixelRect clip = op.scissor.intersection(rect);
            if (clip.isEmpty() || !op.bounds.intersects(clip))
                continue;
            gl->Scissor(clip.x0, drawableH - clip.y1, clip.x1 - clip.x0, clip.y1 - clip.y0);
            if (op.isClear) {
                gl->ClearColor(op.clearR, op.clearG, op.clearB, 1.0f);
                gl->Clear(GL_COLOR_BUFFER_BIT);
                continue;
            }
            const Vertex *quads = heldQuads.data() + op.first * 4;
            int count = int(op.count);
            if (!whole) {
                // Only the quads that reach this part.
                replayQuads.clear();
                for (std::size_t i = 0; i < op.count; ++i)
                    if (heldBounds[op.first + i].intersects(clip))
                        replayQuads.insert(replayQuads.end(), quads + i * 4, quads + i * 4 + 4);
                quads = replayQuads.data();
                count = int(replayQuads.size() / 4);
            }
            if (count == 0)
                continue;
            if (op.virtualW != viewW0 || op.virtualH != viewH0) {
                viewW0 = op.virtualW;
                viewH0 = op.virtualH;
                programs.setView(*gl, 2.0f / viewW0, -2.0f / viewH0, -1.0f, 1.0f);
                usedProgram = 0;
            }
            if (boundTexture != op.name) {
                gl->BindTexture(GL_TEXTURE_2D, op.name);
                boundTexture = op.name;
            }
            if (op.filtered) {
                gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, op.minFilter);
                gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, op.magFilter);
            }
            if (appliedBlend != op.blend || usedProgram == 0)
                applyBlend(op.blend);
            batch.drawQuads(*gl, quads, count);
            ++statDraws;
        }
    }
    // Textures keep the filtering they were last drawn with.
    for (const ScreenOp &op : heldOps)
        if (op.filtered)
            if (const auto texture = op.filteredTexture.lock())
                texture->sampledNearest = op.nearest;
    heldOps.clear();
    heldQuads.clear();
    heldBounds.clear();
    canvas = target;
    if (target) {
        gl->BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        gl->Viewport(0, 0, target->width, target->height);
    }
    appliedBlend = -1;
    const bool wasSet = viewSet;
    setView(virtualW, virtualH, viewX, viewY, viewW, viewH);
    viewSet = wasSet;
    if (!life->deadTextures.empty() || !life->deadFramebuffers.empty())
        deleteDeadTextures();
}

bool GlRenderer::keepsPixels(const std::function<void()> &present)
{
    if (!life)
        return false;
    flush();
    gl->Disable(GL_SCISSOR_TEST);
    // Two frames told apart by a level of blue no one sees.
    gl->ClearColor(0, 0, 1.0f / 255.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    present();
    gl->ClearColor(0, 0, 2.0f / 255.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    present();
    std::uint8_t pixel[4] = {};
    gl->ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const bool kept = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 2;
    damage.invalidate();
    applyScissor();
    return kept;
}

} // namespace platform
