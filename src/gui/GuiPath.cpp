/*
 * Turns GUI paths into one lexical form. NormalizeGuiPath splits the path on either slash, drops
 * empty and "." parts, and cancels ".." against the last kept name. ResolveGuiPath joins a
 * relative path to its folder before normalising it.
 */
#include "gui/GuiPath.h"

#include <vector>

String NormalizeGuiPath(const String &path)
{
    const bool absolute = !path.empty() && (path.front() == u'/' || path.front() == u'\\');
    std::vector<String> kept;
    String part;
    auto flush = [&] {
        // Empty parts (from "//" or a leading slash) and "." vanish. A ".." pops the last real
        // name, is dropped at the root of an absolute path, and is otherwise kept, so "/../a"
        // gives "/a" but "../a" stays as it is.
        if (part.empty() || part == u".") {
        } else if (part == u".." && !kept.empty() && kept.back() != u"..") {
            kept.pop_back();
        } else if (part == u".." && absolute) {
            // Above the root is the root.
        } else {
            kept.push_back(part);
        }
        part.clear();
    };
    for (char16_t c : path) {
        if (c == u'/' || c == u'\\')
            flush();
        else
            part += c;
    }
    flush();
    String out = absolute ? u"/" : u"";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += u'/';
        out += kept[i];
    }
    return out;
}

String ResolveGuiPath(const String &folder, const String &path)
{
    if (path.empty() || path.front() == u'/' || path.front() == u'\\' || folder.empty())
        return NormalizeGuiPath(path);
    return NormalizeGuiPath(folder + u"/" + path);
}
