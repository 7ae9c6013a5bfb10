/*
 * Turns a level's text picture into a LevelSource and writes that source out as level-file keys.
 * parseLevelSource refuses input that tooltext::looksBinary flags, then runs one Parser over the
 * text line by line. Lines with '=' before any grid row fill the palette, mistakes and coins, and
 * every later non-blank line is a grid row. Each problem is stored as a Diagnostic with its line
 * rather than stopping the parse, so one run reports every problem. finish then checks the grid as
 * a whole, and writeLevel relies on those checks having passed, since it looks up coin cells
 * without bounds checks.
 */
#include "LevelSource.h"
#include "ToolText.h"

#include "data/TRCMFile.h"
#include "rules/LevelLayout.h"
#include "rules/LevelRules.h"
#include "rules/LevelWriter.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <map>
#include <sstream>

namespace levelc {

namespace {

// Strips spaces, tabs and carriage returns from both ends. The '\r' matters for CRLF files, whose
// lines getline returns with a trailing '\r'. An all-blank line gives an empty string.
std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The line without its comment: '#' at the start or after a blank.
std::string withoutComment(const std::string &line)
{
    // A '#' glued to a non-blank character stays in the line: "A = 5 # red" keeps "A = 5 ", but "A
    // = 5#x" keeps everything and then fails readNumbers on "#x".
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// Whole numbers separated by blanks or commas; false when anything else is there.
bool readNumbers(const std::string &text, std::vector<int> &numbers)
{
    numbers.clear();
    const char *p = text.data();
    const char *end = p + text.size();
    // Blanks and commas are skipped, and anything else must start an integer. from_chars takes a
    // leading '-' but not '+', and reports out-of-range values as an error, so "A = 99999999999"
    // is refused. Empty text returns true with no numbers, and callers check for that.
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == ',') {
            ++p;
            continue;
        }
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc())
            return false;
        numbers.push_back(value);
        p = next;
    }
    return true;
}

// A numbered key such as "level::tiles::row" + 3. Built by appending: GCC 12 warns
// falsely about literal + temporary string.
String numberedKey(const char16_t *stem, int n)
{
    String key(stem);
    key += IntToString(n);
    return key;
}

// Input quoted back in a message: short and printable.
std::string quoted(const std::string &text)
{
    std::string q(1, '"');
    q += tooltext::shown(text);
    q += '"';
    return q;
}

// Keys usable as palette characters are printable ASCII except space, '.' (the empty cell), '#'
// (which starts a comment) and '=' (the header separator).
bool isPaletteChar(char c)
{
    return c > ' ' && c < 127 && c != '.' && c != '#' && c != '=';
}

class Parser {
public:
    Parser(const std::vector<ColorRGB> &table, LevelSource &source) : table(table), source(source) {}

    // Lines are counted from 1. Once a line without '=' is seen, inGrid stays true, so a later
    // header-like line is read as a grid row. A blank line inside the grid is reported only when
    // another grid row follows it, so trailing blank lines after the grid are accepted.
    void parse(const std::string &text)
    {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        bool inGrid = false;
        int blankAfterGrid = 0;
        while (std::getline(in, raw)) {
            ++number;
            const std::string line = trim(withoutComment(raw));
            if (line.empty()) {
                if (inGrid)
                    blankAfterGrid = blankAfterGrid ? blankAfterGrid : number;
                continue;
            }
            if (!inGrid && line.find('=') != std::string::npos) {
                headerLine(line, number);
                continue;
            }
            inGrid = true;
            if (blankAfterGrid) {
                error(blankAfterGrid, "blank line inside the grid");
                blankAfterGrid = 0;
            }
            gridLine(line, number);
        }
        finish();
    }

private:
    // Every diagnostic the parser raises is an error.
    void error(int line, const std::string &text) { source.diagnostics.push_back({line, text, true}); }

    // Splits at the first '=' only, and the value must hold at least one integer. A one-character
    // printable key always means a palette entry, so "m = 2" names colour 'm' rather than anything
    // else.
    void headerLine(const std::string &line, int number)
    {
        const auto equals = line.find('=');
        const std::string key = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        std::vector<int> numbers;
        if (!readNumbers(value, numbers) || numbers.empty()) {
            error(number, quoted(key) + " needs numbers, not " + quoted(value));
            return;
        }
        if (key.size() == 1 && isPaletteChar(key[0]))
            paletteLine(key[0], numbers, number);
        else if (key == "mistakes")
            mistakesLine(numbers, number);
        else if (key == "coin")
            coinLine(numbers, number);
        else
            error(number, std::string("unknown entry ") += quoted(key) + " (a palette character, \"mistakes\" or \"coin\")");
    }

