#pragma once

#include "platform/Backend.h"

#include <deque>
#include <functional>
#include <vector>

// A back end that opens nothing, for tests: a clock the test sets, scripted
// keys, mouse and window events, and a record of every draw call with the
// render state at the call. Textures keep their sizes, so images loaded
// headless measure as on screen.
namespace platform {

struct DrawRecord {
    DrawInfo info;
    Vertex quad[4]; // the first four vertices (a quad, or the start of an oval's fan)
    int vertexCount = 0;
    const Texture *texture = nullptr;
};

// A clear of the back buffer: the colour and the viewport (virtual pixels) it filled.
struct ClearRecord {
    int r = 0, g = 0, b = 0;
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int desktopW = 1024, int desktopH = 768);

    // Test controls.
    void setClock(int millis) { clock = millis; subMillis = 0; }
    void advanceClock(int millis) { clock += millis; }
    void advanceClockMicros(std::int64_t micros);
    // Events queued here arrive at the next PumpEvents.
    void queue(std::function<void(Input &)> event) { events.push_back(std::move(event)); }
    void pressKey(int code);   // down and up
    void clickMouse(int button, float realX, float realY); // move, down and up
    void setDesktopSize(int w, int h) { desktopW = w; desktopH = h; }
    const std::vector<DrawRecord> &draws() const { return drawn; }
    void clearDraws() { drawn.clear(); clearLog.clear(); }
    int frames() const { return presented; }
    int clears() const { return cleared; }
    const std::vector<ClearRecord> &clearRecords() const { return clearLog; }
    const std::vector<std::string> &messages() const { return shownMessages; }
    const std::vector<std::string> &openedUrls() const { return urls; }
    void clearMessages() { shownMessages.clear(); urls.clear(); }
    bool pointerVisible() const { return pointer; }
    std::string title() const { return windowTitle; }
    float viewVirtualW() const { return viewW; }
    float viewVirtualH() const { return viewH; }
    // Whether Flip sleeps on the fake clock (advances it) to hold 60 Hz.
    bool sleepAdvancesClock = true;
    // Whether openDisplay succeeds.
    bool displayWorks = true;
    // What the display claims to be drawn by.
    bool softwareRenderer = false;
    bool isSoftwareRenderer() const override { return softwareRenderer; }

    bool openDisplay(int width, int height, int depth, int hertz) override;
    void closeDisplay() override { open = false; }
    int displayWidth() const override { return displayW; }
    int displayHeight() const override { return displayH; }
    int desktopWidth() const override { return desktopW; }
    int desktopHeight() const override { return desktopH; }
    void setTitle(const std::string &utf8) override { windowTitle = utf8; }
    void setIcon(const TPixmap &) override { iconSet = true; }
    std::shared_ptr<Texture> createTexture(const TPixmap &pixmap, int flags) override;
    void updateTexture(Texture &, int, int, int, int, const std::uint8_t *) override {}
    // Canvases are counted, not drawn: what goes into one is recorded as usual.
    std::shared_ptr<Texture> createCanvas(int w, int h) override;
    bool beginCanvas(Texture &, int) override
    {
        ++canvasesBegun;
        return true;
    }
    void endCanvas() override {}
    int canvasesBegun = 0;
    void setView(float virtualW, float virtualH, int vx, int vy, int vw, int vh) override;
    void clear(int r, int g, int b) override;
    void drawQuad(const Texture *texture, int blend, const Vertex (&quad)[4],
                  const DrawInfo &info) override;
    void drawTriangles(const Texture *texture, int blend, const Vertex *vertices, int count,
                       const DrawInfo &info) override;
    void present() override
    {
        ++presented;
        endBatch();
    }
    TPixmap grab(int x, int y, int w, int h) override;
    int millis() override { return clock; }
    void sleep(int millis) override;
    std::int64_t micros() override { return static_cast<std::int64_t>(clock) * 1000 + subMillis; }
    void sleepMicros(std::int64_t micros) override;
    void pumpEvents(Input &input) override;
    void showPointer(bool visible) override { pointer = visible; }
    bool messageBox(const std::string &title, const std::string &text) override;
    bool openURL(const std::string &url) override;
    bool openAudio(int &sampleRate, AudioCallback callback) override;
    void closeAudio() override { audio = nullptr; }

    // The mixer callback given to openAudio, so tests can pull samples.
    AudioCallback audio;
    bool iconSet = false;
    // When false, draw calls are counted but not recorded (benchmarks).
    bool recordDraws = true;
    long long drawCount = 0;
    // The draw calls the batching OpenGL back end would make for the same
    // drawing: a shape of another texture or blend than the batch before it
    // starts a new batch, and clears, view changes, presents and read-backs end one.
    long long batchCount = 0;

private:
    void addToBatch(const Texture *texture, int blend, int quads);
    void endBatch() { batchQuads = 0; }

    const Texture *batchTexture = nullptr;
    int batchBlend = 0;
    int batchQuads = 0; // 0 when no batch is open
    int clock = 0;
    int subMillis = 0; // microseconds past `clock`, 0..999
    int desktopW, desktopH;
    int displayW = 0, displayH = 0;
    bool open = false;
    bool pointer = true;
    float viewW = 0, viewH = 0;
    int viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0;
    int cleared = 0;
    int presented = 0;
    std::string windowTitle;
    std::deque<std::function<void(Input &)>> events;
    std::vector<DrawRecord> drawn;
    std::vector<ClearRecord> clearLog;
    std::vector<std::string> shownMessages;
    std::vector<std::string> urls;
};

} // namespace platform
