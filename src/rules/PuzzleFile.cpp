/*
 * Reads a puzzle from text into a PuzzleFile, passing XML on to readXmlPuzzle. At the first
 * problem it refuses with a code and details such as the line number and a quoted excerpt. The
 * lines are read twice: a first pass collects colour declarations wherever they stand, because
 * clue lines name colours by their symbol. A second pass reads the keys and the blocks of clue
 * lines under `rows` and `columns`. Goal characters become colour numbers only after every line is
 * read, and checkPuzzleFile then checks the clue counts, how the runs fit and the goal's size.
 * readColourValue accepts colour names, hex or decimal triples. looksLikePuzzleFile judges text by
 * its first meaningful line.
 */
#include "rules/PuzzleFile.h"

#include "rules/Picture.h"
#include "rules/XmlPuzzle.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace puzzle {

namespace {

// A side longer than this is not read at all: the play area takes MAX_LINE, and
// a line of clues per cell is all the text that follows.
constexpr int MOST_READ = 1000;
// 4 << 20 is 4194304 bytes; the refusal states the size in units of 1024 bytes.
constexpr std::size_t LONGEST_TEXT = 4u << 20;

std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Printable and short, for quoting the file back in a message.
std::string shown(const std::string &text)
{
    std::string out;
    // At most 30 bytes are kept, and any byte outside printable ASCII becomes '?', each byte of a
    // multibyte character included.
    for (const char ch : text.substr(0, 30))
        out += (ch >= 32 && ch < 127) ? ch : '?';
    return text.size() > 30 ? out + "..." : out;
}

std::string unquoted(const std::string &value)
{
    std::string v = trim(value);
    // Only one enclosing pair is removed; a lone quote mark is kept.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

enum class RunsRead { Read, NotNumbers, OutOfRange, UnknownColour };

// The runs of a clue line: numbers, each followed by its colour's character in
// a puzzle of several colours (a bare number is of the first colour).
// `word` gets the run that no line could hold (a number beyond MOST_READ, or
// beyond what an int holds, so the sums of runs that follow cannot overflow), or
// the run naming an unknown colour.
RunsRead readRuns(const std::string &line, const std::vector<PuzzleColour> &colours, bool blackAndWhite,
                  ColourLine &runs, std::string &word)
{
    runs.clear();
    const char *p = line.data();
    const char *end = p + line.size();
    while (p < end) {
        // Spaces, tabs and commas all separate runs, so "3a,2b 1" holds three runs.
        if (*p == ' ' || *p == '\t' || *p == ',') {
            ++p;
            continue;
        }
        int value = 0;
        const char *start = p;
        const auto [next, error] = std::from_chars(p, end, value);
        // A number of more than 1000 or one too large for an int is quoted back by its digits
        // alone, "2000" as "2000".
        if (error == std::errc::result_out_of_range || (error == std::errc() && value > MOST_READ)) {
            const char *digits = p;
            while (digits < end && std::isdigit(static_cast<unsigned char>(*digits)))
                ++digits;
            word = shown(std::string(p, digits));
            return RunsRead::OutOfRange;
        }
        // from_chars accepts a leading '-', so a negative number is rejected here; a run starting
        // with a letter fails to parse and lands here too.
        if (error != std::errc() || value < 0)
            return RunsRead::NotNumbers;
        p = next;
        int colour = 0;
        // A character right after the digits is taken as a colour symbol. In a black-and-white
        // puzzle any such character is refused, quoted with its number, as in "3x".
        if (p < end && *p != ' ' && *p != '\t' && *p != ',') {
            const auto named = std::find_if(colours.begin(), colours.end(),
                                            [&](const PuzzleColour &c) { return c.symbol == *p; });
            if (blackAndWhite || named == colours.end()) {
                word = shown(std::string(start, p + 1));
                return RunsRead::UnknownColour;
            }
            colour = static_cast<int>(named - colours.begin());
            ++p;
        }
        // Zero-length runs are dropped, so a clue line "0" is an empty line.
        if (value > 0)
            runs.push_back({value, colour});
    }
    return RunsRead::Read;
}

struct NamedColour {
    const char *name;
    ColorRGB rgb;
};
const NamedColour NAMED_COLOURS[] = {
    {"black", {0, 0, 0}},        {"white", {255, 255, 255}}, {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},      {"lime", {0, 255, 0}},      {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},   {"orange", {255, 165, 0}},  {"purple", {128, 0, 128}},
    {"violet", {238, 130, 238}}, {"pink", {255, 192, 203}},  {"brown", {165, 42, 42}},
    {"grey", {128, 128, 128}},   {"gray", {128, 128, 128}},  {"silver", {192, 192, 192}},
    {"cyan", {0, 255, 255}},     {"magenta", {255, 0, 255}}, {"navy", {0, 0, 128}},
    {"maroon", {128, 0, 0}},     {"olive", {128, 128, 0}},   {"teal", {0, 128, 128}},
    {"gold", {255, 215, 0}},     {"beige", {245, 245, 220}}, {"tan", {210, 180, 140}},
};

// Declared colours with these symbols are skipped, and goal characters with them become 0.
bool isBackgroundSymbol(char c) { return c == '0' || c == '.'; }

// The lines of the text, whichever line ends it uses (LF, CR LF, or CR alone as
// old Mac editors write), a byte-order mark at its start skipped.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    // rfind at position 0 tests whether the text starts with the UTF-8 byte-order mark.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // "\r\n" counts as one line end, so "a\r\nb" gives two lines, not three. Blank lines are
        // kept as empty strings, so an index plus one is a line number.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// Keys read in the second pass, plus ones it accepts and ignores (catalogue, licence, colour).
// looksLikePuzzleFile also tests first words against this list.
const char *const KEYS[] = {"width", "height", "rows", "columns", "goal", "title", "author", "by", "copyright",
                            "catalogue", "catalog", "license", "licence", "solution", "color", "colour"};

bool isKey(const std::string &word)
{
    return std::find(std::begin(KEYS), std::end(KEYS), word) != std::end(KEYS);
}

std::string firstWord(const std::string &line)
{
    // Lower-cased, so keys match in any case; a line with no space or tab is one word.
    const auto end = line.find_first_of(" \t");
    return lower(line.substr(0, end));
}

std::string number(std::size_t n) { return std::to_string(n); }

} // namespace

bool readColourValue(const std::string &text, ColorRGB &rgb)
{
    // Names are tried first, then hex, then decimal triples.
    const std::string value = lower(trim(text));
    for (const NamedColour &named : NAMED_COLOURS)
        if (value == named.name) {
            rgb = named.rgb;
            return true;
        }
    // A value of three or six hex digits counts as hex even when it is all decimal digits: "255"
    // becomes "225555".
    std::string hex = value.rfind('#', 0) == 0 ? value.substr(1) : value;
    const bool isHex = (hex.size() == 3 || hex.size() == 6)
        && std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (isHex) {
        if (hex.size() == 3)
            hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        // The digits were checked to be hex above, so stoi reads each pair without failing; "f80"
        // becomes "ff8800", channels 255, 136, 0.
        const auto channel = [&](int i) { return static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)); };
        rgb = {channel(0), channel(1), channel(2)};
        return true;
    }
    // "r g b" or "r,g,b"
    int channels[3] = {0, 0, 0};
    const char *p = value.data();
    const char *end = p + value.size();
    for (int &channel : channels) {
        // Any number of spaces or commas may separate the three numbers, "10, 20, 30" included;
        // each must be 0..255.
        while (p < end && (*p == ' ' || *p == ','))
            ++p;
        const auto [next, error] = std::from_chars(p, end, channel);
        if (error != std::errc() || channel < 0 || channel > 255)
            return false;
        p = next;
    }
    // Anything after the third number, such as a fourth, makes the value unreadable.
    if (p != end)
        return false;
    rgb = {static_cast<float>(channels[0]), static_cast<float>(channels[1]), static_cast<float>(channels[2])};
    return true;
}

