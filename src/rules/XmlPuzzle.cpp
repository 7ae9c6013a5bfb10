/*
 * Reads a puzzle from XML text into a PuzzleFile, or refuses it with a coded reason and, where
 * known, the line. readXmlPuzzle parses the text with the platform reader, turns each parser fault
 * into its refusal, and finds the puzzle element: the root itself, or the first one under a
 * puzzleset. A Reader then gathers the colours, set first and then puzzle. It picks the background
 * and default colour, numbers the remaining colours as the puzzle's own, and reads the clues and
 * the solution picture. When clues are missing it counts them from the picture, and it ends with
 * the shared checks of checkPuzzleFile.
 */
#include "rules/XmlPuzzle.h"

#include "platform/XmlReader.h"
#include "rules/Picture.h"
#include "rules/PuzzleFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace puzzle {

namespace {

using platform::XmlElement;

// A count beyond this is no run of any line.
constexpr int LONGEST_RUN = 1000;

std::string number(int n) { return std::to_string(n); }

// Blanks at the ends dropped and runs of blanks inside made one space.
std::string tidied(const std::string &text)
{
    // Only space, tab, LF and CR count as blanks, so "  3 \n\t 4 " becomes "3 4"; a leading blank
    // never enters because `out` is still empty.
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    // Runs collapse to one space, so at most one trailing space is left to drop here.
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Text quoted in a refusal: tidied, cut to its first 30 bytes, and any control byte still left
// (below 32, which tidying did not remove) shown as '?'.
std::string shown(const std::string &text)
{
    std::string out = tidied(text).substr(0, 30);
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 32)
            c = '?';
    return out;
}

// Only the first child of that name is found; later ones are ignored.
const XmlElement *child(const XmlElement &element, const std::string &name)
{
    for (const XmlElement &c : element.children)
        if (c.name == name)
            return &c;
    return nullptr;
}

// An attribute that is present but empty gives the empty string, not the fallback.
std::string attributeOr(const XmlElement &element, const std::string &key, const std::string &fallback)
{
    const std::string *value = element.attribute(key);
    return value ? *value : fallback;
}

// Colours in the order they were declared. Names stay unique because readColour overwrites an
// entry of the same name and addNamed runs only when the name is not found.
struct NamedColours {
    std::vector<PuzzleColour> all;

    int find(const std::string &name) const
    {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};

// Holds references to the caller's puzzle and refusal. read appends to `layerOf` and
// `puzzle.colours`, so each Reader reads once into an empty puzzle.
class Reader {
public:
    Reader(PuzzleFile &puzzle, Refusal &refusal) : puzzle(puzzle), refusal(refusal) {}