    // Resolves a palette character to a 1-based colour-table entry, given either directly or as r,
    // g, b compared with ColorRGB's == against each table entry. For example, if "B = 40, 90, 160"
    // matches the third table entry, value becomes 3. The order of accepted palette lines is the
    // order of picture.colours.
    void paletteLine(char c, const std::vector<int> &numbers, int number)
    {
        const std::string name = std::string("colour '") + c + "'";
        if (palette.count(c)) {
            error(number, name + " is named twice");
            return;
        }
        int value = 0;
        if (numbers.size() == 1) {
            value = numbers[0];
            if (value < 1 || value > static_cast<int>(table.size())) {
                error(number, name + ": the colour table has no entry " + std::to_string(value)
                                  + " (it has entries 1 to " + std::to_string(table.size()) + ")");
                return;
            }
        } else if (numbers.size() == 3) {
            const ColorRGB wanted{static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                                  static_cast<float>(numbers[2])};
            const auto found = std::find(table.begin(), table.end(), wanted);
            if (found == table.end()) {
                error(number, name + ": the colour table has no entry " + std::to_string(numbers[0]) + ", "
                                  + std::to_string(numbers[1]) + ", " + std::to_string(numbers[2]));
                return;
            }
            // Turns the 0-based iterator offset into the 1-based numbering of the single-number
            // form.
            value = static_cast<int>(found - table.begin()) + 1;
        } else {
            error(number, name + " needs a table entry number or r, g, b");
            return;
        }
        // Two characters naming the same entry are refused, so each table entry appears at most
        // once in picture.colours.
        if (std::find(source.picture.colours.begin(), source.picture.colours.end(), value)
            != source.picture.colours.end()) {
            error(number, name + " repeats colour " + std::to_string(value));
            return;
        }
        // A refused palette line leaves palette unchanged, so grid cells using its character later
        // report that it is not a palette character.
        if (static_cast<int>(source.picture.colours.size()) == puzzle::MAX_PLAY_COLOURS) {
            error(number, name + ": more than " + std::to_string(puzzle::MAX_PLAY_COLOURS)
                              + " colours (the play screen's panel shows " + std::to_string(puzzle::MAX_PLAY_COLOURS)
                              + ")");
            return;
        }
        // paletteLines feeds finish's check for unused colours; only accepted entries reach it.
        palette[c] = value;
        paletteLines[c] = number;
        source.picture.colours.push_back(value);
    }

    // A repeated mistakes line overwrites the earlier value without a diagnostic.
    void mistakesLine(const std::vector<int> &numbers, int number)
    {
        // The panel has four mistake marks.
        if (numbers.size() != 1 || numbers[0] < 1 || numbers[0] > 4)
            error(number, "mistakes must be one number from 1 to 4");
        else
            source.maxMistakes = numbers[0];
    }

    // Bounds and emptiness can only be checked once the grid is known, so finish does that.
    // coinLines stays index-aligned with source.coins so those messages can name the coin's line.
    void coinLine(const std::vector<int> &numbers, int number)
    {
        if (numbers.size() != 2) {
            error(number, "coin needs a row and a column");
            return;
        }
        source.coins.push_back({numbers[0], numbers[1]});
        coinLines.push_back(number);
    }

    // The first row fixes cols. A later row of another length gets an error and is then padded
    // with '.' or cut to cols, so cells always holds rows × cols values. For example, first row
    // "..AA" and a later row "AB" give cells A, B, empty, empty for that row.
    void gridLine(const std::string &line, int number)
    {
        auto &picture = source.picture;
        const int width = static_cast<int>(line.size());
        if (picture.rows == 0) {
            picture.cols = width;
        } else if (width != picture.cols) {
            error(number, "row has " + std::to_string(width) + " cells, the first row has "
                              + std::to_string(picture.cols));
        }
        for (int c = 0; c < picture.cols; ++c) {
            const char ch = c < width ? line[c] : '.';
            int value = 0;
            if (ch != '.') {
                const auto found = palette.find(ch);
                if (found == palette.end()) {
                    error(number, std::string("column ") + std::to_string(c) + ": '"
                                      + tooltext::shown(std::string(1, ch)) + "' is not a palette character");
                } else {
                    value = found->second;
                    // Records which palette characters appear in some cell, for finish's
                    // unused-colour check.
                    used[ch] = true;
                }
            }
            picture.cells.push_back(value);
        }
        ++picture.rows;
        lastGridLine = number;
    }

