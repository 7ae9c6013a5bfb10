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
//
// A canvas repainted in passes (a band of a cached scene, redrawn whole each
// time) is drawn the same way: each pass is held back until it ends and
// compared with the last pass over the same clip, tile by tile, and only the
// tiles that differ are filled; the screen then redraws only those.
namespace platform {
namespace {

// More rectangles cost more passes over the frame's batches; fewer cost
// pixels redrawn needlessly between them.
constexpr int MAX_DAMAGE_RECTS = 8;

// A canvas's pass is held back while the last over its clip changed less than
// this share of it.
constexpr float HOLD_BELOW_SHARE = 0.8f;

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
    if (!on && screen.holding)
        drawHeldWhole();
    partial = on;
    screen.holding = tracking = false; // from the next frame on
    damage.invalidate();
}

void GlRenderer::setRepaintPasses(bool on)
{
    repaintPasses = on;
    forgetPassGrids(nullptr);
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

PixelRect GlRenderer::quadInterior(const Vertex (&c)[4]) const
{
    if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x)
        return {};
    const int targetW = canvas ? canvas->width : drawableW;
    const int targetH = canvas ? canvas->height : drawableH;
    const float kx = float(targetW) / virtualW, ky = float(targetH) / virtualH;
    const float x0 = std::min(c[0].x, c[1].x) * kx, x1 = std::max(c[0].x, c[1].x) * kx;
    const float y0 = std::min(c[0].y, c[3].y) * ky, y1 = std::max(c[0].y, c[3].y) * ky;
    if (!(x0 >= -1e6f && x1 <= 1e6f && y0 >= -1e6f && y1 <= 1e6f))
        return {};
    return {int(std::ceil(x0)), int(std::ceil(y0)), int(std::floor(x1)), int(std::floor(y1))};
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

void GlRenderer::trackBatch(Held &held, DamageGrid &grid, bool hashChanges)
{
    const PixelRect clip = clipRect();
    std::uint64_t state = hashMix(batch.serial, (std::uint64_t(std::uint32_t(batch.blend)) << 8) |
                                                    (batch.nearest ? 1u : 0u));
    state = hashFloat(hashFloat(hashRect(state, clip), virtualW), virtualH);
    // A canvas's pass has no record of the parts of pictures changed since
    // its last: whatever shows a changed picture is drawn again.
    if (hashChanges)
        if (const auto source = batch.source.lock())
            state = hashMix(state, source->marks);
    HeldOp op;
    if (held.holding) {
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
        op.first = held.bounds.size();
        op.count = std::size_t(batch.count());
    }
    // Unblended, a quad sets the pixels it covers whatever lies beneath.
    const bool hides = batch.blend == BLEND_SOLID;
    const Vertex *quads = batch.data();
    PixelRect all;
    for (int i = 0; i < batch.count(); ++i) {
        const auto &corners = *reinterpret_cast<const Vertex(*)[4]>(quads + i * 4);
        const PixelRect b = quadBounds(corners).intersection(clip);
        const int order = grid.add(b, hashQuad(state, corners), hides ? quadInterior(corners) : PixelRect{});
        if (i == 0)
            op.order = order;
        if (held.holding) {
            held.bounds.push_back(b);
            all = all.united(b);
        }
    }
    // Drawn straight (the frame is drawn whole): the picture may still change
    // after this, so what changed of it is redrawn in the next frame too.
    if (!held.holding)
        return;
    held.quads.insert(held.quads.end(), quads, quads + std::size_t(batch.count()) * 4);
    op.bounds = all;
    held.ops.push_back(std::move(op));
    batch.discard();
}

void GlRenderer::trackClear(Held &held, DamageGrid &grid, float r, float g, float b)
{
    const PixelRect clip = clipRect();
    std::uint64_t h = hashMix(0xc1ea7, 0);
    h = hashFloat(hashFloat(hashFloat(h, r), g), b);
    grid.add(clip, hashRect(h, clip), clip);
    if (!held.holding)
        return;
    HeldOp op;
    op.isClear = true;
    op.clearR = r;
    op.clearG = g;
    op.clearB = b;
    op.scissor = clip;
    op.bounds = clip;
    op.first = held.bounds.size();
    held.ops.push_back(op);
}

bool GlRenderer::Held::shows(unsigned name) const
{
    if (!holding)
        return false;
    for (const HeldOp &op : ops)
        if (!op.isClear && op.name == name)
            return true;
    return false;
}

void GlRenderer::beforeChanging(unsigned name)
{
    if (batch.texture == name)
        flush();
    if (pass.held.shows(name))
        drawPassWhole();
    if (screen.shows(name))
        drawHeldWhole();
}

void GlRenderer::drawHeldWhole()
{
    // Drawn whole, each picture shows all it changed.
    for (const HeldOp &op : screen.ops)
        if (const auto source = op.source.lock())
            source->clearDirty();
    screen.holding = false;
    ++statWhole;
    statRedrawn += (long long)drawableW * drawableH;
    replay(screen, nullptr, {{0, 0, drawableW, drawableH}});
}

void GlRenderer::forgetHeld()
{
    screen.clear();
    screen.holding = tracking = false;
    damage.invalidate();
    pass = {};
    passGrids.clear();
}

void GlRenderer::damageChanged(const HeldOp &op)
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
        const auto &c = *reinterpret_cast<const Vertex(*)[4]>(screen.quads.data() + (op.first + i) * 4);
        const PixelRect bounds = screen.bounds[op.first + i];
        const int order = op.order + int(i);
        if (!isUnturned(c) || c[1].u == c[0].u || c[3].v == c[0].v) {
            damage.damage(bounds, order);
            continue;
        }
        auto atU = [&](float u) { return (c[0].x + (u - c[0].u) / (c[1].u - c[0].u) * (c[1].x - c[0].x)) * kx; };
        auto atV = [&](float v) { return (c[0].y + (v - c[0].v) / (c[3].v - c[0].v) * (c[3].y - c[0].y)) * ky; };
        for (int p = 0; p < source->dirtyCount; ++p) {
            const GlTexture::Part &part = source->dirtyParts[p];
            const float xa = atU(part.u0), xb = atU(part.u1);
            const float ya = atV(part.v0), yb = atV(part.v1);
            if (!(xa == xa) || !(xb == xb) || !(ya == ya) || !(yb == yb)) {
                damage.damage(bounds, order);
                break;
            }
            damage.damage({within(std::floor(std::min(xa, xb)) - 2, bounds.x0, bounds.x1),
                           within(std::floor(std::min(ya, yb)) - 2, bounds.y0, bounds.y1),
                           within(std::ceil(std::max(xa, xb)) + 2, bounds.x0, bounds.x1),
                           within(std::ceil(std::max(ya, yb)) + 2, bounds.y0, bounds.y1)},
                          order);
        }
    }
}

