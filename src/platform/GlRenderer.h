#pragma once

#include "platform/Backend.h"
#include "platform/DamageGrid.h"
#include "platform/GlBatch.h"
#include "platform/GlPrograms.h"
#include "platform/GlTexture.h"
#include "platform/TextureDeflater.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

// The OpenGL half of the real-window back end: textures, the view and a
// batching quad renderer. Shapes arrive already transformed into virtual
// pixels; they are copied into one client-side vertex array and sent to the GL
// in as few draw calls as the texture and blend changes allow. The renderer
// knows nothing of windows: the back end creates a context, calls init(), and
// calls release() before the context goes away.
//
// It owns its shader programs (GlPrograms), the batch (GlBatch) and the
// deflater of idle textures (TextureDeflater). Its own work shares the GL state
// it keeps, so its member functions are spread over files by job: the context,
// the view and the blend here in GlRenderer.cpp, and GlRendererBatch.cpp,
// GlRendererTextures.cpp, GlRendererIdle.cpp and GlRendererCanvas.cpp.
namespace platform {

struct GlFunctions;

class GlRenderer {
public:
    using ProcLoader = void *(*)(const char *name);

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer &) = delete;
    GlRenderer &operator=(const GlRenderer &) = delete;

    // Sets up shaders and buffers in the current context; false (with the reason
    // in error()) when the context lacks what the renderer needs.
    bool init(ProcLoader loader, GlProfile profile, int drawableW, int drawableH);
    // Forgets the current context (its objects die with it). Textures upload
    // again into the next one.
    void release();
    bool isReady() const { return life != nullptr; }
    const std::string &error() const { return lastError; }
    // "GL_VERSION / GL_RENDERER" of the current context, for diagnostics.
    std::string describe() const;

    // The drawable changed size (window replaced or resized).
    void setDrawableSize(int w, int h);

    static std::shared_ptr<GlTexture> createTexture(const TPixmap &pixmap, int flags);
    static std::shared_ptr<GlTexture> createTextureFrom(int w, int h, int flags,
                                                        std::function<bool(TPixmap &)> load);
    void updateTexture(GlTexture &texture, int x, int y, int w, int h, const std::uint8_t *rgba);

    // The virtual space (virtualW x virtualH) covers the whole drawable; drawing
    // and clearing are clipped to the viewport, given in virtual pixels.
    void setView(float virtualW, float virtualH, int vx, int vy, int vw, int vh);
    void clear(int r, int g, int b);

    // Adds a quad (top-left, top-right, bottom-right, bottom-left). A null
    // texture draws plain colour through a 1x1 white texture.
    void quad(const Texture *texture, int blend, const Vertex (&corners)[4])
    {
        // Textures come from this back end's createTexture; checked in debug builds only,
        // as this runs for every sprite.
        assert(!texture || dynamic_cast<const GlTexture *>(texture));
        const auto *glTexture = static_cast<const GlTexture *>(texture);
        const unsigned name = glTexture ? textureName(*glTexture) : whiteTexture;
        // A filtered picture drawn texel for pixel samples exactly what the
        // nearest texel gives, and a software rasteriser fills nearest samples
        // two to three times faster.
        const bool filtered = glTexture && (glTexture->flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED));
        const bool nearest = filtered && isTexelForPixel(*glTexture, corners);
        // Stretched by the view alone (a picture of the layout's size on a
        // larger display): drawn from a copy stretched once, texel for pixel.
        if (filtered && !nearest && !glTexture->isCanvas)
            if (const unsigned copy = stretchedCopy(*glTexture, corners)) {
                if (copy != batch.texture || blend != batch.blend || !batch.nearest || batch.isFull())
                    changeBatch(copy, blend, nullptr, true, glTexture);
                batch.add(corners);
                return;
            }
        if (name != batch.texture || blend != batch.blend || nearest != batch.nearest || batch.isFull())
            changeBatch(name, blend, glTexture, nearest, glTexture);
        batch.add(corners);
    }
    // Adds a triangle list (3 vertices each).
    void triangles(const Texture *texture, int blend, const Vertex *list, int count);

    // Canvases: textures drawn into. While one is begun, everything drawn goes
    // into it (begun as `start`, CANVAS_*, says) through the current view, until
    // endCanvas. A canvas loses its pixels with the context.
    static std::shared_ptr<GlTexture> createCanvas(int w, int h);
    bool canDrawIntoCanvases() const;
    bool beginCanvas(GlTexture &canvas, int start);
    void endCanvas();
    bool isCanvasLost(const GlTexture &canvas) const;

    // Redrawing only what changed: where the drawable keeps its pixels from
    // one present to the next (the caller checks), the screen's drawing is held
    // back until drawFrame, which redraws only the parts whose shapes or
    // pictures changed since the last frame and leaves the rest as it was.
    // Frames are held back only while the view enlarges the virtual space
    // (a display larger than the layout), or always with atAnyScale.
    void setPartialRedraw(bool on, bool atAnyScale = false);
    bool partialRedraw() const { return partial; }
    // A canvas begun with CANVAS_REPAINT is drawn the same way (at the same
    // scales): its pass is held back until endCanvas, which fills only the
    // parts whose shapes or pictures changed since the last pass over the
    // same clip. Needs no drawable that keeps its pixels.
    void setRepaintPasses(bool on);
    bool repaintsInPasses() const { return repaintPasses; }
    // Draws the screen's frame (what was held back, where it changed). Called
    // just before presenting.
    void drawFrame();
    // Clears the drawable with colour (r, g, b) and presents twice through
    // `present`, then reads what the drawable holds: true when it kept the
    // second frame's pixels.
    bool keepsPixels(const std::function<void()> &present);

    // Sends everything batched so far to the GL.
    void flush();
    // Flushes and waits until the GL has finished drawing.
    void finish();
    // After each presented frame: now and then gives back the GL storage of
    // pictures that can be made again and went unseen for a few seconds (a
    // software GL holds every texture in the process's own memory). They are
    // read or repainted when next drawn.
    void endFrame();
    // Real pixels of the drawable, rows top to bottom; parts outside it are black.
    TPixmap grab(int x, int y, int w, int h);

    // Draw calls and quads sent since the last resetStats (for tests and benchmarks).
    int drawCalls() const { return statDraws; }
    void resetStats() { statDraws = 0; }
    // Copies of pictures stretched by the view made so far, and the bytes held
    // by those alive (for tests and benchmarks).
    int stretchedMade() const { return statStretched; }
    // Frames drawn, the screen pixels they redrew, and those redrawn whole as
    // a picture they showed changed after it was drawn (for benchmarks).
    long long framesDrawn() const { return statFrames; }
    long long pixelsRedrawn() const { return statRedrawn; }
    long long wholeRedraws() const { return statWhole; }
    // The pixels canvases were repainted over, and those filled.
    long long passPixels() const { return statPassArea; }
    long long passPixelsFilled() const { return statPassFilled; }
    std::size_t stretchedMemory() const { return stretchedBytes; }

    static constexpr int MAX_QUADS = GlBatch::MAX_QUADS;

