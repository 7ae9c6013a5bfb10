#include "rules/PuzzleFile.h"

#include "rules/Picture.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace puzzle {

namespace {

// A side longer than this is not read at all: the play area takes 30, and a
// line of clues per cell is all the text that follows.
constexpr int MOST_READ = 1000;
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

enum class RunsRead { Read, NotNumbers, OutOfRange };

// The runs of a clue line. `outOfRange` gets the run that no line could hold (a
// number beyond MOST_READ, or beyond what an int holds), so the sums of runs that
// follow cannot overflow.
RunsRead readRuns(const std::string &line, std::vector<int> &runs, std::string &outOfRange)
{
    runs.clear();
    const char *p = line.data();
    const char *end = p + line.size();
    while (p < end) {
        if (*p == ' ' || *p == '\t' || *p == ',') {
            ++p;
            continue;
        }
        int value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error == std::errc::result_out_of_range || (error == std::errc() && value > MOST_READ)) {
            const char *digits = p;
            while (digits < end && std::isdigit(static_cast<unsigned char>(*digits)))
                ++digits;
            outOfRange = shown(std::string(p, digits));
            return RunsRead::OutOfRange;
        }
        if (error != std::errc() || value < 0)
            return RunsRead::NotNumbers;
        if (value > 0)
            runs.push_back(value);
        p = next;
    }
    return RunsRead::Read;
}

// The lines of the text, whichever line ends it uses (LF, CR LF, or CR alone as
// old Mac editors write), a byte-order mark at its start skipped.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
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

std::string number(std::size_t n) { return std::to_string(n); }

} // namespace

bool looksLikePuzzleFile(const std::string &text)
{
    for (const std::string &raw : linesOf(text.substr(0, 4096))) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        return isKey(firstWord(line));
    }
    return false;
}

bool readPuzzleFile(const std::string &text, PuzzleFile &puzzle, Refusal &refusal)
{
    puzzle = PuzzleFile();
    const auto refuse = [&refusal](RefusalCode code, std::vector<std::string> details = {}) {
        refusal = refusalOf(code, std::move(details));
        return false;
    };
    if (text.size() > LONGEST_TEXT)
        return refuse(RefusalCode::PuzzleFileTooLong, {number(text.size() / 1024)});
    if (text.find('\0') != std::string::npos)
        return refuse(RefusalCode::PuzzleFileBinary);
    const std::vector<std::string> lines = linesOf(text);
    // The line each clue was read from, to point at it when the clues and the sides disagree.
    std::vector<std::size_t> rowLines, columnLines;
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
            if (error != std::errc() || next != value.data() + value.size() || n < 1)
                return refuse(RefusalCode::SideNotANumber, {at, key, shown(value)});
            int &side = key == "width" ? puzzle.width : puzzle.height;
            if (side != 0)
                return refuse(RefusalCode::SideTwice, {at, key});
            side = n;
        } else if (key == "rows" || key == "columns") {
            const bool isRows = key == "rows";
            const int expected = isRows ? puzzle.height : puzzle.width;
            if (expected == 0)
                return refuse(RefusalCode::CluesBeforeSide, {at, key, isRows ? "height" : "width"});
            if (expected > MOST_READ)
                return refuse(RefusalCode::PuzzleTooLarge,
                              {gridText(puzzle.height, puzzle.width), gridText(MAX_LINE, MAX_LINE)});
            auto &clues = isRows ? puzzle.rows : puzzle.columns;
            auto &clueLines = isRows ? rowLines : columnLines;
            clues.clear();
            clueLines.clear();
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
                std::string outOfRange;
                switch (readRuns(clueLine, runs, outOfRange)) {
                case RunsRead::Read: break;
                case RunsRead::OutOfRange: return refuse(RefusalCode::RunTooLong, {number(j + 1), outOfRange});
                case RunsRead::NotNumbers:
                    return refuse(clueLine.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos
                                      ? RefusalCode::ClueOfSeveralColours
                                      : RefusalCode::ClueNotANumber,
                                  {number(j + 1), key, shown(clueLine)});
                }
                clues.push_back(runs);
                clueLines.push_back(j + 1);
            }
            if (static_cast<int>(clues.size()) != expected)
                return refuse(RefusalCode::ClueCount,
                              {at, key, number(clues.size()), isRows ? "height" : "width", number(expected)});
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
            return refuse(RefusalCode::SeveralColours, {at});
        } else if (!isKey(key)) {
            return refuse(RefusalCode::NotAPuzzleLine, {at, shown(line)});
        }
    }
    if (puzzle.width == 0 || puzzle.height == 0 || !sawRows || !sawColumns)
        return refuse(RefusalCode::NotAWholePuzzle);
    // The clue lists were read against the sides named before them.
    if (static_cast<int>(puzzle.rows.size()) != puzzle.height
        || static_cast<int>(puzzle.columns.size()) != puzzle.width)
        return refuse(RefusalCode::CluesMismatchSides);
    const auto fitsLine = [](const std::vector<int> &runs, int length) {
        long long need = 0;
        for (const int run : runs)
            need += static_cast<long long>(run) + 1;
        return runs.empty() || need - 1 <= length;
    };
    for (std::size_t r = 0; r < puzzle.rows.size(); ++r)
        if (!fitsLine(puzzle.rows[r], puzzle.width))
            return refuse(RefusalCode::RowCluesTooLong, {number(rowLines[r]), number(r + 1), number(puzzle.width)});
    for (std::size_t c = 0; c < puzzle.columns.size(); ++c)
        if (!fitsLine(puzzle.columns[c], puzzle.height))
            return refuse(RefusalCode::ColumnCluesTooLong,
                          {number(columnLines[c]), number(c + 1), number(puzzle.height)});
    if (!puzzle.goal.empty()) {
        const std::size_t cells = static_cast<std::size_t>(puzzle.width) * puzzle.height;
        const bool binary = std::all_of(puzzle.goal.begin(), puzzle.goal.end(), [](char c) { return c == '0' || c == '1'; });
        if (puzzle.goal.size() != cells || !binary)
            return refuse(RefusalCode::GoalMalformed, {number(cells), number(puzzle.goal.size())});
    }
    return true;
}

} // namespace puzzle