void GlRenderer::drawFrame()
{
    flush();
    if (!partial || !life) {
        screen.holding = false;
        return;
    }
    if (screen.holding) {
        for (const HeldOp &op : screen.ops)
            damageChanged(op);
        for (const HeldOp &op : screen.ops)
            if (const auto source = op.source.lock())
                source->clearDirty();
        const std::vector<PixelRect> rects = damage.finish(MAX_DAMAGE_RECTS);
        for (const PixelRect &r : rects)
            statRedrawn += r.area();
        replay(screen, nullptr, rects);
    } else {
        damage.finish(1); // drawn whole; what the next frame compares with
        screen.ops.clear();
        statRedrawn += (long long)drawableW * drawableH;
    }
    ++statFrames;
    // The next frame is held back where it pays. On the layout's own size
    // every frame drawn whole costs little more CPU, and its longest frames
    // (those repainting a band of a cached scene) measured shorter drawn
    // straight. Frames not held are not tracked either; the first held after
    // them is drawn whole.
    const bool wasTracking = tracking;
    screen.holding = tracksAtThisScale();
    tracking = screen.holding;
    if (screen.holding && !wasTracking)
        damage.invalidate();
    damage.begin(drawableW, drawableH);
}

// ---- Canvases repainted in passes ------------------------------------------------------

void GlRenderer::forgetPassGrids(const GlTexture *texture)
{
    std::erase_if(passGrids, [&](const PassGrid &g) {
        const auto held = g.canvas.lock();
        return !held || !texture || held.get() == texture || g.generation != generation;
    });
}

DamageGrid &GlRenderer::passGrid()
{
    const PixelRect clip = clipRect();
    pass.drawn = pass.drawn.united(clip);
    if (pass.grid)
        return pass.grid->grid;
    PassGrid *found = nullptr;
    for (PassGrid &g : passGrids)
        if (g.generation == generation && g.clip == clip && g.canvas.lock().get() == pass.target)
            found = &g;
    if (!found) {
        // A new clip: nothing to compare with, so filled whole this time.
        passGrids.push_back({pass.target->weak_from_this(), generation, clip, {}});
        found = &passGrids.back();
    }
    found->grid.begin(pass.target->width, pass.target->height);
    pass.grid = found;
    // Where nearly all of it changed last time, holding the pass back costs
    // more than it saves: drawn straight, only compared.
    pass.held.holding = found->changedShare < HOLD_BELOW_SHARE;
    return found->grid;
}

