#include "platform/GlRenderer.h"

#include "platform/GlFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The renderer's context, its view and its blend, and what is read back from
// the drawable.
namespace platform {

unsigned GlRenderer::nextGeneration = 1;

GlRenderer::GlRenderer() : gl(std::make_unique<GlFunctions>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(ProcLoader loader, GlProfile glProfile, int w, int h)
{
    // A previous context must have been released while it was current.
    life.reset();
    forgetHeld();
    programs = {};
    batch.forget();
    whiteTexture = 0;
    profile = glProfile;
    *gl = {};
    if (const std::string missing = gl->load(loader); !missing.empty()) {
        lastError = "missing " + missing;
        return false;
    }
    const bool needsVertexArray = profile == GlProfile::Core33 || profile == GlProfile::Es30;
    if (needsVertexArray && !(gl->GenVertexArrays && gl->BindVertexArray && gl->DeleteVertexArrays)) {
        lastError = "missing glGenVertexArrays";
        return false;
    }
    while (gl->GetError() != GL_NO_ERROR) {
    }
    if (!programs.build(*gl, profile, lastError)) {
        release();
        return false;
    }

    batch.create(*gl, needsVertexArray);

    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->ActiveTexture(GL_TEXTURE0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl->GenTextures(1, &whiteTexture);
    gl->BindTexture(GL_TEXTURE_2D, whiteTexture);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    boundTexture = whiteTexture;

    gl->Disable(GL_DEPTH_TEST);
    gl->Disable(GL_CULL_FACE);
    appliedBlend = 0;
    usedProgram = 0;
    batch.texture = whiteTexture;
    batch.blend = BLEND_ALPHA;
    batch.nearest = false;
    batch.filtered = false;
    applyBlend(BLEND_ALPHA);

    generation = nextGeneration++;
    life = std::make_shared<GlContextLife>();
    life->generation = generation;
    if (!viewSet) {
        // Until told otherwise, the virtual space is the drawable itself.
        virtualW = float(std::max(w, 1));
        virtualH = float(std::max(h, 1));
        viewW = w;
        viewH = h;
    }
    setDrawableSize(w, h);

    if (const GLenum error = gl->GetError(); error != GL_NO_ERROR) {
        lastError = "GL error " + std::to_string(error) + " while setting up";
        release();
        return false;
    }
    return true;
}

void GlRenderer::release()
{
    // The caller keeps the context current until this returns, so the names
    // can still be given back; textures are left to die with the context.
    while (canvas)
        endCanvas();
    forgetHeld(); // their names die with the context
    readBackTextures();
    remakeable.clear();
    stretchedTextures.clear(); // their copies die with the context
    stretchedBytes = 0;
    deleteDeadTextures();
    if (whiteTexture)
        gl->DeleteTextures(1, &whiteTexture);
    batch.release(*gl);
    programs.release(*gl);
    whiteTexture = 0;
    life.reset();
    generation = 0;
    boundTexture = 0;
    usedProgram = 0;
    appliedBlend = 0;
}

std::string GlRenderer::describe() const
{
    if (!life)
        return "no context";
    auto text = [this](GLenum name) {
        const GLubyte *s = gl->GetString(name);
        return s ? std::string(reinterpret_cast<const char *>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

void GlRenderer::setDrawableSize(int w, int h)
{
    flush();
    if (screen.holding && !screen.ops.empty())
        drawHeldWhole();
    damage.invalidate();
    damage.begin(std::max(w, 0), std::max(h, 0));
    drawableW = std::max(w, 0);
    drawableH = std::max(h, 0);
    if (!life)
        return;
    gl->Viewport(0, 0, drawableW, drawableH);
    const bool wasSet = viewSet;
    setView(virtualW, virtualH, viewX, viewY, viewW, viewH);
    viewSet = wasSet;
}

void GlRenderer::setView(float vwidth, float vheight, int vx, int vy, int vw, int vh)
{
    flush();
    viewSet = true;
    virtualW = vwidth > 0 ? vwidth : 1;
    virtualH = vheight > 0 ? vheight : 1;
    viewX = vx;
    viewY = vy;
    viewW = vw;
    viewH = vh;
    if (!canvas) {
        screenVirtualW = virtualW;
        screenVirtualH = virtualH;
    }
    if (!life)
        return;
    // A canvas is sampled with its first row at the top, where the GL puts a
    // framebuffer's first row at the bottom: its picture is drawn upside down.
    const float sx = 2.0f / virtualW, sy = canvas ? 2.0f / virtualH : -2.0f / virtualH;
    programs.setView(*gl, sx, sy, -1.0f, canvas ? -1.0f : 1.0f);
    const GlPrograms::Program &current = programs.forBlend(appliedBlend);
    gl->UseProgram(current.id);
    usedProgram = current.id;
    applyScissor();
}

void GlRenderer::applyScissor()
{
    // The viewport's edges in real pixels, rounded so that adjacent viewports
    // share an edge without a gap.
    const int targetW = canvas ? canvas->width : drawableW;
    const int targetH = canvas ? canvas->height : drawableH;
    const float kx = targetW / virtualW, ky = targetH / virtualH;
    auto edge = [](float v, int limit) {
        return std::clamp(static_cast<int>(std::lround(v)), 0, limit);
    };
    const int left = edge(viewX * kx, targetW), right = edge((viewX + float(viewW)) * kx, targetW);
    const int top = edge(viewY * ky, targetH), bottom = edge((viewY + float(viewH)) * ky, targetH);
    // A scissor over the whole drawable is switched off: some GLs then clear by
    // drawing a quad instead of clearing the buffer outright.
    const bool whole = left == 0 && top == 0 && right == targetW && bottom == targetH;
    if (whole) {
        gl->Disable(GL_SCISSOR_TEST);
    } else {
        gl->Enable(GL_SCISSOR_TEST);
        // A canvas is upside down (see setView).
        gl->Scissor(left, canvas ? top : targetH - bottom, std::max(right - left, 0),
                    std::max(bottom - top, 0));
    }
}

void GlRenderer::clear(int r, int g, int b)
{
    flush();
    if (!life)
        return;
    const float red = std::clamp(r, 0, 255) / 255.0f, green = std::clamp(g, 0, 255) / 255.0f,
                blue = std::clamp(b, 0, 255) / 255.0f;
    if (tracksScreen()) {
        trackClear(screen, damage, red, green, blue);
        if (screen.holding)
            return;
    } else if (tracksPass()) {
        trackClear(pass.held, passGrid(), red, green, blue);
        if (pass.held.holding)
            return;
    } else if (canvas) {
        const PixelRect clip = clipRect();
        canvas->markDirtyTexels(clip.x0, clip.y0, clip.x1, clip.y1);
    }
    gl->ClearColor(red, green, blue, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::applyBlend(int blend)
{
    const GlPrograms::Program &program = programs.forBlend(blend);
    if (usedProgram != program.id) {
        gl->UseProgram(program.id);
        usedProgram = program.id;
    }
    // In a canvas the colour is kept premultiplied by its coverage, which the
    // alpha channel accumulates, so drawing the canvas with BLEND_PREMULTIPLIED
    // gives what drawing the same shapes straight onto the screen would.
    const auto blendFunc = [this](GLenum source, GLenum destination, GLenum alphaSource,
                                  GLenum alphaDestination) {
        if (canvas)
            gl->BlendFuncSeparate(source, destination, alphaSource, alphaDestination);
        else
            gl->BlendFunc(source, destination);
    };
    switch (blend) {
    case BLEND_MASK:
    case BLEND_SOLID:
        gl->Disable(GL_BLEND);
        break;
    case BLEND_LIGHT:
        gl->Enable(GL_BLEND);
        blendFunc(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BLEND_SHADE:
        gl->Enable(GL_BLEND);
        gl->BlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    case BLEND_PREMULTIPLIED:
        gl->Enable(GL_BLEND);
        gl->BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        gl->Enable(GL_BLEND);
        blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    appliedBlend = blend;
}

void GlRenderer::finish()
{
    flush();
    if (life)
        gl->Finish();
}

TPixmap GlRenderer::grab(int x, int y, int w, int h)
{
    flush();
    if (screen.holding && !screen.ops.empty())
        drawHeldWhole(); // read as drawn so far
    TPixmap out;
    out.width = std::max(w, 0);
    out.height = std::max(h, 0);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + out.width, drawableW), y1 = std::min(y + out.height, drawableH);
    if (!life || x0 >= x1 || y0 >= y1)
        return out;
    const int rw = x1 - x0, rh = y1 - y0;
    std::vector<std::uint8_t> rows(static_cast<size_t>(rw) * rh * 4);
    gl->ReadPixels(x0, drawableH - y1, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom to top; the screen has no transparency, so alpha is opaque.
    for (int row = 0; row < rh; ++row) {
        const std::uint8_t *src = &rows[static_cast<size_t>(rh - 1 - row) * rw * 4];
        std::uint8_t *dst = &out.pixels[(static_cast<size_t>(y0 - y + row) * out.width + (x0 - x)) * 4];
        for (int i = 0; i < rw; ++i) {
            dst[i * 4] = src[i * 4];
            dst[i * 4 + 1] = src[i * 4 + 1];
            dst[i * 4 + 2] = src[i * 4 + 2];
        }
    }
    return out;
}

} // namespace platform
