#include "gui/TMyFont.h"

#include "gui/GuiPath.h"

#include "data/Language.h"

#include <vector>

namespace {

std::vector<TMyFont> &fontCache()
{
    static std::vector<TMyFont> cache;
    return cache;
}

} // namespace

String languageFontPath(const String &path)
{
    // A language whose letters a shared font lacks ships a font of the same
    // name in its own folder: ".../localized/<code>/gfx/fonts/<name>".
    const String normal = NormalizeGuiPath(path);
    const size_t at = ToLower(normal).rfind(u"gfx/fonts/");
    if (at == String::npos || ToLower(normal).find(u"localized/") != String::npos)
        return path;
    const String own = localizedDataPath(normal.substr(0, at), normal.substr(at));
    return own == normal ? path : own;
}

TImageFontPtr GetFont(const String &requested, int size)
{
    const String path = languageFontPath(requested);
    const String key = NormalizeGuiPath(path);
    for (const TMyFont &entry : fontCache())
        if (entry.size == size && EqualsNoCase(entry.key, key))
            return entry.font;
    TMyFont entry;
    entry.url = path;
    entry.key = key;
    entry.size = size;
    entry.font = LoadFont(path, size, 4);
    // Reported once: the failure is cached with the size, and texts in it fall
    // back to the built-in font.
    if (!entry.font)
        Print((PathKind(path) == 1 ? u"Couldn't read font: " : u"Missing font: ") + path + u" (" +
              IntToString(size) + u" px)");
    fontCache().push_back(entry);
    return entry.font;
}

void ClearFontCache()
{
    fontCache().clear();
}
