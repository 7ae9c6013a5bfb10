#include "platform/GlFunctions.h"
#include "platform/GlRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Textures: made with their pixels here, uploaded to the GL when first drawn
// in a context, changed in place, and read back before a context goes where
// only the GL holds them.
namespace platform {
namespace {

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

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
        uploadCanvas(texture, id, internalFormat);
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
    texture.changedAt = frame;
    // A page filled while pictures load goes to the GL at its first change, so
    // that its copy here is given up at once rather than when first drawn.
    if (life && canReadBack() && texture.generation != generation && !texture.pixels.empty())
        upload(texture);
    if (texture.pixels.empty()) {
        // Held by the GL alone, so uploaded in this context: change it there.
        if (!life || texture.generation != generation)
            return;
        // Quads drawn before the update show the pixels they were drawn with.
        beforeChanging(texture.id);
        texture.markDirtyTexels(x0, y0, x1, y1);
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
    // Quads drawn before the update show the pixels they were drawn with.
    beforeChanging(texture.id);
    texture.stale = false;
    const int x0 = texture.staleX0, y0 = texture.staleY0;
    const int x1 = texture.staleX1, y1 = texture.staleY1;
    if (texture.pixels.empty() || hasMipmaps(texture))
        texture.markDirty(0, 0, 1, 1); // the reduced copies change throughout
    else
        texture.markDirtyTexels(x0, y0, x1, y1);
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

} // namespace platform
