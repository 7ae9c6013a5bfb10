#pragma once

#include "platform/Backend.h"
#include "platform/GlRenderer.h"

#include <memory>
#include <string>

struct SDL_Window;

// The real-window back end: an SDL2 window with an OpenGL context (3.3 core,
// else 2.1, ES 3.0 or ES 2.0), drawn through the batching GlRenderer, with SDL's
// clock, events, message boxes and cursor. Opening the display again replaces
// the window and its context; textures survive because the renderer keeps
// their pixels and uploads them again.
namespace platform {

class SdlPads;

class SdlGlBackend : public Backend {
public:
    // SDL's video subsystem must be initialised (createSdlGlBackend does that).
    SdlGlBackend();
    ~SdlGlBackend() override;

    bool openDisplay(int width, int height, int depth, int hertz) override;
    void closeDisplay() override;
    int displayWidth() const override { return drawableW; }
    int displayHeight() const override { return drawableH; }
    int desktopWidth() const override;
    int desktopHeight() const override;
    void setTitle(const std::string &utf8) override;
    void setIcon(const TPixmap &icon) override;

    std::shared_ptr<Texture> createTexture(const TPixmap &pixmap, int flags) override;
    std::shared_ptr<Texture> createTextureFrom(int w, int h, int flags,
                                               std::function<bool(TPixmap &)> load) override;
    void updateTexture(Texture &texture, int x, int y, int w, int h,
                       const std::uint8_t *rgba) override;

    std::shared_ptr<Texture> createCanvas(int w, int h) override;
    bool beginCanvas(Texture &canvas, int start) override;
    void endCanvas() override;
    bool isCanvasLost(const Texture &canvas) const override;

    void setView(float virtualW, float virtualH, int vx, int vy, int vw, int vh) override;
    void clear(int r, int g, int b) override;
    void drawQuad(const Texture *texture, int blend, const Vertex (&quad)[4],
                  const DrawInfo &info) override;
    void drawTriangles(const Texture *texture, int blend, const Vertex *vertices, int count,
                       const DrawInfo &info) override;
    void present() override;
    bool isSoftwareRenderer() const override;
    TPixmap grab(int x, int y, int w, int h) override;

    int millis() override;
    void sleep(int millis) override;
    std::int64_t micros() override;
    void sleepMicros(std::int64_t micros) override;

    void pumpEvents(Input &input) override;
    void showPointer(bool visible) override;

    bool messageBox(const std::string &title, const std::string &text) override;
    bool openURL(const std::string &url) override;

    bool openAudio(int &sampleRate, AudioCallback callback) override;
    void closeAudio() override;
    void lockAudio() override;
    void unlockAudio() override;

    // For tests and benchmarks.
    GlRenderer &renderer() { return gl; }
    bool isOpen() const { return window != nullptr; }
    bool isFullScreen() const { return fullScreen; }
    GlProfile profile() const { return glProfile; }
    // Waits until everything drawn so far is on the back buffer.
    void finish() { gl.finish(); }

private:
    bool tryOpen(GlProfile profile, int width, int height);
    void applyIcon();
    void updateActive(Input &input);

    GlRenderer gl;
    SDL_Window *window = nullptr;
    void *context = nullptr;
    GlProfile glProfile = GlProfile::Core33;
    bool fullScreen = false;
    // The offscreen video driver presents nothing on swap, so frames must be
    // finished by hand or they queue up without limit.
    bool finishEachFrame = false;
    int drawableW = 0, drawableH = 0;
    std::string title;
    TPixmap icon;
    bool hasFocus = true;
    bool minimised = false;
    // Which of left/right Shift, Ctrl, Alt are down, for the generic codes 16..18.
    bool sideHeld[6] = {};
    std::unique_ptr<SdlPads> pads;
};

// The real-window back end, or null when SDL's video cannot start (no display).
std::unique_ptr<Backend> createSdlGlBackend();

} // namespace platform
