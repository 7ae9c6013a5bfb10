#include "platform/GlRenderer.h"

#include "platform/GlFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

unsigned GlRenderer::nextGeneration = 1;

GlRenderer::GlRenderer() : gl(std::make_unique<GlFunctions>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(ProcLoader loader, GlProfile glProfile, int w, int h)
{
    // A previous context must have been released while it was current.
    life.reset();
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
    batch.minFilter = batch.magFilter = 0;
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
    readBackTextures();
    remakeable.clear();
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
    drawableW = std::max(w, 0);
    drawableH = std::max(h, 0);
    if (!life)
        return;
    gl->Viewport(0, 0, drawableW, drawableH);
    const bool wasSet = viewSet;
    setView(virtualW, virtualH, viewX, viewY, viewW, viewH);
    viewSet = wasSet;
}

std::shared_ptr<GlTexture> GlRenderer::createTexture(const TPixmap &pixmap, int flags)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(pixmap.width, 0);
    texture->height = std::max(pixmap.height, 0);
    texture->flags = flags;
    texture->pixels = pixmap.pixels;
    texture->pixels.resize(static_cast<size_t>(texture->width) * texture->height * 4);
    return texture;
}

std::shared_ptr<GlTexture> GlRenderer::createTextureFrom(int w, int h, int flags,
                                                         std::function<bool(TPixmap &)> load)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(w, 0);
    texture->height = std::max(h, 0);
    texture->flags = flags;
    texture->load = std::move(load);
    return texture;
}

bool GlRenderer::hasMipmaps(const GlTexture &texture) const
{
    return (texture.flags & IMAGE_MIPMAPPED) && gl->GenerateMipmap &&
           (profile != GlProfile::Es20 || (isPowerOfTwo(texture.width) && isPowerOfTwo(texture.height)));
}

void GlRenderer::upload(const GlTexture &texture)
{
    if (!life)
        return;
    const bool mipmapped = hasMipmaps(texture);
    const bool filtered = texture.flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED);
    GLuint id = 0;
    gl->GenTextures(1, &id);
    gl->BindTexture(GL_TEXTURE_2D, id);
    boundTexture = id;
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      mipmapped ? GL_LINEAR_MIPMAP_LINEAR : filtered ? GL_LINEAR : GL_NEAREST);
    const GLint internalFormat = profile == GlProfile::Es20 ? GL_RGBA : GL_RGBA8;
    if (texture.isCanvas) {
        // Drawn into, never loaded: storage and a framebuffer around it.
        gl->TexImage2D(GL_TEXTURE_2D, 0, internalFormat, texture.width, texture.height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        GLuint framebuffer = 0;
        gl->GenFramebuffers(1, &framebuffer);
        gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
        if (gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            gl->ClearColor(0, 0, 0, 0);
            gl->Clear(GL_COLOR_BUFFER_BIT);
        } else {
            gl->DeleteFramebuffers(1, &framebuffer);
            framebuffer = 0;
        }
        gl->BindFramebuffer(GL_FRAMEBUFFER, canvas ? canvas->framebuffer : 0);
        texture.framebuffer = framebuffer;
        texture.id = id;
        texture.generation = generation;
        texture.context = life;
        texture.stale = false;
        texture.sampledNearest = false;
        remakeable.push_back(texture.weak_from_this());
        return;
    }
    TPixmap loaded;
    if (!texture.deflated.empty())
        TextureDeflater::inflate(texture);
    const std::uint8_t *pixels = texture.pixels.data();
    if (texture.load) {
        // Read again for this context; a file gone since shows as transparent.
        const std::size_t bytes = static_cast<std::size_t>(texture.width) * texture.height * 4;
        if (!texture.load(loaded) || loaded.width != texture.width ||
            loaded.height != texture.height || loaded.pixels.size() != bytes)
            loaded.pixels.assign(bytes, 0);
        pixels = loaded.pixels.data();
    }
    gl->TexImage2D(GL_TEXTURE_2D, 0, internalFormat, texture.width, texture.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, pixels);
    if (mipmapped)
        gl->GenerateMipmap(GL_TEXTURE_2D);
    texture.id = id;
    texture.generation = generation;
    texture.context = life;
    texture.stale = false;
    texture.sampledNearest = false;
    if (texture.load)
        remakeable.push_back(texture.weak_from_this());
    if (!texture.load && !texture.pixels.empty() && canReadBack()) {
        // A software GL keeps its textures in our memory: one copy is enough.
        std::vector<std::uint8_t>().swap(texture.pixels);
        heldByGl.push_back(texture.weak_from_this());
    }
}

