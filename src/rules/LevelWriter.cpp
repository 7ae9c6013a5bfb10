/*
 * Turns a picture into the keys of a level file, and cleans free text so it can stand as a quoted
 * value in that file. writeLevelKeys places the grid with the same layout figures the game uses.
 * writeLevelName passes the name through levelFileText before it stores it.
 */
#include "rules/LevelWriter.h"

#include "data/TRCMFile.h"
#include "rules/LevelLayout.h"

namespace puzzle {

void writeLevelKeys(const Picture &picture, int size, TRCMFile &out)
{
    String colours;
    for (const int v : picture.colours) {
        // Colour numbers are joined by single spaces, so {1, 3} becomes "1 3".
        if (!colours.empty())
            colours += u' ';
        colours += IntToString(v);
    }
    out.setString(u"level::data::colors", colours);
    out.setFloat(u"level::data::size", static_cast<float>(size));
    const ClueArea area = clueAreaOf(cluesOf(picture), size);
    // Index 0 of position holds x and index 1 holds y, as index 0 of dims holds rows and index 1
    // holds columns. The position is worked out for the 4:3 layout only.
    out.setFloat(u"level::data::position", centredGridX(picture.cols, size, area.width, false), 0);
    out.setFloat(u"level::data::position", centredGridY(picture.rows, size, area.height), 1);
    out.setFloat(u"level::data::dims", static_cast<float>(picture.rows), 0);
    out.setFloat(u"level::data::dims", static_cast<float>(picture.cols), 1);
    out.setFloat(u"level::data::Time", 0, 0);
    out.setFloat(u"level::data::Time", 0, 1);
    out.setFloat(u"level::data::cash", 0);
    out.setFloat(u"level::data::amuleth", 0);
    out.setFloat(u"Level::data::AreColorsSaved", 0);
    for (int r = 0; r < picture.rows; ++r) {
        String key = u"level::tiles::row";
        key += IntToString(r);
        for (int c = 0; c < picture.cols; ++c)
            out.setFloat(key, static_cast<float>(picture.at(r, c)), c);
    }
}

String levelFileText(const String &text, std::size_t longest)
{
    String out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size() && characters < longest; ++i) {
        char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        // A valid surrogate pair is copied whole and counted as one character, so the length cut
        // never splits it.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += c;
            out += text[++i];
            ++characters;
            continue;
        }
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
        else if (high || low || c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            continue;
        switch (c) {
        case u'{': c = u'('; break;
        case u'}': c = u')'; break;
        case u'"': c = u'\''; break;
        case u'=': c = u'-'; break;
        default: break;
        }
        out += c;
        ++characters;
    }
    // Trimming comes after the cut, so the result can be shorter than longest: "a{b}\n" becomes
    // "a(b) " and then "a(b)".
    return Trim(out);
}

void writeLevelName(const String &name, TRCMFile &out)
{
    const String shown = levelFileText(name, NAME_LENGTH);
    if (!shown.empty())
        out.setString(u"level::info::name", shown);
}

} // namespace puzzle
