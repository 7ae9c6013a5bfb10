#include "platform/Draw.h"
#include "platform/FillMeter.h"
#include "platform/Footprint.h"
#include "platform/FramePacer.h"

#include "platform/Input.h"
#include "platform/LayerState.h"
#include "platform/Platform.h"
#include "platform/TexturePages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// The global render state, the virtual resolution and viewport, and the drawing
// operations: every shape becomes local vertices around its drawing position,
// goes through the drawing transform into virtual pixels and reaches the back
// end as a quad or a triangle list.
namespace {

using platform::Vertex;

struct RenderState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = BLEND_ALPHA;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float originX = 0, originY = 0;
    float lineWidth = 1;
    int clsR = 0, clsG = 0, clsB = 0;
    float virtualW = 0, virtualH = 0;
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;

    // Derived when rotation, scale, colour or alpha change, so a draw call only
    // multiplies: X = xx vx + xy vy, Y = yx vx + yy vy, and the packed vertex colour.
    float xx = 1, xy = 0, yx = 0, yy = 1;
    std::uint32_t colour = 0xffffffff;
};

RenderState state;
platform::FramePacer framePacer;

// The virtual size and viewport, set aside while a canvas is drawn into.
struct View {
    float virtualW = 0, virtualH = 0;
    int x = 0, y = 0, w = 0, h = 0;
};
// A canvas being drawn into: its size in real pixels and the view to go back to.
struct CanvasTarget {
    int w = 0, h = 0;
    View outer;
};
// Canvases begun and not yet ended, innermost last; none: the screen.
std::vector<CanvasTarget> canvases;

int clampChannel(int v)
{
    return std::clamp(v, 0, 255);
}

void updateColour()
{
    // NaN fails both comparisons and counts as invisible.
    const float alpha = state.alpha > 0 ? std::min(state.alpha, 1.0f) : 0.0f;
    const auto a8 = static_cast<std::uint32_t>(alpha * 255.0f + 0.5f);
    // A premultiplied picture (a canvas) fades by scaling its colour with its coverage.
    const float k = state.blend == BLEND_PREMULTIPLIED ? alpha : 1.0f;
    const auto channel = [k](int v) { return static_cast<std::uint32_t>(float(v) * k + 0.5f); };
    state.colour = channel(state.r) | channel(state.g) << 8 | channel(state.b) << 16 | a8 << 24;
}

// Sine and cosine of an angle in degrees, exact at the quarter turns so that
// pictures turned by 90 degrees keep whole-pixel corners.
void sinCosDegrees(float degrees, float &s, float &c)
{
    const float quarters = degrees / 90.0f;
    if (quarters == std::trunc(quarters) && std::abs(quarters) < 1e6f) {
        static constexpr float sines[4] = {0, 1, 0, -1};
        const int turn = static_cast<int>(quarters) & 3; // two's complement: -1 & 3 is 3
        s = sines[turn];
        c = sines[(turn + 1) & 3];
        return;
    }
    const float radians = degrees * (std::numbers::pi_v<float> / 180.0f);
    s = std::sin(radians);
    c = std::cos(radians);
}

void updateTransform()
{
    float s = 0, c = 1;
    sinCosDegrees(state.rotation, s, c);
    state.xx = c * state.scaleX;
    state.xy = -s * state.scaleY;
    state.yx = s * state.scaleX;
    state.yy = c * state.scaleY;
}

void pushView()
{
    if (!platform::hasBackend())
        return;
    platform::Backend &machine = platform::backend();
    machine.setView(state.virtualW, state.virtualH, state.viewX, state.viewY, state.viewW,
                    state.viewH);
    const int targetW = canvases.empty() ? machine.displayWidth() : canvases.back().w;
    const int targetH = canvases.empty() ? machine.displayHeight() : canvases.back().h;
    const double pixelArea = state.virtualW > 0 && state.virtualH > 0
                                 ? double(targetW) / state.virtualW * targetH / state.virtualH
                                 : 1.0;
    platform::fillMeter().setView(float(state.viewX), float(state.viewY),
                                  float(state.viewX + state.viewW), float(state.viewY + state.viewH),
                                  pixelArea);
}

