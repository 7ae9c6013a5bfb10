#include "gui/TMyFont.h"

#include "gui/GuiPath.h"

#include <vector>

namespace {

std::vector<TMyFont> &fontCache()
{
    static std::vector<TMyFont> cache;
    return cache;
}

} // namespace

TImageFontPtr GetFont(const String &path, int size)
{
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
