#include "platform/SdlGlBackend.h"

#include "platform/Input.h"
#include "platform/SdlAudio.h"
#include "platform/SdlKeys.h"
#include "platform/SdlPads.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

struct ProfileAttempt {
    GlProfile profile;
    const char *name;
    int major, minor, mask;
};

// Tried in order until one gives a working context.
constexpr ProfileAttempt PROFILES[] = {
    {GlProfile::Core33, "core33", 3, 3, SDL_GL_CONTEXT_PROFILE_CORE},
    {GlProfile::Compat21, "compat21", 2, 1, 0},
    {GlProfile::Es30, "es30", 3, 0, SDL_GL_CONTEXT_PROFILE_ES},
    {GlProfile::Es20, "es20", 2, 0, SDL_GL_CONTEXT_PROFILE_ES},
};

void *loadGlFunction(const char *name) { return SDL_GL_GetProcAddress(name); }

// Appends the UTF-16 code units of UTF-8 text to the typed queue; malformed
// bytes are skipped.
void typeUtf8(const char *text, Input &input)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    while (*s) {
        unsigned code = *s;
        int extra = 0;
        if (code >= 0xF0 && code < 0xF8) {
            code &= 0x07;
            extra = 3;
        } else if (code >= 0xE0) {
            code &= 0x0F;
            extra = 2;
        } else if (code >= 0xC0) {
            code &= 0x1F;
            extra = 1;
        } else if (code >= 0x80) {
            ++s;
            continue;
        }
        ++s;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++s) {
            if ((*s & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (*s & 0x3F);
        }
        if (!valid || code > 0x10FFFF)
            continue;
        if (code >= 0x10000) {
            code -= 0x10000;
            input.typed(static_cast<int>(0xD800 + (code >> 10)));
            input.typed(static_cast<int>(0xDC00 + (code & 0x3FF)));
        } else {
            input.typed(static_cast<int>(code));
        }
    }
}

int buttonOf(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

// Index into sideHeld for a left/right modifier code.
int sideIndex(int virtualKey)
{
    switch (virtualKey) {
    case KEY_LSHIFT: return 0;
    case KEY_RSHIFT: return 1;
    case KEY_LCONTROL: return 2;
    case KEY_RCONTROL: return 3;
    case KEY_LALT: return 4;
    case KEY_RALT: return 5;
    default: return -1;
    }
}

// Xlib ends the process with exit() when the display connection breaks (the X
// server went away). exit() then runs our destructors, which ask SDL to tidy
// up the window over the dead connection, and SDL spins there for ever. End at
// once instead. Xlib is already loaded by SDL's X11 driver: look the setter up
// rather than linking against it.
int onDisplayLost(void *)
{
    static const char message[] = "The connection to the display was lost; ending.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

void endWhenTheDisplayIsLost()
{
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    using Handler = int (*)(void *);
    using Setter = Handler (*)(Handler);
    if (auto setter = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        setter(onDisplayLost);
}

} // namespace

SdlGlBackend::SdlGlBackend()
{
    const char *driver = SDL_GetCurrentVideoDriver();
    finishEachFrame = driver && std::strcmp(driver, "offscreen") == 0;
    pads = std::make_unique<SdlPads>();
}

SdlGlBackend::~SdlGlBackend()
{
    closeAudio();
    closeDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlBackend::openDisplay(int width, int height, int depth, int)
{
    closeDisplay();
    fullScreen = depth != 0;
    // ORRENDALE_GL names the first profile to try, to check the fallbacks.
    const char *first = std::getenv("ORRENDALE_GL");
    bool started = true;
    for (const ProfileAttempt &attempt : PROFILES)
        if (first && std::strcmp(first, attempt.name) == 0)
            started = false;
    for (const ProfileAttempt &attempt : PROFILES) {
        started = started || std::strcmp(first, attempt.name) == 0;
        if (started && tryOpen(attempt.profile, width, height))
            return true;
    }
    std::fprintf(stderr, "Couldn't open a %dx%d OpenGL display: %s\n", width, height,
                 SDL_GetError());
    return false;
}

bool SdlGlBackend::tryOpen(GlProfile profile, int width, int height)
{
    const ProfileAttempt *attempt = nullptr;
    for (const ProfileAttempt &a : PROFILES)
        if (a.profile == profile)
            attempt = &a;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt->major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt->minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt->mask);

    Uint32 flags = SDL_WINDOW_OPENGL;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fullScreen) {
        // Made at the desktop's size and place from the start: without a window
        // manager to honour the full-screen request, the window keeps the size
        // it was made with.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0) {
            x = bounds.x;
            y = bounds.y;
            width = bounds.w;
            height = bounds.h;
        }
    }
    window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window)
        return false;
    endWhenTheDisplayIsLost();
    context = SDL_GL_CreateContext(window);
    if (context && SDL_GL_MakeCurrent(window, context) == 0) {
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        if (gl.init(loadGlFunction, profile, drawableW, drawableH)) {
            glProfile = profile;
            // Full screen holds 60 Hz by vertical sync; a window sleeps instead.
            if (fullScreen && SDL_GL_SetSwapInterval(-1) != 0)
                SDL_GL_SetSwapInterval(1);
            else if (!fullScreen)
                SDL_GL_SetSwapInterval(0);
            // A software rasteriser pays for every pixel it fills: where the
            // drawable keeps its pixels from one present to the next, only
            // what changed is drawn again on a display larger than the layout,
            // and there a cached scene's band is filled only where it changed.
            // ORRENDALE_FULL_REDRAW=1 draws whole frames and bands,
            // ORRENDALE_STRAIGHT_REPAINTS=1 whole bands only, and
            // ORRENDALE_PARTIAL_REDRAW=1 redraws in part at any size.
            const auto flag = [](const char *name) {
                const char *value = std::getenv(name);
                return value && *value && *value != '0';
            };
            const bool wanted = isSoftwareRenderer() && !flag("ORRENDALE_FULL_REDRAW");
            gl.setPartialRedraw(wanted && gl.keepsPixels([this] { SDL_GL_SwapWindow(window); }),
                                flag("ORRENDALE_PARTIAL_REDRAW"));
            gl.setRepaintPasses(wanted && !flag("ORRENDALE_STRAIGHT_REPAINTS"));
            applyIcon();
            SDL_StartTextInput(); // typed characters arrive as text events
            hasFocus = true;
            minimised = false;
            return true;
        }
        SDL_SetError("%s", gl.error().c_str());
    }
    if (context)
        SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    window = nullptr;
    context = nullptr;
    drawableW = drawableH = 0;
    return false;
}