// The vertex of local point (vx, vy) for a shape drawn at (px, py), origin included.
Vertex place(float px, float py, float vx, float vy, float u, float v)
{
    Vertex out;
    out.x = px + state.xx * vx + state.xy * vy;
    out.y = py + state.yx * vx + state.yy * vy;
    out.u = u;
    out.v = v;
    out.color = state.colour;
    return out;
}

// The texture to draw an image with. False when the image still waits for one:
// its pixels are kept and the back end cannot make the texture yet.
bool textureOf(TImage &image, const platform::Texture *&texture)
{
    if (!image.texture && image.pendingPixels && platform::hasBackend()) {
        platform::makeImageTexture(image, *image.pendingPixels);
        if (image.texture)
            image.pendingPixels.reset();
    }
    if (!image.texture && image.pendingPixels)
        return false;
    texture = image.texture.get();
    return true;
}

// A large picture drawn as the rectangles holding its visible pixels, the
// wholly opaque ones without blending when nothing else would show through.
// False when the picture is drawn whole instead.
bool drawFootprint(const TImage &image, const platform::Texture &texture, float x, float y)
{
    const platform::Footprint *footprint = image.footprint.get();
    // A multiplying blend darkens where the picture is transparent too.
    if (!footprint || !footprint->ready || !footprint->isUseful || state.blend == BLEND_SHADE)
        return false;
    // Turned by other than quarter turns, the pieces' shared edges would meet
    // at points the rasteriser rounds apart, leaving gaps or pixels drawn twice.
    if (!((state.xy == 0 && state.yx == 0) || (state.xx == 0 && state.yy == 0)))
        return false;
    const bool solidWhereOpaque = state.blend == BLEND_ALPHA && (state.colour >> 24) == 255;
    const float texW = static_cast<float>(texture.width);
    const float texH = static_cast<float>(texture.height);
    const platform::DrawInfo info =
        platform::currentDrawInfo(platform::DrawKind::Image, &image, x, y);
    const int blend = state.blend;
    for (const platform::FootprintRect &rect : footprint->rects) {
        platform::LocalQuad quad;
        quad.x0 = static_cast<float>(rect.x0) - image.handleX;
        quad.y0 = static_cast<float>(rect.y0) - image.handleY;
        quad.x1 = static_cast<float>(rect.x1) - image.handleX;
        quad.y1 = static_cast<float>(rect.y1) - image.handleY;
        quad.u0 = static_cast<float>(image.pageX + rect.x0) / texW;
        quad.u1 = static_cast<float>(image.pageX + rect.x1) / texW;
        quad.v0 = static_cast<float>(image.pageY + rect.y0) / texH;
        quad.v1 = static_cast<float>(image.pageY + rect.y1) / texH;
        state.blend = rect.opaque && solidWhereOpaque ? BLEND_SOLID : blend;
        platform::drawLocalQuad(&texture, quad, x, y, info);
    }
    state.blend = blend;
    return true;
}

} // namespace

namespace platform {

void drawLocalQuad(const Texture *texture, const LocalQuad &quad, float x, float y,
                   DrawInfo info)
{
    const float px = x + state.originX;
    const float py = y + state.originY;
    const Vertex corners[4] = {
        place(px, py, quad.x0, quad.y0, quad.u0, quad.v0),
        place(px, py, quad.x1, quad.y0, quad.u1, quad.v0),
        place(px, py, quad.x1, quad.y1, quad.u1, quad.v1),
        place(px, py, quad.x0, quad.y1, quad.u0, quad.v1),
    };
    fillMeter().addQuad(corners);
    backend().drawQuad(texture, state.blend, corners, info);
}

DrawInfo currentDrawInfo(DrawKind kind, const TImage *image, float x, float y)
{
    DrawInfo info;
    info.kind = kind;
    info.image = image;
    info.x = x + state.originX;
    info.y = y + state.originY;
    info.rotation = state.rotation;
    info.scaleX = state.scaleX;
    info.scaleY = state.scaleY;
    info.r = state.r;
    info.g = state.g;
    info.b = state.b;
    info.alpha = state.alpha;
    info.blend = state.blend;
    return info;
}

void resetRenderState()
{
    state.r = state.g = state.b = 255;
    state.alpha = 1;
    state.blend = BLEND_ALPHA;
    state.rotation = 0;
    state.scaleX = state.scaleY = 1;
    state.originX = state.originY = 0;
    updateColour();
    updateTransform();
    SetFont(nullptr);
}

void layer::resetView()
{
    const int w = backend().displayWidth();
    const int h = backend().displayHeight();
    if (w > 0 && h > 0) {
        state.virtualW = static_cast<float>(w);
        state.virtualH = static_cast<float>(h);
    }
    state.viewX = state.viewY = 0;
    state.viewW = std::max(w, 0);
    state.viewH = std::max(h, 0);
    pushView();
}

void layer::resetAllRenderState()
{
    state = RenderState();
    canvases.clear();
    resetRenderState();
    if (hasBackend()) {
        backend().setLineWidth(state.lineWidth);
        resetView();
    }
}

} // namespace platform

