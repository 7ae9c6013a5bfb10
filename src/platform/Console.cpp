#include "platform/Platform.h"

#include "platform/Backend.h"

#include <cstdio>
#include <cstdlib>

// The console, message boxes, the web browser and ending the process.
namespace {

constexpr const char *DIALOG_TITLE = "Orrendale";

// Only web addresses go to the browser: the links come from a data file, and a
// "file:" address or an option-like text must not reach the system's opener.
bool isWebAddress(const String &url)
{
    const String upper = ToUpper(url);
    const std::size_t scheme = upper.starts_with(u"HTTP://") ? 7 : upper.starts_with(u"HTTPS://") ? 8 : 0;
    if (scheme == 0 || url.size() == scheme)
        return false;
    for (char16_t c : url)
        if (c < 32 || c == 127)
            return false;
    return true;
}

void writeLine(const String &text)
{
    const std::string line = ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace

void Print(const String &text)
{
    writeLine(text);
}

void Notify(const String &text, int)
{
    // With no window system (or no back end yet) the message still reaches the
    // player through the console rather than vanishing.
    if (platform::hasBackend() && platform::backend().messageBox(DIALOG_TITLE, ToUtf8(text)))
        return;
    writeLine(text);
}

bool OpenURL(const String &url)
{
    if (!isWebAddress(url) || !platform::hasBackend())
        return false;
    return platform::backend().openURL(ToUtf8(url));
}

void ExitProgram()
{
    // Closing the display first gives a full-screen mode back to the desktop.
    if (platform::hasBackend()) {
        platform::Backend &backend = platform::backend();
        backend.closeAudio();
        backend.closeDisplay();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}