bool GlRenderer::canReadBack() const
{
    // Only desktop GL reads a texture back (OpenGL ES has no glGetTexImage).
    return (profile == GlProfile::Core33 || profile == GlProfile::Compat21) && gl->GetTexImage;
}

void GlRenderer::readBackTextures()
{
    for (const auto &held : heldByGl) {
        const std::shared_ptr<const GlTexture> texture = held.lock();
        if (!texture || texture->generation != generation || !texture->id || !texture->pixels.empty())
            continue;
        texture->pixels.resize(static_cast<std::size_t>(texture->width) * texture->height * 4);
        gl->BindTexture(GL_TEXTURE_2D, texture->id);
        gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels.data());
    }
    heldByGl.clear();
}

void GlRenderer::updateTexture(GlTexture &texture, int x, int y, int w, int h,
                               const std::uint8_t *rgba)
{
    // Keep the part that lies inside the texture.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, texture.width), y1 = std::min(y + h, texture.height);
    if (x0 >= x1 || y0 >= y1 || !rgba || texture.load)
        return;
    if (!texture.deflated.empty())
        TextureDeflater::inflate(texture);
    ++texture.changes;
    // A page filled while pictures load goes to the GL at its first change, so
    // that its copy here is given up at once rather than when first drawn.
    if (life && canReadBack() && texture.generation != generation && !texture.pixels.empty())
        upload(texture);
    if (texture.pixels.empty()) {
        // Held by the GL alone, so uploaded in this context: change it there.
        if (!life || texture.generation != generation)
            return;
        if (batch.texture == texture.id)
            flush(); // quads batched before the update show the pixels they were drawn with
        gl->BindTexture(GL_TEXTURE_2D, texture.id);
        boundTexture = texture.id;
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, w);
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                          rgba + (static_cast<size_t>(y0 - y) * w + (x0 - x)) * 4);
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // The reduced copies are made once, when the texture is next drawn.
        texture.stale = texture.stale || hasMipmaps(texture);
        return;
    }
    for (int row = y0; row < y1; ++row)
        std::memcpy(&texture.pixels[(static_cast<size_t>(row) * texture.width + x0) * 4],
                    rgba + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4,
                    static_cast<size_t>(x1 - x0) * 4);
    if (!life || texture.generation != generation)
        return; // uploaded whole when next drawn
    if (!texture.stale) {
        texture.staleX0 = x0;
        texture.staleY0 = y0;
        texture.staleX1 = x1;
        texture.staleY1 = y1;
    } else {
        texture.staleX0 = std::min(texture.staleX0, x0);
        texture.staleY0 = std::min(texture.staleY0, y0);
        texture.staleX1 = std::max(texture.staleX1, x1);
        texture.staleY1 = std::max(texture.staleY1, y1);
    }
    texture.stale = true;
}

void GlRenderer::uploadStale(const GlTexture &texture)
{
    // Quads batched before the update show the pixels they were drawn with.
    if (batch.texture == texture.id)
        flush();
    texture.stale = false;
    const int x0 = texture.staleX0, y0 = texture.staleY0;
    const int x1 = texture.staleX1, y1 = texture.staleY1;
    gl->BindTexture(GL_TEXTURE_2D, texture.id);
    boundTexture = texture.id;
    if (texture.pixels.empty()) {
        // Its pixels went to the GL as they changed; only the reduced copies are left.
    } else if (profile == GlProfile::Es20) {
        // No row length there: send whole rows.
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, texture.width, y1 - y0, GL_RGBA,
                          GL_UNSIGNED_BYTE, &texture.pixels[static_cast<size_t>(y0) * texture.width * 4]);
    } else {
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, texture.width);
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                          &texture.pixels[(static_cast<size_t>(y0) * texture.width + x0) * 4]);
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (hasMipmaps(texture))
        gl->GenerateMipmap(GL_TEXTURE_2D);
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
    gl->ClearColor(std::clamp(r, 0, 255) / 255.0f, std::clamp(g, 0, 255) / 255.0f,
                   std::clamp(b, 0, 255) / 255.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::triangles(const Texture *texture, int blend, const Vertex *list, int count)
{
    // Each triangle rides in a quad whose second triangle has no area, so
    // everything shares one index buffer and one batch.
    for (int i = 0; i + 2 < count; i += 3) {
        const Vertex corners[4] = {list[i], list[i + 1], list[i + 2], list[i + 2]};
        quad(texture, blend, corners);
    }
}

bool GlRenderer::isTexelForPixel(const GlTexture &texture, const Vertex (&c)[4]) const
{
    // Unturned and unmirrored: corners in the order top-left, top-right,
    // bottom-right, bottom-left with the texture the same way round.
    if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x ||
        c[0].u != c[3].u || c[1].u != c[2].u || c[0].v != c[1].v || c[2].v != c[3].v)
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

void GlRenderer::changeBatch(unsigned name, int blend, const GlTexture *texture, bool nearest)
{
    flush();
    batch.texture = name;
    batch.blend = blend;
    batch.nearest = nearest;
    batch.minFilter = batch.magFilter = 0;
    // Decided now, while the texture is sure to live; set when the batch is drawn.
    if (texture && (texture->flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED)) &&
        texture->sampledNearest != nearest) {
        texture->sampledNearest = nearest;
        batch.minFilter = nearest ? GL_NEAREST : hasMipmaps(*texture) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        batch.magFilter = nearest ? GL_NEAREST : GL_LINEAR;
    }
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

void GlRenderer::flush()
{
    if (batch.isEmpty())
        return;
    if (!life) {
        batch.discard();
        return;
    }
    if (boundTexture != batch.texture) {
        gl->BindTexture(GL_TEXTURE_2D, batch.texture);
        boundTexture = batch.texture;
    }
    // Filtering follows the batch: nearest while texels meet pixels one to one.
    if (batch.minFilter) {
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batch.minFilter);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batch.magFilter);
        batch.minFilter = batch.magFilter = 0;
    }
    if (appliedBlend != batch.blend)
        applyBlend(batch.blend);
    batch.draw(*gl);
    ++statDraws;
    if (!life->deadTextures.empty() || !life->deadFramebuffers.empty())
        deleteDeadTextures();
}