using platform::backend;

// ---- Render state ---------------------------------------------------------------

void SetColor(int r, int g, int b)
{
    state.r = clampChannel(r);
    state.g = clampChannel(g);
    state.b = clampChannel(b);
    updateColour();
}

void GetColor(int &r, int &g, int &b)
{
    r = state.r;
    g = state.g;
    b = state.b;
}

void SetAlpha(float a)
{
    state.alpha = a;
    updateColour();
}

float GetAlpha()
{
    return state.alpha;
}

void SetBlend(int mode)
{
    // An unknown mode would reach the back end as nothing it can draw; keep the last good one.
    if (mode >= BLEND_MASK && mode <= BLEND_PREMULTIPLIED)
        state.blend = mode;
    updateColour();
}

int GetBlend()
{
    return state.blend;
}

void SetRotation(float degrees)
{
    if (degrees == state.rotation)
        return; // most sprites draw unturned: skip the trigonometry
    state.rotation = degrees;
    updateTransform();
}

float GetRotation()
{
    return state.rotation;
}

void SetPlainState(float alpha)
{
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(alpha);
}

void SetScale(float sx, float sy)
{
    state.scaleX = sx;
    state.scaleY = sy;
    updateTransform();
}

void GetScale(float &sx, float &sy)
{
    sx = state.scaleX;
    sy = state.scaleY;
}

void SetOrigin(float x, float y)
{
    state.originX = x;
    state.originY = y;
}

void GetOrigin(float &x, float &y)
{
    x = state.originX;
    y = state.originY;
}

void SetViewport(int x, int y, int w, int h)
{
    state.viewX = x;
    state.viewY = y;
    state.viewW = std::max(w, 0);
    state.viewH = std::max(h, 0);
    pushView();
}

void GetViewport(int &x, int &y, int &w, int &h)
{
    x = state.viewX;
    y = state.viewY;
    w = state.viewW;
    h = state.viewH;
}

void SetClsColor(int r, int g, int b)
{
    state.clsR = clampChannel(r);
    state.clsG = clampChannel(g);
    state.clsB = clampChannel(b);
}

void GetClsColor(int &r, int &g, int &b)
{
    r = state.clsR;
    g = state.clsG;
    b = state.clsB;
}

void SetLineWidth(float w)
{
    state.lineWidth = w > 0 ? w : 0;
    if (platform::hasBackend())
        backend().setLineWidth(state.lineWidth);
}

float GetLineWidth()
{
    return state.lineWidth;
}

// ---- Virtual resolution and frame ------------------------------------------------

void SetVirtualSize(float w, float h)
{
    // A space of no size (or NaN) cannot be stretched over the window.
    if (!(w > 0 && h > 0))
        return;
    state.virtualW = w;
    state.virtualH = h;
    pushView();
}

float VirtualWidth()
{
    return state.virtualW;
}

float VirtualHeight()
{
    return state.virtualH;
}

float MouseVirtualX()
{
    const float x = platform::layer::input().mouseX();
    const int w = backend().displayWidth();
    return w > 0 && state.virtualW > 0 ? x * state.virtualW / static_cast<float>(w) : x;
}

float MouseVirtualY()
{
    const float y = platform::layer::input().mouseY();
    const int h = backend().displayHeight();
    return h > 0 && state.virtualH > 0 ? y * state.virtualH / static_cast<float>(h) : y;
}

void Cls()
{
    backend().clear(state.clsR, state.clsG, state.clsB);
}