void GlRenderer::drawPassWhole()
{
    pass.held.holding = false;
    replay(pass.held, pass.target, {{0, 0, pass.target->width, pass.target->height}});
}

void GlRenderer::endPass()
{
    const GlTexture *target = pass.target;
    if (pass.grid) {
        // Changed where the shapes differ, however the pass was drawn: the
        // same shapes over a clip they cover give the same pixels.
        std::vector<PixelRect> rects = pass.grid->grid.finish(MAX_DAMAGE_RECTS);
        long long area = 0;
        for (PixelRect &r : rects) {
            r = r.intersection(pass.drawn);
            area += r.area();
        }
        std::erase_if(rects, [](const PixelRect &r) { return r.isEmpty(); });
        const long long drawn = pass.drawn.area();
        if (pass.held.holding) {
            replay(pass.held, target, rects);
            statPassFilled += area;
        } else {
            statPassFilled += drawn;
        }
        statPassArea += drawn;
        pass.grid->changedShare = drawn > 0 ? float(area) / float(drawn) : 1.0f;
        for (const PixelRect &r : rects)
            target->markDirtyTexels(r.x0, r.y0, r.x1, r.y1);
        // Other clips overlapping what this pass filled no longer show what their grids say.
        for (PassGrid &g : passGrids)
            if (&g != pass.grid && g.canvas.lock().get() == target)
                for (const PixelRect &r : rects)
                    g.grid.forget(r.intersection(g.clip));
    }
    pass.held.clear();
    pass = {};
}

void GlRenderer::replay(Held &held, const GlTexture *target, const std::vector<PixelRect> &rects)
{
    if (!life || held.ops.empty() || rects.empty()) {
        held.clear();
        return;
    }
    // Drawn into the target, whatever is being drawn into now.
    const GlTexture *current = canvas;
    canvas = target;
    const int targetW = target ? target->width : drawableW;
    const int targetH = target ? target->height : drawableH;
    if (current != target) {
        gl->BindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
        gl->Viewport(0, 0, targetW, targetH);
    }
    appliedBlend = -1;
    gl->Enable(GL_SCISSOR_TEST);
    float viewW0 = 0, viewH0 = 0;
    for (const PixelRect &rect : rects) {
        const bool whole = rect.x0 <= 0 && rect.y0 <= 0 && rect.x1 >= targetW && rect.y1 >= targetH;
        for (const HeldOp &op : held.ops) {
            const PixelRect clip = op.scissor.intersection(rect);
            if (clip.isEmpty() || !op.bounds.intersects(clip))
                continue;
            // A canvas is upside down (see setView).
            gl->Scissor(clip.x0, target ? clip.y0 : targetH - clip.y1, clip.x1 - clip.x0, clip.y1 - clip.y0);
            if (op.isClear) {
                gl->ClearColor(op.clearR, op.clearG, op.clearB, 1.0f);
                gl->Clear(GL_COLOR_BUFFER_BIT);
                continue;
            }
            const Vertex *quads = held.quads.data() + op.first * 4;
            int count = int(op.count);
            if (!whole) {
                // Only the quads that reach this part.
                replayQuads.clear();
                for (std::size_t i = 0; i < op.count; ++i)
                    if (held.bounds[op.first + i].intersects(clip))
                        replayQuads.insert(replayQuads.end(), quads + i * 4, quads + i * 4 + 4);
                quads = replayQuads.data();
                count = int(replayQuads.size() / 4);
            }
            if (count == 0)
                continue;
            if (op.virtualW != viewW0 || op.virtualH != viewH0) {
                viewW0 = op.virtualW;
                viewH0 = op.virtualH;
                programs.setView(*gl, 2.0f / viewW0, target ? 2.0f / viewH0 : -2.0f / viewH0, -1.0f,
                                 target ? -1.0f : 1.0f);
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
    for (const HeldOp &op : held.ops)
        if (op.filtered)
            if (const auto texture = op.filteredTexture.lock())
                texture->sampledNearest = op.nearest;
    held.clear();
    canvas = current;
    if (current != target) {
        gl->BindFramebuffer(GL_FRAMEBUFFER, current ? current->framebuffer : 0);
        gl->Viewport(0, 0, current ? current->width : drawableW, current ? current->height : drawableH);
    }
    appliedBlend = -1;
    const bool wasSet = viewSet;
    setView(virtualW, virtualH, viewX, viewY, viewW, viewH);
    viewSet = wasSet;
    if (screen.ops.empty() && pass.held.ops.empty() &&
        (!life->deadTextures.empty() || !life->deadFramebuffers.empty()))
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