    bool read(const XmlElement &set, const XmlElement &element)
    {
        const std::string type = attributeOr(element, "type", "grid");
        // A puzzle with no type counts as a grid; any other type is refused.
        if (type != "grid")
            return refuse(RefusalCode::XmlNotAGrid, {shown(type)});
        // Colours of the set first, then the puzzle's own, which win.
        for (const XmlElement *holder : {&set, &element})
            for (const XmlElement &c : holder->children)
                if (c.name == "color" && !readColour(c))
                    return false;
        // With no colour elements at all, white '.' and black 'X' stand in; these match the
        // fallbacks of backgroundcolor and defaultcolor just below.
        if (colours.all.empty()) {
            colours.all.push_back({"white", '.', {255, 255, 255}});
            colours.all.push_back({"black", 'X', {0, 0, 0}});
        }
        const std::string background = attributeOr(element, "backgroundcolor", "white");
        const std::string foreground = attributeOr(element, "defaultcolor", "black");
        // A background name that matches no colour leaves backgroundIndex at -1, and every colour
        // then becomes one of the puzzle's.
        backgroundIndex = colours.find(background);
        defaultIndex = colours.find(foreground);
        // A default colour that is not declared may still be a readable name or value, e.g.
        // defaultcolor="red" with no red element. It is then appended as a colour with no symbol.
        if (defaultIndex < 0 && !addNamed(foreground, defaultIndex))
            return refuse(RefusalCode::XmlColourUnknown, {number(element.line), shown(foreground)});
        // The puzzle's colours are all but the background, in the file's order.
        for (std::size_t i = 0; i < colours.all.size(); ++i) {
            const bool isBackground = static_cast<int>(i) == backgroundIndex;
            layerOf.push_back(isBackground ? -1 : static_cast<int>(puzzle.colours.size()));
            if (!isBackground)
                puzzle.colours.push_back(colours.all[i]);
        }
        // Only a single colour of pure black counts as black and white; one dark grey colour does
        // not.
        puzzle.blackAndWhite = puzzle.colours.size() == 1 && puzzle.colours[0].rgb == ColorRGB{0, 0, 0};
        const std::pair<const char *, std::string *> texts[] = {
            {"title", &puzzle.title}, {"author", &puzzle.author}, {"copyright", &puzzle.copyright}};
        for (const auto &[key, text] : texts)
            if (const XmlElement *given = child(element, key))
                *text = tidied(given->text);
        // A later clue element of the same side clears and replaces what an earlier one read, so
        // the last one of each side wins.
        bool sawRows = false, sawColumns = false;
        for (const XmlElement &c : element.children) {
            if (c.name != "clue")
                continue;
            const std::string side = attributeOr(c, "type", "");
            if (side != "rows" && side != "columns")
                continue;
            const bool isRows = side == "rows";
            auto &lines = isRows ? puzzle.rows : puzzle.columns;
            auto &lineNumbers = isRows ? puzzle.rowLines : puzzle.columnLines;
            lines.clear();
            lineNumbers.clear();
            for (const XmlElement &line : c.children) {
                if (line.name != "line")
                    continue;
                ColourLine runs;
                if (!readLine(line, side, runs))
                    return false;
                lines.push_back(std::move(runs));
                lineNumbers.push_back(line.line);
            }
            (isRows ? sawRows : sawColumns) = true;
        }
        // The first solution not typed "saved" is taken; a solution with no type counts as the
        // goal.
        const XmlElement *solution = nullptr;
        for (const XmlElement &c : element.children)
            if (c.name == "solution" && attributeOr(c, "type", "goal") != "saved" && !solution)
                solution = &c;
        // readSolution sets width and height from the picture. When both clue sides were read, the
        // counts of clue lines below decide the size instead.
        if (solution && !readSolution(*solution, sawRows && sawColumns))
            return false;
        // Three row lines and five column lines make a grid 5 wide and 3 high. A goal of another
        // size is left for checkPuzzleFile to refuse.
        if (sawRows && sawColumns) {
            puzzle.height = static_cast<int>(puzzle.rows.size());
            puzzle.width = static_cast<int>(puzzle.columns.size());
        } else if (!solution) {
            return refuse(RefusalCode::XmlNotAPuzzle);
        } else {
            // The clues of the picture as the puzzle's own rules count them.
            for (int r = 0; r < puzzle.height; ++r)
                puzzle.rows.push_back(colourRunsOf(puzzle.goal, r * puzzle.width, 1, puzzle.width));
            for (int c = 0; c < puzzle.width; ++c)
                puzzle.columns.push_back(colourRunsOf(puzzle.goal, c, puzzle.width, puzzle.height));
        }
        // Zero lines on a side, or a picture with no rows, leave a dimension of 0.
        if (puzzle.width == 0 || puzzle.height == 0)
            return refuse(RefusalCode::XmlNotAPuzzle);
        if (puzzle.width > MAX_LINE || puzzle.height > MAX_LINE)
            return refuse(RefusalCode::PuzzleTooLarge,
                          {gridText(puzzle.height, puzzle.width), gridText(MAX_LINE, MAX_LINE)});
        return checkPuzzleFile(puzzle, refusal);
    }

private:
    // Stores the refusal and gives false, so every caller can write `return refuse(...)`.
    bool refuse(RefusalCode code, std::vector<std::string> details = {})
    {
        refusal = refusalOf(code, std::move(details));
        return false;
    }