bool looksLikePuzzleFile(const std::string &text)
{
    if (looksLikeXmlPuzzle(text))
        return true;
    // Only the first 4096 bytes are looked at; blank and '#' lines are skipped, and the first
    // other line decides.
    for (const std::string &raw : linesOf(text.substr(0, 4096))) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        return isKey(firstWord(line));
    }
    return false;
}

bool checkPuzzleFile(const PuzzleFile &puzzle, Refusal &refusal)
{
    // Returns false, so `return refuse(...)` records the refusal and ends the check in one step.
    const auto refuse = [&refusal](RefusalCode code, std::vector<std::string> details = {}) {
        refusal = refusalOf(code, std::move(details));
        return false;
    };
    // The clue lists were read against the sides named before them.
    if (static_cast<int>(puzzle.rows.size()) != puzzle.height
        || static_cast<int>(puzzle.columns.size()) != puzzle.width)
        return refuse(RefusalCode::CluesMismatchSides);
    // Runs of one colour need a cell between them, runs of two colours none.
    const auto fitsLine = [](const ColourLine &runs, int length) {
        // Runs 2a 1a 3b need 2 + (1 + 1) + 3 = 7 cells, one more than a line of 6 holds, so it is
        // refused. Runs read from text are at most 1000 each, and the sum is kept in long long.
        long long need = 0;
        for (std::size_t i = 0; i < runs.size(); ++i)
            need += runs[i].length + (i > 0 && runs[i - 1].colour == runs[i].colour ? 1 : 0);
        return need <= length;
    };
    const auto lineOf = [](const std::vector<int> &lines, std::size_t i) {
        // "?" when no source line was recorded for that clue.
        return i < lines.size() ? number(static_cast<std::size_t>(lines[i])) : "?";
    };
    for (std::size_t r = 0; r < puzzle.rows.size(); ++r)
        if (!fitsLine(puzzle.rows[r], puzzle.width))
            return refuse(RefusalCode::RowCluesTooLong,
                          {lineOf(puzzle.rowLines, r), number(r + 1), number(puzzle.width)});
    for (std::size_t c = 0; c < puzzle.columns.size(); ++c)
        if (!fitsLine(puzzle.columns[c], puzzle.height))
            return refuse(RefusalCode::ColumnCluesTooLong,
                          {lineOf(puzzle.columnLines, c), number(c + 1), number(puzzle.height)});
    const std::size_t cells = static_cast<std::size_t>(puzzle.width) * puzzle.height;
    // An empty goal passes; otherwise it needs exactly one entry per cell.
    if (!puzzle.goal.empty() && puzzle.goal.size() != cells)
        return refuse(puzzle.blackAndWhite ? RefusalCode::GoalMalformed : RefusalCode::GoalSize,
                      {number(cells), number(puzzle.goal.size())});
    return true;
}

