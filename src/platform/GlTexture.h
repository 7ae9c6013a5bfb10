#pragma once

#include "platform/Backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A texture of the real-window back end, made and drawn by GlRenderer.
//
// Textures keep a CPU copy of their pixels, so they can be created before any
// context exists and survive a context being replaced (switching between window
// and full screen): each texture is uploaded again, lazily, to every new context.
namespace platform {

// Lifetime token of one GL context: textures hold it weakly, so one that dies
// after its context is gone does not touch the GL, and one that dies while the
// context lives hands its name back for deletion at a safe point.
struct GlContextLife {
    unsigned generation = 0;
    std::vector<unsigned> deadTextures;
    std::vector<unsigned> deadFramebuffers;
};

class GlTexture : public Texture, public std::enable_shared_from_this<GlTexture> {
public:
    GlTexture();
    ~GlTexture() override;

    // Who it is to the screen's damage tracking: GL names are reused, serials never.
    const std::uint64_t serial;

    // width * height * 4, RGBA, rows top to bottom. Where the GL can give its
    // pixels back, they live only there once uploaded: the copy is dropped and
    // read back just before the context goes (changed by the upload, hence mutable).
    mutable std::vector<std::uint8_t> pixels;
    int flags = 0;
    // For a large picture on disk: reads its pixels at each upload, which are
    // then dropped, so only the GL holds them (pixels stays empty).
    std::function<bool(TPixmap &)> load;
    // A picture drawn into (a canvas): GL storage and a framebuffer, no pixels here.
    bool isCanvas = false;
    // Pixels held only by the GL and left unseen for a few seconds (a texture
    // page of another screen) are read back and kept here deflated, their GL
    // storage given back; inflated and uploaded again when next drawn or changed.
    mutable std::vector<std::uint8_t> deflated;
    mutable unsigned changes = 0; // updates since it was made

private:
    friend class GlRenderer;
    // GL name in the context of `generation`; generation 0 means never uploaded.
    mutable unsigned id = 0;
    mutable unsigned framebuffer = 0; // a canvas's, in the context of `generation`
    mutable bool sampledNearest = false; // its filtering is switched to nearest for now
    mutable unsigned generation = 0;
    // Pixels changed since the upload, within [staleX0, staleX1) x [staleY0, staleY1):
    // sent when the texture is next drawn, so a page that gains many pictures
    // between two frames is uploaded (and its mipmaps made) once.
    mutable bool stale = false;
    mutable int staleX0 = 0, staleY0 = 0, staleX1 = 0, staleY1 = 0;
    mutable std::weak_ptr<GlContextLife> context;
    mutable unsigned lastUsed = 0; // the renderer's frame count when last drawn or drawn into
    mutable unsigned changedAt = 0; // the renderer's frame count at the last change
    // The parts changed since the screen last showed it, in texture
    // coordinates (0..1): where they are shown, the screen is redrawn. A few
    // apart (what a cached scene's band changed at either side), more merged.
    struct Part {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    static constexpr int DIRTY_PARTS = 8;
    mutable bool dirty = false;
    mutable Part dirtyParts[DIRTY_PARTS];
    mutable int dirtyCount = 0;
    void clearDirty() const
    {
        dirty = false;
        dirtyCount = 0;
    }
    // Changes marked since it was made, never cleared: a canvas repainted in
    // passes redraws whatever shows a picture changed since its last pass.
    mutable unsigned marks = 0;
    void markDirty(float u0, float v0, float u1, float v1) const;
    // The same in its texels, [x0, x1) x [y0, y1).
    void markDirtyTexels(int x0, int y0, int x1, int y1) const
    {
        markDirty(float(x0) / float(width), float(y0) / float(height), float(x1) / float(width),
                  float(y1) / float(height));
    }
    // A copy stretched once to the scale the view draws the picture at (see
    // GlRendererStretch.cpp), in the context of its own generation.
    struct Stretched {
        unsigned id = 0;
        unsigned generation = 0;
        int width = 0, height = 0;
        unsigned changes = 0; // the picture's changes it was made from
        unsigned lastUsed = 0;
    };
    mutable Stretched stretched;
};

} // namespace platform