    // With no text, the name itself is read as the value, as in <color name="blue" char="b"/>. A
    // char attribute that is not exactly one character leaves the symbol 0.
    bool readColour(const XmlElement &element)
    {
        PuzzleColour colour;
        colour.name = attributeOr(element, "name", "");
        const std::string symbol = attributeOr(element, "char", "");
        colour.symbol = symbol.size() == 1 ? symbol[0] : 0;
        const std::string value = tidied(element.text);
        if (!readColourValue(value.empty() ? colour.name : value, colour.rgb))
            return refuse(RefusalCode::ColourUnreadable, {number(element.line), shown(value.empty() ? colour.name : value)});
        // A known name is replaced in place and keeps its position, so a puzzle's colour overrides
        // the set's colour of the same name.
        const int known = colours.find(colour.name);
        if (known >= 0)
            colours.all[static_cast<std::size_t>(known)] = colour;
        else
            colours.all.push_back(colour);
        return true;
    }

    // The name is read as a colour; on success it is appended and its index is written to `index`.
    bool addNamed(const std::string &name, int &index)
    {
        PuzzleColour colour{name, 0, {}};
        if (!readColourValue(name, colour.rgb))
            return false;
        index = static_cast<int>(colours.all.size());
        colours.all.push_back(colour);
        return true;
    }

    bool readLine(const XmlElement &line, const std::string &side, ColourLine &runs)
    {
        for (const XmlElement &count : line.children) {
            if (count.name != "count")
                continue;
            const std::string text = tidied(count.text);
            int value = 0;
            // "1001" and numbers beyond int are refused as too long before any other check. "-5",
            // "3a" and an empty count are refused as not a number.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc::result_out_of_range || (error == std::errc() && value > LONGEST_RUN))
                return refuse(RefusalCode::RunTooLong, {number(count.line), shown(text)});
            if (error != std::errc() || end != text.data() + text.size() || value < 0)
                return refuse(RefusalCode::ClueNotANumber, {number(count.line), side, shown(text)});
            const std::string *name = count.attribute("color");
            // A count without a colour uses the default. A colour that names the background or is
            // unknown is refused.
            const int index = name ? colours.find(*name) : defaultIndex;
            if (index < 0 || index == backgroundIndex)
                return refuse(RefusalCode::XmlColourUnknown, {number(count.line), shown(name ? *name : "")});
            // Counts of 0 add no run, so a line holding only "0" is empty.
            if (value > 0)
                runs.push_back({value, layerOf[static_cast<std::size_t>(index)]});
        }
        return true;
    }