bool readPuzzleFile(const std::string &text, PuzzleFile &puzzle, Refusal &refusal)
{
    // Starts from a fresh PuzzleFile, so nothing from an earlier read is left behind.
    puzzle = PuzzleFile();
    const auto refuse = [&refusal](RefusalCode code, std::vector<std::string> details = {}) {
        refusal = refusalOf(code, std::move(details));
        return false;
    };
    if (text.size() > LONGEST_TEXT)
        return refuse(RefusalCode::PuzzleFileTooLong, {number(text.size() / 1024)});
    if (looksLikeXmlPuzzle(text))
        return readXmlPuzzle(text, puzzle, refusal);
    // Tested after the XML check, so only text that is not XML is refused for a NUL byte.
    if (text.find('\0') != std::string::npos)
        return refuse(RefusalCode::PuzzleFileBinary);
    const std::vector<std::string> lines = linesOf(text);
    // The colours first, wherever they stand: the clues name them.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trim(lines[i]);
        const std::string key = firstWord(line);
        if (key != "color" && key != "colour")
            continue;
        // From "colour r #ff0000" this leaves "r #ff0000". The symbol must be one character
        // followed by a space or tab, and the rest, trimmed by readColourValue, is the colour.
        const std::string value = trim(line.substr(key.size()));
        const auto space = value.find_first_of(" \t");
        PuzzleColour colour;
        if (space != 1 || !readColourValue(value.substr(space), colour.rgb))
            return refuse(RefusalCode::ColourUnreadable, {number(i + 1), shown(value)});
        colour.symbol = value[0];
        colour.name = value.substr(0, 1);
        // A declaration for a background symbol is read but not kept, and it does not make the
        // puzzle coloured.
        if (isBackgroundSymbol(colour.symbol))
            continue;
        // A second declaration of the same symbol is refused with the same code as an unreadable
        // colour.
        for (const PuzzleColour &other : puzzle.colours)
            if (other.symbol == colour.symbol)
                return refuse(RefusalCode::ColourUnreadable, {number(i + 1), shown(value)});
        puzzle.colours.push_back(colour);
        puzzle.blackAndWhite = false;
    }
    // With no colours declared, a single black colour with symbol '1' stands in. Goal '1' then
    // maps to it, and readRuns still refuses any symbol after a number.
    if (puzzle.blackAndWhite)
        puzzle.colours.push_back({"black", '1', {0, 0, 0}});
    std::string goal;
    bool sawRows = false, sawColumns = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string at = number(i + 1);
        const std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#')
            continue;
        const std::string key = firstWord(line);
        const std::string value = trim(line.substr(std::min(line.size(), key.size())));
        if (key == "width" || key == "height") {
            int n = 0;
            const auto [next, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole value must be a whole number of at least 1, so "10x" is refused; the upper
            // bound is checked where the clues are read.
            if (error != std::errc() || next != value.data() + value.size() || n < 1)
                return refuse(RefusalCode::SideNotANumber, {at, key, shown(value)});
            int &side = key == "width" ? puzzle.width : puzzle.height;
            // A side given twice is refused rather than replaced.
            if (side != 0)
                return refuse(RefusalCode::SideTwice, {at, key});
            side = n;
        } else if (key == "rows" || key == "columns") {
            const bool isRows = key == "rows";
            const int expected = isRows ? puzzle.height : puzzle.width;
            // A clue block is read against a side already given: rows need `height`, columns need
            // `width`.
            if (expected == 0)
                return refuse(RefusalCode::CluesBeforeSide, {at, key, isRows ? "height" : "width"});
            if (expected > MOST_READ)
                return refuse(RefusalCode::PuzzleTooLarge,
                              {gridText(puzzle.height, puzzle.width), gridText(MAX_LINE, MAX_LINE)});
            auto &clues = isRows ? puzzle.rows : puzzle.columns;
            auto &clueLines = isRows ? puzzle.rowLines : puzzle.columnLines;
            clues.clear();
            clueLines.clear();
            std::size_t j = i + 1;
            // The block ends after as many clue lines as the side asks for, or at a line starting
            // with a letter. '#' lines are skipped, and a blank line after the first clue counts
            // as an empty clue line.
            for (; j < lines.size() && static_cast<int>(clues.size()) < expected; ++j) {
                const std::string clueLine = trim(lines[j]);
                if (!clueLine.empty() && clueLine[0] == '#')
                    continue;
                if (!clueLine.empty() && std::isalpha(static_cast<unsigned char>(clueLine[0])))
                    break;
                // A blank line before the first clue only separates.
                if (clueLine.empty() && clues.empty())
                    continue;
                ColourLine runs;
                std::string word;
                switch (readRuns(clueLine, puzzle.colours, puzzle.blackAndWhite, runs, word)) {
                case RunsRead::Read: break;
                case RunsRead::OutOfRange: return refuse(RefusalCode::RunTooLong, {number(j + 1), word});
                case RunsRead::UnknownColour: return refuse(RefusalCode::ColourNotDeclared, {number(j + 1), word});
                case RunsRead::NotNumbers:
                    return refuse(RefusalCode::ClueNotANumber, {number(j + 1), key, shown(clueLine)});
                }
                clues.push_back(runs);
                clueLines.push_back(static_cast<int>(j + 1));
            }
            // A block cut short by a key or by the end of the text is refused with the count found
            // and the count expected.
            if (static_cast<int>(clues.size()) != expected)
                return refuse(RefusalCode::ClueCount,
                              {at, key, number(clues.size()), isRows ? "height" : "width", number(expected)});
            (isRows ? sawRows : sawColumns) = true;
            // The outer loop continues at the line that ended the block, which is then read as a
            // key.
            i = j - 1;
        } else if (key == "goal" || key == "solution") {
            // A later goal replaces an earlier one; spaces and tabs inside it are dropped, so
            // "0110 1001" reads as eight cells.
            goal.clear();
            for (const char c : unquoted(value))
                if (c != ' ' && c != '\t')
                    goal += c;
        } else if (key == "title") {
            puzzle.title = unquoted(value);
        } else if (key == "author" || key == "by") {
            puzzle.author = unquoted(value);
        } else if (key == "copyright") {
            puzzle.copyright = unquoted(value);
        } else if (!isKey(key)) {
            return refuse(RefusalCode::NotAPuzzleLine, {at, shown(line)});
        }
    }
    if (puzzle.width == 0 || puzzle.height == 0 || !sawRows || !sawColumns)
        return refuse(RefusalCode::NotAWholePuzzle);
    // '0' and '.' become 0 and any other character becomes its colour's position plus one, so in
    // black and white "1.1" gives 1, 0, 1.
    for (const char c : goal) {
        if (isBackgroundSymbol(c)) {
            puzzle.goal.push_back(0);
            continue;
        }
        const auto named = std::find_if(puzzle.colours.begin(), puzzle.colours.end(),
                                        [c](const PuzzleColour &colour) { return colour.symbol == c; });
        if (named == puzzle.colours.end())
            return refuse(puzzle.blackAndWhite ? RefusalCode::GoalMalformed : RefusalCode::GoalCharacterUnknown,
                          puzzle.blackAndWhite
                              ? std::vector<std::string>{number(static_cast<std::size_t>(puzzle.width) * puzzle.height),
                                                         number(goal.size())}
                              : std::vector<std::string>{shown(std::string(1, c))});
        puzzle.goal.push_back(static_cast<int>(named - puzzle.colours.begin()) + 1);
    }
    // Checked last, once the goal has been turned into numbers, so its size counts cells rather
    // than characters.
    return checkPuzzleFile(puzzle, refusal);
}

} // namespace puzzle