void SdlGlBackend::closeDisplay()
{
    if (!window)
        return;
    SDL_GL_MakeCurrent(window, context);
    gl.release();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    window = nullptr;
    context = nullptr;
    drawableW = drawableH = 0;
}

int SdlGlBackend::desktopWidth() const
{
    SDL_DisplayMode mode;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.w : 1024;
}

int SdlGlBackend::desktopHeight() const
{
    SDL_DisplayMode mode;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.h : 768;
}

void SdlGlBackend::setTitle(const std::string &utf8)
{
    title = utf8;
    if (window)
        SDL_SetWindowTitle(window, title.c_str());
}

void SdlGlBackend::setIcon(const TPixmap &pixmap)
{
    icon = pixmap;
    applyIcon();
}

void SdlGlBackend::applyIcon()
{
    const size_t bytes = static_cast<size_t>(icon.width) * icon.height * 4;
    if (!window || icon.width <= 0 || icon.height <= 0 || icon.pixels.size() < bytes)
        return;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> SdlGlBackend::createTexture(const TPixmap &pixmap, int flags)
{
    return GlRenderer::createTexture(pixmap, flags);
}

std::shared_ptr<Texture> SdlGlBackend::createTextureFrom(int w, int h, int flags,
                                                         std::function<bool(TPixmap &)> load)
{
    return GlRenderer::createTextureFrom(w, h, flags, std::move(load));
}

void SdlGlBackend::updateTexture(Texture &texture, int x, int y, int w, int h,
                                 const std::uint8_t *rgba)
{
    gl.updateTexture(static_cast<GlTexture &>(texture), x, y, w, h, rgba);
}

std::shared_ptr<Texture> SdlGlBackend::createCanvas(int w, int h)
{
    if (!window || !gl.canDrawIntoCanvases())
        return nullptr;
    return GlRenderer::createCanvas(w, h);
}

bool SdlGlBackend::beginCanvas(Texture &canvas, int start)
{
    return window && gl.beginCanvas(static_cast<GlTexture &>(canvas), start);
}

void SdlGlBackend::endCanvas()
{
    gl.endCanvas();
}

bool SdlGlBackend::isCanvasLost(const Texture &canvas) const
{
    return gl.isCanvasLost(static_cast<const GlTexture &>(canvas));
}

void SdlGlBackend::setView(float virtualW, float virtualH, int vx, int vy, int vw, int vh)
{
    gl.setView(virtualW, virtualH, vx, vy, vw, vh);
}

void SdlGlBackend::clear(int r, int g, int b) { gl.clear(r, g, b); }

void SdlGlBackend::drawQuad(const Texture *texture, int blend, const Vertex (&quad)[4],
                            const DrawInfo &)
{
    if (window)
        gl.quad(texture, blend, quad);
}

void SdlGlBackend::drawTriangles(const Texture *texture, int blend, const Vertex *vertices,
                                 int count, const DrawInfo &)
{
    if (window)
        gl.triangles(texture, blend, vertices, count);
}

bool SdlGlBackend::isSoftwareRenderer() const
{
    // Mesa's rasterisers on the processor name themselves so; so do the
    // fallbacks of other systems' drivers.
    const std::string what = gl.describe();
    for (const char *name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (what.find(name) != std::string::npos)
            return true;
    return false;
}

void SdlGlBackend::present()
{
    if (!window)
        return;
    gl.drawFrame();
    if (finishEachFrame)
        gl.finish();
    else
        gl.flush();
    SDL_GL_SwapWindow(window);
    gl.endFrame();
}

TPixmap SdlGlBackend::grab(int x, int y, int w, int h) { return gl.grab(x, y, w, h); }

int SdlGlBackend::millis() { return static_cast<int>(SDL_GetTicks()); }

void SdlGlBackend::sleep(int millis)
{
    if (millis > 0)
        SDL_Delay(static_cast<Uint32>(millis));
}

std::int64_t SdlGlBackend::micros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SdlGlBackend::sleepMicros(std::int64_t micros)
{
    // SDL_Delay counts whole milliseconds; the frame budget needs finer steps.
    if (micros > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

void SdlGlBackend::pumpEvents(Input &input)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (pads && pads->handle(event, input))
            continue;
        switch (event.type) {
        case SDL_QUIT:
            input.requestClose();
            break;
        case SDL_WINDOWEVENT:
            if (!window || event.window.windowID != SDL_GetWindowID(window))
                break;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: input.requestClose(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: hasFocus = false; break;
            case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
                gl.setDrawableSize(drawableW, drawableH);
                break;
            default: break;
            }
            updateActive(input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            if (const int c = controlCharOf(event.key.keysym); c && down)
                input.typed(c); // repeats too, as held Backspace deletes on
            const int code = virtualKeyOf(event.key.keysym);
            if (!code || (down && event.key.repeat))
                break;
            if (down)
                input.keyDown(code);
            else
                input.keyUp(code);
            if (const int side = sideIndex(code); side >= 0) {
                const int other = side ^ 1;
                if (!sideHeld[other]) {
                    if (down)
                        input.keyDown(genericModifierOf(code));
                    else
                        input.keyUp(genericModifierOf(code));
                }
                sideHeld[side] = down;
            }
            break;
        }
        case SDL_TEXTINPUT:
            typeUtf8(event.text.text, input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int button = buttonOf(event.button.button)) {
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    input.mouseDown(button);
                else
                    input.mouseUp(button);
            }
            break;
        case SDL_MOUSEMOTION: {
            // Events come in window coordinates; the game wants drawable pixels.
            int ww = 0, wh = 0;
            if (window)
                SDL_GetWindowSize(window, &ww, &wh);
            const float kx = ww > 0 ? float(drawableW) / ww : 1.0f;
            const float ky = wh > 0 ? float(drawableH) / wh : 1.0f;
            input.mouseMove(event.motion.x * kx, event.motion.y * ky);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            if (notches)
                input.wheel(notches);
            break;
        }
        default:
            break;
        }
    }
}

void SdlGlBackend::updateActive(Input &input)
{
    input.setActive(hasFocus && !minimised);
}

void SdlGlBackend::showPointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlGlBackend::messageBox(const std::string &boxTitle, const std::string &text)
{
    // A box nobody can see would hang the program (tests, headless runs).
    const char *noDialogs = std::getenv("ORRENDALE_NO_DIALOGS");
    if (noDialogs && std::strcmp(noDialogs, "1") == 0)
        return false;
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;
    if (std::strcmp(driver, "x11") == 0 && !std::getenv("DISPLAY"))
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, boxTitle.c_str(), text.c_str(),
                                    window) == 0;
}

bool SdlGlBackend::openURL(const std::string &url)
{
    // The address goes to xdg-open as one argument, never through a shell; a
    // leading '-' would be read as an option.
    if (url.empty() || url[0] == '-' || url.find('\0') != std::string::npos)
        return false;
    // Double fork, so the browser is not our child and leaves no zombie; a
    // close-on-exec pipe tells whether exec succeeded.
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(status[0]);
        close(status[1]);
        return false;
    }
    if (child == 0) {
        close(status[0]);
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = write(status[1], &error, sizeof error);
            _exit(1);
        }
        if (grandchild > 0)
            _exit(0);
        setsid();
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char *>(nullptr));
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(status[1], &error, sizeof error);
        _exit(127);
    }
    close(status[1]);
    int childStatus = 0;
    while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    while ((got = read(status[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(status[0]);
    return got == 0;
}

bool SdlGlBackend::openAudio(int &sampleRate, AudioCallback callback)
{
    return openSdlAudio(sampleRate, std::move(callback));
}

void SdlGlBackend::closeAudio()
{
    closeSdlAudio();
}

void SdlGlBackend::lockAudio()
{
    lockSdlAudio();
}

void SdlGlBackend::unlockAudio()
{
    unlockSdlAudio();
}

std::unique_ptr<Backend> createSdlGlBackend()
{
    // When the window system refuses a connection, SDL quietly falls back to a
    // driver that shows nothing, and the game would run unseen. Those drivers
    // only count when asked for by name; a refused connection is tried again,
    // as an X server can drop one now and then.
    const char *asked = std::getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt)
            SDL_Delay(50);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            continue;
        const char *driver = SDL_GetCurrentVideoDriver();
        const bool showsNothing = !driver || std::strcmp(driver, "offscreen") == 0 ||
                                  std::strcmp(driver, "dummy") == 0;
        if (named || !showsNothing)
            return std::make_unique<SdlGlBackend>();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display to open a window on");
    }
    std::fprintf(stderr, "Couldn't start SDL video: %s\n", SDL_GetError());
    return nullptr;
}

} // namespace platform