void GlRenderer::deleteDeadTextures()
{
    if (life && !life->deadFramebuffers.empty()) {
        gl->DeleteFramebuffers(static_cast<GLsizei>(life->deadFramebuffers.size()),
                               life->deadFramebuffers.data());
        life->deadFramebuffers.clear();
    }
    if (!life || life->deadTextures.empty())
        return;
    gl->DeleteTextures(static_cast<GLsizei>(life->deadTextures.size()), life->deadTextures.data());
    life->deadTextures.clear();
    boundTexture = 0; // deleting a bound texture unbinds it
}

void GlRenderer::endFrame()
{
    ++frame;
    // Every second or so at 60 frames a second.
    if (frame % 64 == 0)
        forgetIdleTextures();
}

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

void GlRenderer::finish()
{
    flush();
    if (life)
        gl->Finish();
}

std::shared_ptr<GlTexture> GlRenderer::createCanvas(int w, int h)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(w, 1);
    texture->height = std::max(h, 1);
    texture->flags = IMAGE_FILTERED;
    texture->isCanvas = true;
    return texture;
}

bool GlRenderer::canDrawIntoCanvases() const
{
    return life && gl->GenFramebuffers && gl->DeleteFramebuffers && gl->BindFramebuffer &&
           gl->FramebufferTexture2D && gl->CheckFramebufferStatus && gl->BlendFuncSeparate;
}

bool GlRenderer::beginCanvas(GlTexture &texture, bool keep)
{
    if (!texture.isCanvas || !canDrawIntoCanvases())
        return false;
    flush();
    textureName(texture); // storage and framebuffer in this context
    if (!texture.framebuffer)
        return false;
    canvases.push_back(canvas);
    canvas = &texture;
    gl->BindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
    gl->Viewport(0, 0, texture.width, texture.height);
    gl->Disable(GL_SCISSOR_TEST);
    if (!keep) {
        gl->ClearColor(0, 0, 0, 0);
        gl->Clear(GL_COLOR_BUFFER_BIT);
    }
    appliedBlend = -1; // the blend functions differ in a canvas
    return true;
}

void GlRenderer::endCanvas()
{
    if (!canvas)
        return;
    flush();
    // Back to the canvas this one was begun in, or the screen.
    canvas = canvases.empty() ? nullptr : canvases.back();
    if (!canvases.empty())
        canvases.pop_back();
    gl->BindFramebuffer(GL_FRAMEBUFFER, canvas ? canvas->framebuffer : 0);
    gl->Viewport(0, 0, canvas ? canvas->width : drawableW, canvas ? canvas->height : drawableH);
    appliedBlend = -1;
}

bool GlRenderer::isCanvasLost(const GlTexture &texture) const
{
    return !life || texture.generation != generation;
}

TPixmap GlRenderer::grab(int x, int y, int w, int h)
{
    flush();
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