    // The picture between '|'s, a row a segment; blanks are layout.
    bool readSolution(const XmlElement &solution, bool hasClues)
    {
        // The text of an image child when there is one, otherwise the solution's own text.
        const XmlElement *image = child(solution, "image");
        const std::string &text = image ? image->text : solution.text;
        std::vector<std::string> rows;
        std::string row;
        bool inRow = false;
        // Take "|XX.|\n|.X.|": each '|' closes the row opened by an earlier '|' and opens a new
        // one, and a line break closes any row. That gives "XX." and ".X.". Text before the first
        // '|' of a line is dropped, and lines with no '|' are rows as they stand.
        for (const char c : text) {
            if (c == '|') {
                if (inRow && !row.empty())
                    rows.push_back(row);
                row.clear();
                inRow = true;
            } else if (c == '\n' || c == '\r') {
                if (!row.empty())
                    rows.push_back(row);
                row.clear();
                inRow = false;
            } else if (c != ' ' && c != '\t') {
                row += c;
            }
            // Stops as soon as the row count passes MAX_LINE, without reading the rest of the
            // text.
            if (rows.size() > static_cast<std::size_t>(MAX_LINE))
                return refuse(RefusalCode::PuzzleTooLarge,
                              {gridText(static_cast<int>(rows.size()), static_cast<int>(rows[0].size())),
                               gridText(MAX_LINE, MAX_LINE)});
        }
        if (!row.empty())
            rows.push_back(row);
        if (rows.empty())
            return hasClues; // an empty solution of a puzzle with clues is as good as none
        // The first row sets the width, and every later row must match it.
        const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
        if (width > MAX_LINE)
            return refuse(RefusalCode::PuzzleTooLarge, {gridText(height, width), gridText(MAX_LINE, MAX_LINE)});
        puzzle.height = height;
        puzzle.width = width;
        for (const std::string &cells : rows) {
            for (const char c : cells) {
                // The first colour whose symbol matches wins. With layerOf {-1, 0, 1}, the
                // background '.' gives 0 and 'X' gives 1, following the goal's rule of 0 for empty
                // and c + 1 for colour c.
                int index = -1;
                for (std::size_t i = 0; i < colours.all.size() && index < 0; ++i)
                    if (colours.all[i].symbol == c)
                        index = static_cast<int>(i);
                if (index < 0)
                    return refuse(RefusalCode::GoalCharacterUnknown, {shown(std::string(1, c))});
                puzzle.goal.push_back(index == backgroundIndex ? 0 : layerOf[static_cast<std::size_t>(index)] + 1);
            }
            if (static_cast<int>(cells.size()) != width)
                return refuse(RefusalCode::GoalSize, {number(width * height), number(static_cast<int>(puzzle.goal.size()))});
        }
        return true;
    }

    PuzzleFile &puzzle;
    Refusal &refusal;
    NamedColours colours;
    // Indices into `colours.all`, -1 when none.
    int backgroundIndex = -1, defaultIndex = -1;
    std::vector<int> layerOf; // a colour of `colours` as one of the puzzle's, -1 for the background
};

} // namespace

bool looksLikeXmlPuzzle(const std::string &text)
{
    // rfind at 0 is a prefix test for the UTF-8 byte-order mark.
    std::size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // Only the first non-blank character is checked; anything that opens with '<' passes, and
    // readXmlPuzzle decides the rest.
    return at < text.size() && text[at] == '<';
}

bool readXmlPuzzle(const std::string &text, PuzzleFile &puzzle, Refusal &refusal)
{
    const platform::XmlDocument document = platform::ReadXml(text);
    switch (document.fault) {
    case platform::XmlFault::None: break;
    case platform::XmlFault::Malformed:
        refusal = refusalOf(RefusalCode::XmlBroken, {number(document.line), document.message});
        return false;
    case platform::XmlFault::ExternalEntity:
        refusal = refusalOf(RefusalCode::XmlExternalEntity, {number(document.line)});
        return false;
    case platform::XmlFault::Expansion:
        refusal = refusalOf(RefusalCode::XmlExpansion, {number(document.line)});
        return false;
    case platform::XmlFault::TooLarge: refusal = refusalOf(RefusalCode::XmlTooLarge); return false;
    }
    const XmlElement &root = document.root;
    // A root that is neither puzzle nor puzzleset is refused, even if it holds a puzzle element.
    const XmlElement *element = root.name == "puzzle" ? &root : child(root, "puzzle");
    if (root.name != "puzzle" && root.name != "puzzleset")
        element = nullptr;
    if (!element) {
        refusal = refusalOf(RefusalCode::XmlNotAPuzzle);
        return false;
    }
    // When the root is the puzzle itself, it is passed as both set and puzzle. Its colours are
    // then read twice, and the second pass replaces each one by name.
    return Reader(puzzle, refusal).read(root, *element);
}

} // namespace puzzle
