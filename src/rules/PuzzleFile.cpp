#include "rules/PuzzleFile.h"


#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace puzzle {

namespace {

// A side longer than this is not read at all: the play area takes 30, and a
// line of clues per cell is all the text that follows.
constexpr int MOST_READ = 1000;
constexpr std::size_t LONGEST_TEXT = 4u << 20;

std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r");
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
    for (const char ch : text.substr(0, 30))
        out += (ch >= 32 && ch < 127) ? ch : '?';
    return text.size() > 30 ? out + "..." : out;
}

std::string unquoted(const std::string &value)
{
    std::string v = trim(value);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

bool readRuns(const std::string &line, std::vector<int> &runs)
{
    runs.clear();
    const char *p = line.data();
    const char *end = p + line.size();
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r') {
            ++p;
            continue;
        }
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || value < 0)
            return false;
        if (value > 0)
            runs.push_back(value);
        p = next;
    }
    return true;
}

const char *const KEYS[] = {"width", "height", "rows", "columns", "goal", "title", "author", "by", "copyright",
                            "catalogue", "catalog", "license", "licence", "solution", "color", "colour"};

bool isKey(const std::string &word)
{
    return std::find(std::begin(KEYS), std::end(KEYS), word) != std::end(KEYS);
}

std::string firstWord(const std::string &line)
{
    const auto end = line.find_first_of(" \t");
    return lower(line.substr(0, end));
}

std::string lineText(int number) { return "line " + std::to_string(number) + ": "; }

} // namespace

bool looksLikePuzzleFile(const std::string &text)
{
    std::istringstream in(text.substr(0, 4096));
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        return isKey(firstWord(line));
    }
    return false;
}

bool readPuzzleFile(const std::string &text, PuzzleFile &puzzle, std::string &reason)
{
    puzzle = PuzzleFile();
    if (text.size() > LONGEST_TEXT) {
        reason = "the puzzle file is " + std::to_string(text.size() / 1024) + " kB; a puzzle file is a few kB";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        reason = "not a puzzle file (it holds binary data)";
        return false;
    }
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw))
            lines.push_back(raw);
    }
    bool sawRows = false, sawColumns = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#')
            continue;
        const std::string key = firstWord(line);
        const std::string value = trim(line.substr(std::min(line.size(), key.size())));
        if (key == "width" || key == "height") {
            int n = 0;
            const auto [next, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (error != std::errc() || next != value.data() + value.size() || n < 1) {
                reason = lineText(number) + key + " needs a whole number of 1 or more, not \"" + shown(value) + "\"";
                return false;
            }
            int &side = key == "width" ? puzzle.width : puzzle.height;
            if (side != 0) {
                reason = lineText(number) + key + " is given twice";
                return false;
            }
            side = n;
        } else if (key == "rows" || key == "columns") {
            const bool isRows = key == "rows";
            const int expected = isRows ? puzzle.height : puzzle.width;
            if (expected == 0) {
                reason = lineText(number) + key + " comes before " + (isRows ? "height" : "width");
                return false;
            }
            if (expected > MOST_READ) {
                reason = "the puzzle is " + std::to_string(puzzle.width) + " x " + std::to_string(puzzle.height)
                    + "; the play area takes at most 30 x 30";
                return false;
            }
            auto &clues = isRows ? puzzle.rows : puzzle.columns;
            clues.clear();
            std::size_t j = i + 1;
            for (; j < lines.size() && static_cast<int>(clues.size()) < expected; ++j) {
                const std::string clueLine = trim(lines[j]);
                if (!clueLine.empty() && clueLine[0] == '#')
                    continue;
                if (!clueLine.empty() && std::isalpha(static_cast<unsigned char>(clueLine[0])))
                    break;
                // A blank line before the first clue only separates.
                if (clueLine.empty() && clues.empty())
                    continue;
                std::vector<int> runs;
                if (!readRuns(clueLine, runs)) {
                    reason = lineText(static_cast<int>(j) + 1) + "a clue of " + key + " reads \"" + shown(clueLine)
                        + "\"; clues are whole numbers separated by commas"
                        + (clueLine.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos
                               ? " (puzzles of several colours are not read)"
                               : "");
                    return false;
                }
                clues.push_back(runs);
            }
            if (static_cast<int>(clues.size()) != expected) {
                reason = lineText(number) + key + " lists " + std::to_string(clues.size()) + " clues; "
                    + (isRows ? "height" : "width") + " is " + std::to_string(expected);
                return false;
            }
            (isRows ? sawRows : sawColumns) = true;
            i = j - 1;
        } else if (key == "goal" || key == "solution") {
            std::string cells;
            for (const char c : unquoted(value))
                if (c != ' ' && c != '\t')
                    cells += c;
            puzzle.goal = cells;
        } else if (key == "title") {
            puzzle.title = unquoted(value);
        } else if (key == "author" || key == "by") {
            puzzle.author = unquoted(value);
        } else if (key == "copyright") {
            puzzle.copyright = unquoted(value);
        } else if (key == "color" || key == "colour") {
            reason = lineText(number) + "puzzles of several colours are not read; only black-and-white ones";
            return false;
        } else if (!isKey(key)) {
            reason = lineText(number) + "\"" + shown(line) + "\" is not a line of a puzzle file";
            return false;
        }
    }
    if (puzzle.width == 0 || puzzle.height == 0 || !sawRows || !sawColumns) {
        reason = "not a whole puzzle file: it needs width, height, rows and columns";
        return false;
    }
    // The clue lists were read against the sides named before them.
    if (static_cast<int>(puzzle.rows.size()) != puzzle.height
        || static_cast<int>(puzzle.columns.size()) != puzzle.width) {
        reason = "the clues do not match width and height";
        return false;
    }
    const auto fitsLine = [](const std::vector<int> &runs, int length) {
        long long need = 0;
        for (const int run : runs)
            need += run + 1;
        return runs.empty() || need - 1 <= length;
    };
    for (std::size_t r = 0; r < puzzle.rows.size(); ++r)
        if (!fitsLine(puzzle.rows[r], puzzle.width)) {
            reason = "the clues of row " + std::to_string(r + 1) + " need more than its " + std::to_string(puzzle.width)
                + " cells";
            return false;
        }
    for (std::size_t c = 0; c < puzzle.columns.size(); ++c)
        if (!fitsLine(puzzle.columns[c], puzzle.height)) {
            reason = "the clues of column " + std::to_string(c + 1) + " need more than its "
                + std::to_string(puzzle.height) + " cells";
            return false;
        }
    if (!puzzle.goal.empty()) {
        const std::size_t cells = static_cast<std::size_t>(puzzle.width) * puzzle.height;
        const bool binary = std::all_of(puzzle.goal.begin(), puzzle.goal.end(), [](char c) { return c == '0' || c == '1'; });
        if (puzzle.goal.size() != cells || !binary) {
            reason = "the goal must be " + std::to_string(cells) + " digits 0 and 1 (width x height); it has "
                + std::to_string(puzzle.goal.size()) + " characters";
            return false;
        }
    }
    return true;
}

} // namespace puzzle