private:
    // The context, the view and the blend (GlRenderer.cpp).
    void applyBlend(int blend);
    void applyScissor();

    // Batching (GlRendererBatch.cpp).
    void changeBatch(unsigned name, int blend, const GlTexture *texture, bool nearest,
                     const GlTexture *source);
    // Unturned and unmirrored.
    static bool isUnturned(const Vertex (&corners)[4]);
    // The quad shows its texels one to one on whole pixels of the target, unturned.
    bool isTexelForPixel(const GlTexture &texture, const Vertex (&corners)[4]) const;

    // Pictures stretched by the view (GlRendererStretch.cpp): the GL name of
    // the texture's copy at the view's scale when the quad shows it at that
    // scale, made or remade as needed; 0 to draw the texture itself.
    unsigned stretchedCopy(const GlTexture &texture, const Vertex (&corners)[4]);
    unsigned makeStretched(const GlTexture &texture, int w, int h);
    void forgetIdleStretched();

    // Textures (GlRendererTextures.cpp).
    unsigned textureName(const GlTexture &texture)
    {
        texture.lastUsed = frame;
        if (texture.generation != generation)
            upload(texture);
        else if (texture.stale)
            uploadStale(texture);
        return texture.id;
    }
    void upload(const GlTexture &texture);
    void uploadStale(const GlTexture &texture);
    bool hasMipmaps(const GlTexture &texture) const;
    bool canReadBack() const;
    void readBackTextures();
    void deleteDeadTextures();

    // Idle textures (GlRendererIdle.cpp).
    void forgetIdleTextures();
    void startDeflating(const GlTexture &texture);
    void finishDeflating();

    // Damage (GlRendererDamage.cpp): the screen's, and a repainted canvas's.
    // A batch or a clear held back until drawn where it changed its target.
    struct HeldOp {
        bool isClear = false;
        float clearR = 0, clearG = 0, clearB = 0;
        unsigned name = 0;
        std::weak_ptr<const GlTexture> source;
        std::weak_ptr<const GlTexture> filteredTexture;
        int blend = 0;
        bool filtered = false;
        bool nearest = false;
        int minFilter = 0, magFilter = 0;
        float virtualW = 1, virtualH = 1;
        PixelRect scissor;
        PixelRect bounds;
        std::size_t first = 0, count = 0; // quads in `quads`
        int order = 0; // its first quad's in the grid's drawing order
    };
    // What a target's drawing holds back.
    struct Held {
        bool holding = false;
        std::vector<HeldOp> ops;
        std::vector<Vertex> quads; // four corners a quad
        std::vector<PixelRect> bounds; // a quad's pixels
        void clear()
        {
            ops.clear();
            quads.clear();
            bounds.clear();
        }
        bool shows(unsigned name) const;
    };
    // The grid of a clip of a canvas repainted in passes.
    struct PassGrid {
        std::weak_ptr<const GlTexture> canvas;
        unsigned generation = 0;
        PixelRect clip;
        DamageGrid grid;
        float changedShare = 1; // of the clip, at its last pass
    };
    // A canvas being repainted.
    struct Pass {
        const GlTexture *target = nullptr; // null when no pass is open
        PassGrid *grid = nullptr; // chosen by the clip of its first shape
        PixelRect drawn; // the clips drawn into
        Held held;
    };
    bool tracksScreen() const { return tracking && !canvas && !offscreen && life; }
    bool tracksPass() const { return pass.target && canvas == pass.target && !offscreen && life; }
    // Hashes the batch (or a clear) into the grid, holding it back while held.holding.
    void trackBatch(Held &held, DamageGrid &grid, bool hashChanges);
    void trackClear(Held &held, DamageGrid &grid, float r, float g, float b);
    void trackCanvasBatch();
    // The open pass's grid, chosen by the clip at its first shape; notes the
    // clip as drawn into.
    DamageGrid &passGrid();
    void endPass();
    // Forgets the passes' grids of `texture` (its pixels were drawn otherwise),
    // or of every canvas given null.
    void forgetPassGrids(const GlTexture *texture);
    void drawPassWhole();
    // The viewport's clip in pixels of the current target, rows top down.
    PixelRect clipRect() const;
    PixelRect quadBounds(const Vertex (&c)[4]) const;
    // The pixels an upright quad covers whole, empty for any other.
    PixelRect quadInterior(const Vertex (&c)[4]) const;
    // Before the GL pixels of `name` change: quads batched with it are sent,
    // and if the held-back frame shows it, that frame is drawn now, whole, and
    // the rest of the frame straight.
    void beforeChanging(unsigned name);
    void drawHeldWhole();
    // Drops the held-back frame undrawn (its context is gone).
    void forgetHeld();
    // Damages where the op shows a part of its picture changed since last shown.
    void damageChanged(const HeldOp &op);
    // Draws what `held` holds into target (null: the screen), clipped to rects.
    void replay(Held &held, const GlTexture *target, const std::vector<PixelRect> &rects);

    // Canvases (GlRendererCanvas.cpp).
    void uploadCanvas(const GlTexture &texture, unsigned id, int internalFormat);

    std::unique_ptr<GlFunctions> gl;
    std::shared_ptr<GlContextLife> life;
    GlProfile profile = GlProfile::Core33;
    std::string lastError;
    unsigned generation = 0; // of the current context; 0 when there is none
    static unsigned nextGeneration;

    GlPrograms programs;
    GlBatch batch;
    unsigned whiteTexture = 0;

    // Textures whose pixels only the GL holds, read back in release().
    std::vector<std::weak_ptr<const GlTexture>> heldByGl;
    // Pictures that can be made again (read from their file, or repainted as
    // canvases) and are held in the GL, to give back when unseen for a while.
    // Both lists lose their dead entries now and then in forgetIdleTextures.
    std::vector<std::weak_ptr<const GlTexture>> remakeable;
    unsigned frame = 0;
    TextureDeflater deflater;
    // Textures with a stretched copy, and the bytes those copies hold.
    std::vector<std::weak_ptr<const GlTexture>> stretchedTextures;
    std::size_t stretchedBytes = 0;

    // GL state as last set, to skip redundant calls.
    unsigned boundTexture = 0;
    int appliedBlend = 0;
    unsigned usedProgram = 0;

    int drawableW = 0, drawableH = 0;
    const GlTexture *canvas = nullptr; // being drawn into, or null for the screen
    std::vector<const GlTexture *> canvases; // those begun before it, innermost last
    float virtualW = 1, virtualH = 1;
    float screenVirtualW = 1, screenVirtualH = 1; // the screen's, while a canvas is drawn into
    // Damage is tracked only where it pays: on a display that enlarges the
    // layout, or at any scale when asked.
    bool tracksAtThisScale() const
    {
        return partialAtAnyScale || float(drawableW) > screenVirtualW * 1.001f ||
               float(drawableH) > screenVirtualH * 1.001f;
    }
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    bool viewSet = false; // by the caller, as opposed to the default whole drawable
    int statDraws = 0;
    int statStretched = 0;
    long long statFrames = 0, statRedrawn = 0, statWhole = 0;
    long long statPassArea = 0, statPassFilled = 0;

    // The screen's damage.
    bool partial = false;
    bool partialAtAnyScale = false;
    bool tracking = false; // its shapes are hashed (held, or drawn whole midway)
    bool offscreen = false; // drawing into a stretched copy, neither screen nor canvas
    DamageGrid damage;
    Held screen; // screen.holding: this frame's drawing is held back
    std::vector<Vertex> replayQuads;
    // Canvases repainted in passes.
    bool repaintPasses = false;
    Pass pass;
    std::list<PassGrid> passGrids; // a pass keeps a pointer to its own
};

} // namespace platform
