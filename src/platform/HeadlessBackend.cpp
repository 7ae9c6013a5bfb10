/*
 * Implements the back end without a window: events are lambdas queued and replayed on the next
 * pump, time is a counter advanced by sleeps or tests, and textures carry only sizes. Draws and
 * clears are counted, and while recordDraws is set they are logged. Batches are tracked so
 * batchCount matches the draw calls the OpenGL back end would make. Clear, setView, present and
 * grab each end the open batch.
 */
#include "platform/HeadlessBackend.h"

#include "platform/GlRenderer.h"
#include "platform/Input.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace platform {

namespace {

// Largest side of a grabbed block; a bigger request is cut, not allocated.
constexpr int MAX_GRAB = 16384;

} // namespace

HeadlessBackend::HeadlessBackend(int desktopW, int desktopH) : desktopW(desktopW), desktopH(desktopH)
{
}

void HeadlessBackend::pressKey(int code)
{
    // Both events run in the same pump, one after the other.
    queue([code](Input &input) {
        input.keyDown(code);
        input.keyUp(code);
    });
}

void HeadlessBackend::clickMouse(int button, float realX, float realY)
{
    // The move comes first, so the press lands at the given position.
    queue([button, realX, realY](Input &input) {
        input.mouseMove(realX, realY);
        input.mouseDown(button);
        input.mouseUp(button);
    });
}

bool HeadlessBackend::openDisplay(int width, int height, int, int)
{
    if (!displayWorks || width <= 0 || height <= 0)
        return false;
    displayW = width;
    displayH = height;
    open = true;
    return true;
}

std::shared_ptr<Texture> HeadlessBackend::createTexture(const TPixmap &pixmap, int)
{
    auto texture = std::make_shared<Texture>();
    texture->width = pixmap.width;
    texture->height = pixmap.height;
    return texture;
}

std::shared_ptr<Texture> HeadlessBackend::createCanvas(int w, int h)
{
    auto texture = std::make_shared<Texture>();
    texture->width = std::max(w, 1);
    texture->height = std::max(h, 1);
    return texture;
}

void HeadlessBackend::addToBatch(const Texture *texture, int blend, int quads)
{
    // A new batch starts when none is open, or when the texture or blend changes, or when the
    // quads would pass the renderer's limit. For example, three quads of texture A and then one of
    // B give two batches.
    if (batchQuads == 0 || texture != batchTexture || blend != batchBlend ||
        batchQuads + quads > GlRenderer::MAX_QUADS) {
        ++batchCount;
        batchTexture = texture;
        batchBlend = blend;
        batchQuads = 0;
    }
    batchQuads += quads;
}

void HeadlessBackend::setView(float virtualW, float virtualH, int vx, int vy, int vw, int vh)
{
    // Ends the batch, so the next draw counts as a new one.
    endBatch();
    viewW = virtualW;
    viewH = virtualH;
    viewportX = vx;
    viewportY = vy;
    viewportW = vw;
    viewportH = vh;
}

void HeadlessBackend::clear(int r, int g, int b)
{
    endBatch();
    ++cleared;
    if (recordDraws)
        clearLog.push_back({r, g, b, viewportX, viewportY, viewportW, viewportH});
}

void HeadlessBackend::drawQuad(const Texture *texture, int blend, const Vertex (&quad)[4],
                               const DrawInfo &info)
{
    ++drawCount;
    addToBatch(texture, blend, 1);
    if (!recordDraws)
        return;
    DrawRecord record;
    record.info = info;
    std::copy(quad, quad + 4, record.quad);
    record.vertexCount = 4;
    record.texture = texture;
    drawn.push_back(record);
}

void HeadlessBackend::drawTriangles(const Texture *texture, int blend, const Vertex *vertices,
                                    int count, const DrawInfo &info)
{
    ++drawCount;
    // The OpenGL renderer sends each triangle as a quad.
    if (count >= 3)
        addToBatch(texture, blend, count / 3);
    if (!recordDraws)
        return;
    DrawRecord record;
    record.info = info;
    // At most four vertices are copied, and none when the count is negative. vertexCount still
    // keeps the full count.
    std::copy(vertices, vertices + std::clamp(count, 0, 4), record.quad);
    record.vertexCount = count;
    record.texture = texture;
    drawn.push_back(record);
}

TPixmap HeadlessBackend::grab(int, int, int w, int h)
{
    endBatch();
    // Nothing is rendered: the back buffer reads as opaque black.
    TPixmap pixmap;
    pixmap.width = std::clamp(w, 0, MAX_GRAB);
    pixmap.height = std::clamp(h, 0, MAX_GRAB);
    // The product is computed in size_t. The clamp above keeps it at most 16384 x 16384 x 4.
    pixmap.pixels.assign(static_cast<std::size_t>(pixmap.width) * pixmap.height * 4, 0);
    for (std::size_t i = 3; i < pixmap.pixels.size(); i += 4)
        pixmap.pixels[i] = 255;
    return pixmap;
}

void HeadlessBackend::sleep(int millis)
{
    if (sleepAdvancesClock && millis > 0)
        clock += millis;
}

void HeadlessBackend::advanceClockMicros(std::int64_t micros)
{
    // Carries microseconds into milliseconds. For example, subMillis 900 plus 250 gives 1150, so
    // the clock moves on by 1 and subMillis becomes 150.
    const std::int64_t total = subMillis + micros;
    clock += static_cast<int>(total / 1000);
    subMillis = static_cast<int>(total % 1000);
}

void HeadlessBackend::sleepMicros(std::int64_t micros)
{
    if (sleepAdvancesClock && micros > 0)
        advanceClockMicros(micros);
}

void HeadlessBackend::pumpEvents(Input &input)
{
    // Events an event queues are for the next pump, as with a real window.
    std::deque<std::function<void(Input &)>> pending;
    // Swapping first means an event queued by a running event waits for the next pump.
    pending.swap(events);
    for (auto &event : pending)
        event(input);
}

bool HeadlessBackend::messageBox(const std::string &, const std::string &text)
{
    shownMessages.push_back(text);
    return true;
}

bool HeadlessBackend::openURL(const std::string &url)
{
    urls.push_back(url);
    return true;
}

bool HeadlessBackend::openAudio(int &sampleRate, AudioCallback callback)
{
    // Always reports 44100 Hz and keeps the callback so tests can pull samples.
    sampleRate = 44100;
    audio = std::move(callback);
    return true;
}

} // namespace platform
