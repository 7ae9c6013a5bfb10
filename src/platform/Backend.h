#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What a back end gives the platform layer: a window, textures, a way to draw
// textured triangles, a clock, input events, message boxes and an audio device.
// The render state, the drawing transform, the letterbox, image decoding, fonts
// and the mixer live above this line and are shared by every back end.
namespace platform {

class Input;

// A texture owned by a back end.
class Texture {
public:
    virtual ~Texture() = default;
    int width = 0;
    int height = 0;
};

// One corner of a drawn shape, already transformed into virtual pixels.
struct Vertex {
    float x = 0, y = 0; // virtual pixels
    float u = 0, v = 0; // texture coordinates 0..1
    std::uint32_t color = 0xffffffff; // R | G << 8 | B << 16 | A << 24
};

// What the game asked to draw, for the headless record: the shape, the image,
// the drawing position (origin included) and the render state at the call.
enum class DrawKind { Image, Rect, Line, Oval, Glyph };
struct DrawInfo {
    DrawKind kind = DrawKind::Image;
    const TImage *image = nullptr;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = BLEND_ALPHA;
    char16_t glyph = 0;
};

// Called from the audio thread to fill `frames` stereo frames of floats.
using AudioCallback = std::function<void(float *stereo, int frames)>;

class Backend {
public:
    virtual ~Backend() = default;

    // Display.
    virtual bool openDisplay(int width, int height, int depth, int hertz) = 0;
    virtual void closeDisplay() = 0;
    virtual int displayWidth() const = 0;
    virtual int displayHeight() const = 0;
    virtual int desktopWidth() const = 0;
    virtual int desktopHeight() const = 0;
    virtual void setTitle(const std::string &utf8) = 0;
    virtual void setIcon(const TPixmap &icon) = 0;

    // Textures. createTexture may return null when there is no display yet; the
    // layer then creates it when the image is first drawn.
    virtual std::shared_ptr<Texture> createTexture(const TPixmap &pixmap, int flags) = 0;
    // A texture of a picture on disk, w x h: load fills a pixmap with its
    // pixels. A back end may call it only when the pixels are needed and keep
    // no copy of them; this one loads them at once.
    virtual std::shared_ptr<Texture> createTextureFrom(int w, int h, int flags,
                                                       std::function<bool(TPixmap &)> load)
    {
        TPixmap pixmap;
        if (!load(pixmap) || pixmap.width != w || pixmap.height != h) {
            pixmap.width = w;
            pixmap.height = h;
            pixmap.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
        }
        return createTexture(pixmap, flags);
    }
    virtual void updateTexture(Texture &texture, int x, int y, int w, int h,
                               const std::uint8_t *rgba) = 0;

    // Canvases: textures that drawing can go into. A back end without them
    // returns null, and the game then draws straight onto the screen.
    virtual std::shared_ptr<Texture> createCanvas(int, int) { return nullptr; }
    // Drawing goes into the canvas, begun as `start` (CANVAS_*) says, until endCanvas.
    virtual bool beginCanvas(Texture &, int /*start*/) { return false; }
    virtual void endCanvas() {}
    // The canvas's pixels are gone (the display was replaced) since it was drawn.
    virtual bool isCanvasLost(const Texture &) const { return false; }

    // Frame. setView is called whenever the virtual size or the viewport (in
    // virtual pixels) changes; clear fills the viewport.
    virtual void setView(float virtualW, float virtualH, int vx, int vy, int vw, int vh) = 0;
    virtual void clear(int r, int g, int b) = 0;
    // A quad in the order top-left, top-right, bottom-right, bottom-left. A null
    // texture draws plain colour.
    virtual void drawQuad(const Texture *texture, int blend, const Vertex (&quad)[4],
                          const DrawInfo &info) = 0;
    // A triangle list (3 vertices per triangle), for ovals.
    virtual void drawTriangles(const Texture *texture, int blend, const Vertex *vertices,
                               int count, const DrawInfo &info) = 0;
    virtual void setLineWidth(float) {}
    // The pixels are filled by the processor (no graphics card, or no driver for it).
    virtual bool isSoftwareRenderer() const { return false; }
    virtual void present() = 0;
    // Real pixels of the back buffer, rows top to bottom.
    virtual TPixmap grab(int x, int y, int w, int h) = 0;

    // Time.
    virtual int millis() = 0;
    virtual void sleep(int millis) = 0;
    // The same clock and sleep in microseconds, for pacing frames: a frame's
    // budget of 16.667 ms is not a whole number of milliseconds.
    virtual std::int64_t micros() { return static_cast<std::int64_t>(millis()) * 1000; }
    virtual void sleepMicros(std::int64_t micros) { sleep(static_cast<int>(micros / 1000)); }

    // Input: feed pending events into the shared input state.
    virtual void pumpEvents(Input &input) = 0;
    virtual void showPointer(bool visible) = 0;

    // A modal message box; returns false when none could be shown.
    virtual bool messageBox(const std::string &title, const std::string &text) = 0;
    virtual bool openURL(const std::string &url) = 0;

    // Audio device; false when none can be opened (the game then runs silent).
    virtual bool openAudio(int &sampleRate, AudioCallback callback) = 0;
    virtual void closeAudio() = 0;
    virtual void lockAudio() {}
    virtual void unlockAudio() {}
};

} // namespace platform
