#include "platform/Platform.h"

#include "platform/Backend.h"

#include <cctype>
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

bool OpenFolder(const String &path)
{
    if (PathKind(path) != 2 || !platform::hasBackend())
        return false;
    // Every byte outside the unreserved set is escaped, so no name can break out
    // of the address.
    std::string address = "file://";
    for (const unsigned char c : ToUtf8(RealPath(path))) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            address += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    return platform::backend().openURL(address);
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
