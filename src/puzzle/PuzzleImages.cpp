/*
 * Caches each picture under its upper-cased path and flags, so paths that differ only in letter
 * case share one picture.
 */
#include "puzzle/PuzzleImages.h"

#include <map>
#include <utility>

namespace {

std::map<std::pair<String, int>, TImagePtr> &cache()
{
    static std::map<std::pair<String, int>, TImagePtr> images;
    return images;
}

} // namespace

TImagePtr LoadPuzzleImage(const String &path, int flags)
{
    const auto key = std::make_pair(ToUpper(path), flags);
    const auto found = cache().find(key);
    if (found != cache().end())
        return found->second;
    // A failed load is cached too, so a missing file prints once and later requests return the
    // cached null.
    TImagePtr image = LoadImage(path, flags);
    if (!image)
        Print(u"Missing picture: " + path);
    cache().emplace(key, image);
    return image;
}

void ClearPuzzleImages()
{
    cache().clear();
}
