#include "platform/Platform.h"

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/LayerState.h"
#include "platform/Sound.h"
#include "platform/TexturePages.h"

#include <memory>
#include <utility>

// The installed back end and the forwarding of display, input and pointer
// operations to it. Drawing and the render state live in Render.cpp.
namespace {

std::unique_ptr<platform::Backend> installed;
bool fullScreen = false;

} // namespace

namespace platform {

void install(std::unique_ptr<Backend> backend)
{
    // Voices hold the old back end's device: stop them before it goes.
    if (installed)
        shutdownAudio();
    layer::resetTexturePages();
    installed = std::move(backend);
    fullScreen = false;
    layer::input() = Input();
    layer::resetLetterbox();
    layer::resetAllRenderState();
}

Backend &backend()
{
    if (!installed)
        throw PlatformError("No platform back end is installed");
    return *installed;
}

bool hasBackend()
{
    return installed != nullptr;
}

bool layer::isFullScreen()
{
    return fullScreen;
}

} // namespace platform

using platform::backend;

void SelectDriver(int, int)
{
    // One drawing driver per back end; the choice of the game has nothing to pick from.
}

bool OpenDisplay(int width, int height, int depth, int hertz, int)
{
    if (!backend().openDisplay(width, height, depth, hertz))
        return false;
    fullScreen = depth != 0;
    // A new window starts with a fresh drawing context: hand it the state that
    // lives in the back end.
    backend().setLineWidth(GetLineWidth());
    platform::layer::resetView();
    return true;
}

bool IsSoftwareRenderer()
{
    return platform::hasBackend() && backend().isSoftwareRenderer();
}

void CloseDisplay()
{
    backend().closeDisplay();
    fullScreen = false;
}

void SetAppTitle(const String &title)
{
    backend().setTitle(ToUtf8(title));
}

void SetWindowIconPixmap(const TPixmap &icon)
{
    backend().setIcon(icon);
}

int DisplayWidth()
{
    return backend().displayWidth();
}

int DisplayHeight()
{
    return backend().displayHeight();
}

int DesktopWidth()
{
    return backend().desktopWidth();
}

int DesktopHeight()
{
    return backend().desktopHeight();
}

void PumpEvents()
{
    backend().pumpEvents(platform::layer::input());
}

void ShowPointer()
{
    backend().showPointer(true);
}

void HidePointer()
{
    backend().showPointer(false);
}