void Flip(int sync)
{
    platform::Backend &machine = backend();
    machine.present();
    // Vertical sync is asked for in full screen, but drivers may refuse or
    // ignore it and a virtual display has none: in every mode the frame end
    // waits out what is left of the frame's budget. Where the display did wait,
    // nothing is left.
    if (sync != -1) {
        framePacer.restart();
        return;
    }
    const std::int64_t wait = framePacer.waitAt(machine.micros());
    if (wait > 0)
        machine.sleepMicros(wait);
}

// ---- Drawing ------------------------------------------------------------------------

void DrawImage(const TImagePtr &image, float x, float y, int frame)
{
    if (!image || frame < 0 || frame >= image->frames)
        return;
    const platform::Texture *texture = nullptr;
    if (!textureOf(*image, texture))
        return;
    if (texture && image->frames == 1 && drawFootprint(*image, *texture, x, y))
        return;
    platform::LocalQuad quad;
    quad.x0 = -image->handleX;
    quad.y0 = -image->handleY;
    quad.x1 = static_cast<float>(image->width) - image->handleX;
    quad.y1 = static_cast<float>(image->height) - image->handleY;
    if (texture) {
        // The frame's rectangle of the texture, which may be a page shared with others.
        const float left = static_cast<float>(image->pageX + image->width * frame);
        const float top = static_cast<float>(image->pageY);
        const float texW = static_cast<float>(texture->width);
        const float texH = static_cast<float>(texture->height);
        quad.u0 = left / texW;
        quad.u1 = (left + static_cast<float>(image->width)) / texW;
        quad.v0 = top / texH;
        quad.v1 = (top + static_cast<float>(image->height)) / texH;
    }
    platform::drawLocalQuad(texture, quad, x, y,
                            platform::currentDrawInfo(platform::DrawKind::Image, image.get(), x, y));
}

void DrawImageRegion(const TImagePtr &image, float x, float y, float w, float h, float sx, float sy,
                     float sw, float sh, float hx, float hy, int frame)
{
    if (!image || frame < 0 || frame >= image->frames || image->width <= 0 || image->height <= 0)
        return;
    // An empty source rectangle shows nothing, and its handle scale would divide by zero.
    if (sw == 0 || sh == 0)
        return;
    const platform::Texture *texture = nullptr;
    if (!textureOf(*image, texture))
        return;
    platform::LocalQuad quad;
    quad.x0 = -hx * w / sw;
    quad.y0 = -hy * h / sh;
    quad.x1 = quad.x0 + w;
    quad.y1 = quad.y0 + h;
    if (texture) {
        const float left = static_cast<float>(image->pageX + image->width * frame) + sx;
        const float top = static_cast<float>(image->pageY) + sy;
        const float texW = static_cast<float>(texture->width);
        const float texH = static_cast<float>(texture->height);
        quad.u0 = left / texW;
        quad.u1 = (left + sw) / texW;
        quad.v0 = top / texH;
        quad.v1 = (top + sh) / texH;
    }
    // A part of a wholly opaque picture (a scrolling sky) needs no blending.
    const int blend = state.blend;
    if (image->footprint && image->footprint->ready && image->footprint->fullyOpaque &&
        blend == BLEND_ALPHA && (state.colour >> 24) == 255)
        state.blend = BLEND_SOLID;
    platform::drawLocalQuad(texture, quad, x, y,
                            platform::currentDrawInfo(platform::DrawKind::Image, image.get(), x, y));
    state.blend = blend;
}

void DrawRect(float x, float y, float w, float h)
{
    platform::LocalQuad quad;
    quad.x1 = w;
    quad.y1 = h;
    platform::drawLocalQuad(nullptr, quad, x, y,
                            platform::currentDrawInfo(platform::DrawKind::Rect, nullptr, x, y));
}

