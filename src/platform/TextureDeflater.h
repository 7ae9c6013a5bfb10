#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

// Keeps the pixels of idle textures deflated. GlRenderer reads back a texture
// only the GL holds and has not drawn for a few seconds; the deflater packs
// those pixels on a worker thread, one texture at a time, while the game runs
// on, and the renderer then gives up the texture's GL storage. The pages of
// pictures another screen shows are mostly empty space, so they pack small.
namespace platform {

class GlTexture;

class TextureDeflater {
public:
    // What the worker made of one texture.
    struct Deflated {
        std::shared_ptr<const GlTexture> texture; // null when it died meanwhile
        unsigned changes = 0; // its count of changes when it was read back
        std::vector<std::uint8_t> pixels; // empty when deflating failed
    };

    // Starts packing `pixels`, just read back from `texture`.
    void start(const GlTexture &texture, std::vector<std::uint8_t> pixels);
    // A texture is being packed, or packed and not taken yet.
    bool isBusy() const { return packing.pixels.valid(); }
    // The worker has finished packing.
    bool isDone() const;
    // Waits for the worker and hands over what it made.
    Deflated take();

    // Unpacks the texture's pixels from its deflated copy, which it drops.
    static void inflate(const GlTexture &texture);

private:
    // The texture being deflated, as it was when read back.
    struct Packing {
        std::weak_ptr<const GlTexture> texture;
        unsigned changes = 0;
        std::future<std::vector<std::uint8_t>> pixels;
    };
    Packing packing;
};

} // namespace platform
