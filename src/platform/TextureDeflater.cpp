/*
 * Compresses a texture's read-back RGBA pixels with zlib on an async worker and later inflates
 * them back into it. start stores a weak reference and the texture's change count, then launches
 * the job; isDone polls without blocking, and take collects the result, after which the future is
 * invalid and isBusy turns false.
 */
#include "platform/TextureDeflater.h"

#include "platform/GlTexture.h"

#include <algorithm>
#include <chrono>

#include <zlib.h>

namespace platform {

void TextureDeflater::start(const GlTexture &texture, std::vector<std::uint8_t> pixels)
{
    packing.texture = texture.weak_from_this();
    packing.changes = texture.changes;
    // The pixels move into the worker's lambda; a failed compress2 yields an empty vector rather
    // than an exception.
    packing.pixels = std::async(std::launch::async, [pixels = std::move(pixels)] {
        uLongf size = compressBound(static_cast<uLong>(pixels.size()));
        std::vector<std::uint8_t> packed(size);
        // The fastest level: a page's empty space is most of what it saves.
        if (compress2(packed.data(), &size, pixels.data(), static_cast<uLong>(pixels.size()), 1) != Z_OK)
            return std::vector<std::uint8_t>();
        packed.resize(size);
        packed.shrink_to_fit();
        return packed;
    });
}

bool TextureDeflater::isDone() const
{
    return packing.pixels.valid() &&
           packing.pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TextureDeflater::Deflated TextureDeflater::take()
{
    Deflated done;
    done.pixels = packing.pixels.get();
    done.texture = packing.texture.lock();
    done.changes = packing.changes;
    packing.texture.reset();
    return done;
}

void TextureDeflater::inflate(const GlTexture &texture)
{
    // Four bytes per pixel, zeroed: a 256 by 128 texture gets 131072 bytes.
    texture.pixels.assign(static_cast<std::size_t>(texture.width) * texture.height * 4, 0);
    uLongf size = static_cast<uLongf>(texture.pixels.size());
    // Cannot fail on what start made; were it ever to, the picture shows as
    // transparent rather than as garbage.
    if (uncompress(texture.pixels.data(), &size, texture.deflated.data(),
                   static_cast<uLong>(texture.deflated.size())) != Z_OK ||
        size != texture.pixels.size())
        std::fill(texture.pixels.begin(), texture.pixels.end(), 0);
    // Swapping with an empty vector also releases the packed copy's capacity.
    std::vector<std::uint8_t>().swap(texture.deflated);
}

} // namespace platform