    void finish()
    {
        auto &picture = source.picture;
        if (picture.rows == 0) {
            error(0, "no grid");
            return;
        }
        if (picture.rows > puzzle::MAX_LINE || picture.cols > puzzle::MAX_LINE)
            error(lastGridLine, "the grid is " + std::to_string(picture.rows) + " x " + std::to_string(picture.cols)
                                    + "; rows and columns hold at most " + std::to_string(puzzle::MAX_LINE)
                                    + " cells");
        if (picture.colours.empty())
            error(0, "no colours: name at least one palette character");
        for (const auto &[c, line] : paletteLines)
            if (!used.count(c))
                error(line, std::string("colour '") + c + "' is named but no cell has it");
        for (std::size_t k = 0; k < source.coins.size(); ++k) {
            const Coin &coin = source.coins[k];
            // A coin inside the grid is still refused when layerOf gives a negative layer for its
            // cell's value, the case the message calls an empty cell.
            if (coin.row < 0 || coin.row >= picture.rows || coin.col < 0 || coin.col >= picture.cols)
                error(coinLines[k], "coin " + std::to_string(coin.row) + " " + std::to_string(coin.col)
                                        + " outside the grid (rows 0 to " + std::to_string(picture.rows - 1)
                                        + ", columns 0 to " + std::to_string(picture.cols - 1) + ")");
            else if (picture.layerOf(picture.at(coin.row, coin.col)) < 0)
                error(coinLines[k], "coin on an empty cell");
        }
    }

    // References to the caller's table and source, so the Parser must not outlive them;
    // parseLevelSource uses it only as a temporary.
    const std::vector<ColorRGB> &table;
    LevelSource &source;
    // Palette character to its 1-based colour-table entry.
    std::map<char, int> palette;
    std::map<char, int> paletteLines;
    std::map<char, bool> used;
    std::vector<int> coinLines;
    int lastGridLine = 0;
};

} // namespace

// Only entries with isError set count; warnings alone do not.
bool LevelSource::hasErrors() const
{
    return std::any_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic &d) { return d.isError; });
}

// Returns by value. On errors the picture may be partly filled, so callers should check hasErrors
// before using it.
LevelSource parseLevelSource(const std::string &text, const std::vector<ColorRGB> &table)
{
    LevelSource source;
    // Anything else read as a picture would echo its bytes back in a message per line.
    if (tooltext::looksBinary(text)) {
        source.diagnostics.push_back({0, "not a text picture (the file holds binary data)", true});
        return source;
    }
    Parser(table, source).parse(text);
    return source;
}

// Writes the picture keys through writeLevelKeys, then the optional entries. For mistakes, slot 0
// gets 0 and slot 1 the maximum. For coins, level::coins::i gets the count, and each coin k gets a
// key level::coins::coinK holding layer, row and column in slots 0 to 2. For example, coin 1 at
// row 8, column 3 on layer 2 gives coin1 = 2, 8, 3.
void writeLevel(const LevelSource &source, int size, TRCMFile &out)
{
    const puzzle::Picture &picture = source.picture;
    puzzle::writeLevelKeys(picture, size, out);
    if (source.maxMistakes > 0) {
        out.setFloat(u"level::data::Mistakes", 0, 0);
        out.setFloat(u"level::data::Mistakes", static_cast<float>(source.maxMistakes), 1);
    }
    if (!source.coins.empty()) {
        out.setFloat(u"level::coins::i", static_cast<float>(source.coins.size()));
        for (std::size_t k = 0; k < source.coins.size(); ++k) {
            const Coin &coin = source.coins[k];
            const String key = numberedKey(u"level::coins::coin", static_cast<int>(k));
            out.setFloat(key, static_cast<float>(picture.layerOf(picture.at(coin.row, coin.col))), 0);
            out.setFloat(key, static_cast<float>(coin.row), 1);
            out.setFloat(key, static_cast<float>(coin.col), 2);
        }
    }
}

} // namespace levelc