void DrawLine(float x1, float y1, float x2, float y2, int lastPixel)
{
    // The end points go through the drawing transform; the line is then a band of
    // the line width in virtual pixels (not scaled), centred on pixel centres, with
    // square ends reaching half a width past each end point it covers.
    const float px = x1 + state.originX;
    const float py = y1 + state.originY;
    const Vertex from = place(px, py, 0, 0, 0, 0);
    const Vertex to = place(px, py, x2 - x1, y2 - y1, 1, 0);
    const float sx = from.x + 0.5f, sy = from.y + 0.5f;
    float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float half = state.lineWidth * 0.5f;
    if (length > 1e-6f) {
        dx /= length;
        dy /= length;
    } else {
        dx = 1;
        dy = 0;
    }
    const float startAt = -half;
    const float endAt = lastPixel ? length + half : length - half;
    if (endAt <= startAt || half <= 0)
        return;
    const float nx = -dy * half, ny = dx * half;
    Vertex quad[4];
    const float along[4] = {startAt, endAt, endAt, startAt};
    const float side[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = sx + dx * along[i] + nx * side[i];
        quad[i].y = sy + dy * along[i] + ny * side[i];
        quad[i].u = i == 1 || i == 2 ? 1.0f : 0.0f;
        quad[i].v = i >= 2 ? 1.0f : 0.0f;
        quad[i].color = state.colour;
    }
    platform::fillMeter().addQuad(quad);
    backend().drawQuad(nullptr, state.blend, quad,
                       platform::currentDrawInfo(platform::DrawKind::Line, nullptr, x1, y1));
}

void DrawOval(float x, float y, float w, float h)
{
    // A fan around the centre, given to the back end as a triangle list. More
    // segments for bigger ovals, so the rim stays round on screen.
    const float rx = w * 0.5f, ry = h * 0.5f;
    const float onScreen = std::max(std::abs(rx * state.scaleX), std::abs(ry * state.scaleY));
    const int segments = std::clamp(static_cast<int>(onScreen), 12, 128);
    static std::vector<Vertex> fan;
    fan.clear();
    fan.reserve(static_cast<std::size_t>(segments) * 3);
    const float px = x + state.originX;
    const float py = y + state.originY;
    const Vertex centre = place(px, py, rx, ry, 0.5f, 0.5f);
    auto rim = [&](int i) {
        const double angle = 2.0 * std::numbers::pi * i / segments;
        const auto cx = static_cast<float>(std::cos(angle)), sy = static_cast<float>(std::sin(angle));
        return place(px, py, rx + rx * cx, ry + ry * sy, 0.5f + 0.5f * cx, 0.5f + 0.5f * sy);
    };
    Vertex previous = rim(0);
    for (int i = 1; i <= segments; ++i) {
        const Vertex next = i == segments ? rim(0) : rim(i);
        fan.push_back(centre);
        fan.push_back(previous);
        fan.push_back(next);
        previous = next;
    }
    platform::fillMeter().addTriangles(fan.data(), static_cast<int>(fan.size()));
    backend().drawTriangles(nullptr, state.blend, fan.data(), static_cast<int>(fan.size()),
                            platform::currentDrawInfo(platform::DrawKind::Oval, nullptr, x, y));
}

// ---- Canvases ---------------------------------------------------------------------------

TImagePtr CreateCanvas(int w, int h)
{
    if (!platform::hasBackend() || w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return nullptr;
    std::shared_ptr<platform::Texture> texture = backend().createCanvas(w, h);
    if (!texture)
        return nullptr;
    auto image = std::make_shared<TImage>();
    image->width = w;
    image->height = h;
    image->flags = IMAGE_FILTERED;
    image->texture = std::move(texture);
    return image;
}

bool BeginCanvas(const TImagePtr &canvas, float virtualW, float virtualH, int start)
{
    // A few levels of canvases within canvases are plenty; more is a fault of the caller.
    if (!canvas || !canvas->texture || canvases.size() >= 4 || !(virtualW > 0 && virtualH > 0) ||
        !backend().beginCanvas(*canvas->texture, start))
        return false;
    canvases.push_back({canvas->width, canvas->height,
                        {state.virtualW, state.virtualH, state.viewX, state.viewY, state.viewW, state.viewH}});
    state.virtualW = virtualW;
    state.virtualH = virtualH;
    state.viewX = state.viewY = 0;
    state.viewW = static_cast<int>(std::ceil(virtualW));
    state.viewH = static_cast<int>(std::ceil(virtualH));
    pushView();
    return true;
}

void EndCanvas()
{
    if (canvases.empty())
        return;
    backend().endCanvas();
    const View outer = canvases.back().outer;
    canvases.pop_back();
    state.virtualW = outer.virtualW;
    state.virtualH = outer.virtualH;
    state.viewX = outer.x;
    state.viewY = outer.y;
    state.viewW = outer.w;
    state.viewH = outer.h;
    pushView();
}

bool CanvasLost(const TImagePtr &canvas)
{
    return !canvas || !canvas->texture || backend().isCanvasLost(*canvas->texture);
}
