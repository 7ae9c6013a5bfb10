/*
 * Turns refusals into text and back. A Refusal holds a code, string details and nested cause
 * refusals. worded fills the code's wording, either English from the table here or a line of the
 * localized import.txt, with the details through filledIn, the causes joined into one last detail.
 * storedText and refusalFromStored write and parse a compact form, so a refusal kept as a string
 * can be rebuilt. refusalOf and gridText help build refusals and their details.
 */
#include "rules/ImportRefusal.h"

#include "data/TTxtFile.h"
#include "screen/Globals.h"

#include <array>
#include <string>

namespace puzzle {

namespace {

// In the order of RefusalCode, from EmptyFile; the English import.txt holds the same lines.
constexpr std::array<const char *, REFUSAL_CODES - 1> ENGLISH = {
    "the file is empty",
    "neither a PNG or JPEG picture nor a puzzle file (width, height, rows, columns)",
    "no colour table to choose the level's colours from",
    "{1}",
    "the puzzle file is {1} kB; a puzzle file is a few kB",
    "not a puzzle file (it holds binary data)",
    "line {1}: {2} needs a whole number of 1 or more, not \"{3}\"",
    "line {1}: {2} is given twice",
    "line {1}: {2} comes before {3}",
    "the puzzle is {1} (rows x columns); the play area takes at most {2}",
    "line {1}: a clue of {2} reads \"{3}\"; clues are whole numbers separated by commas",
    "line {1}: a clue of {2} reads \"{3}\"; clues are whole numbers separated by commas (puzzles of several colours "
    "are not read)",
    "line {1}: a run of {2} cells is far longer than any line of a puzzle",
    "line {1}: {2} lists {3} clues; {4} is {5}",
    "line {1}: puzzles of several colours are not read; only black-and-white ones",
    "line {1}: \"{2}\" is not a line of a puzzle file",
    "not a whole puzzle file: it needs width, height, rows and columns",
    "the clues do not match width and height",
    "line {1}: the clues of row {2} need more than its {3} cells",
    "line {1}: the clues of column {2} need more than its {3} cells",
    "the goal must be {1} digits 0 and 1 (width x height); it has {2} characters",
    "the goal does not match the clues of row {1}",
    "the goal does not match the clues of column {1}",
    "the puzzle has more than one solution",
    "no picture has these clues: the puzzle contradicts itself",
    "line by line the puzzle cannot be finished without guessing ({1} cells stay open)",
    "the puzzle's picture is empty",
    "the picture is {1} pixels; it needs at least {2}",
    "the picture is too narrow: a grid of {1} cells would hold no picture (its sides may differ at most {2} to 1)",
    "the picture is transparent all over",
    "the picture is a single colour: nothing stands out from its background",
    "nothing stands out from the picture's background",
    "at {1} with {2} colours it needs guessing, and changing up to {3} cells did not cure it",
    "the picture cannot be made into a fair level: {1}",
    "the {1} grid and its clue numbers do not fit the play area at any cell size: even at {2}-pixel cells a {1} grid "
    "leaves no room for its clue numbers; make the picture smaller",
    "the {1} grid and its clue numbers do not fit the play area at any cell size: at {2}-pixel cells there is room "
    "for {3} numbers above each column (the fullest column has {4}); give the picture fewer runs in the columns, or "
    "fewer rows and columns (every picture up to 22 x 22 fits)",
    "the {1} grid and its clue numbers do not fit the play area at any cell size: at {2}-pixel cells there is room "
    "for {3} numbers beside each row (the fullest row has {4}); give the picture fewer runs in the rows, or fewer "
    "rows and columns (every picture up to 22 x 22 fits)",
    "the {1} grid and its clue numbers do not fit the play area at any cell size: at {2}-pixel cells there is room "
    "for {3} numbers above each column (the fullest column has {4}) and there is room for {5} numbers beside each "
    "row (the fullest row has {6}); give the picture fewer runs in the columns or fewer runs in the rows, or fewer "
    "rows and columns (every picture up to 22 x 22 fits)",
    "the {1} grid and its clue numbers do not fit the play area at any cell size: at {2}-pixel cells the clues above "
    "the columns meet the kingdom button; give the picture fewer runs in the columns, or fewer rows or columns (every "
    "picture up to 22 x 22 fits, and up to 27 cells a side the button is never in the way)",
    "the {1} grid and its clue numbers do not fit the play area at any cell size: at {2}-pixel cells the clues above "
    "the columns meet the kingdom button unless the fullest row has at least {3} numbers; give the picture fewer runs "
    "in the columns, or fewer rows or columns (every picture up to 22 x 22 fits, and up to 27 cells a side the "
    "button is never in the way)",
    "no such file",
    "the file is {1} MB; pictures and puzzle files of at most {2} MB can be used",
    "the file cannot be read",
    "the folder {1} cannot be made",
    "the level cannot be written: {1}",
    "the level file cannot be played",
    "line reasoning alone cannot finish the level: it would need guessing",
    "the picture's header declares an empty size",
    "the picture is {1} pixels; pictures of at most {2} pixels a side and {3} million pixels can be used",
    "the picture's header declares {1} pixels, more than a file of {2} bytes can hold: it is broken or cut short",
    "the PNG picture is broken (its header cannot be read)",
    "the PNG picture is broken or cut short",
    "the JPEG picture has more than {1} scans, far more than a photo has",
    "the JPEG picture is broken or cut short",
    "the JPEG picture is broken (its header cannot be read)",
    "the goal must be {1} cells (width x height); it has {2}",
    "the goal holds \"{1}\", which is no colour of the puzzle",
    "line {1}: \"{2}\" is not a colour: give its character, then a name such as red or a value such as #ff0000",
    "line {1}: the run \"{2}\" names a colour the file does not give",
    "the puzzle has {1} colours; a level has at most {2}",
    "with each colour's runs on their own, as the game shows them, line by line the puzzle cannot be finished without guessing ({1} cells stay open)",
    "the XML file is broken at line {1}: {2}",
    "line {1}: the XML file declares an external entity; files that point to other files or addresses are not read",
    "line {1}: the XML file's entities expand far beyond its size",
    "the XML file holds more elements, deeper nesting or more text than any puzzle",
    "the XML file holds no puzzle: a puzzle element with its clues or its solution",
    "the XML puzzle is of the type \"{1}\"; only grid puzzles are read",
    "line {1}: the colour \"{2}\" is not among the puzzle's colours",
};

// `wording` with each "{k}" replaced by the k-th of `details`, in one pass, so
// braces in a detail (a quoted line of the file) stay as they are.
String filledIn(const String &wording, const std::vector<String> &details)
{
    String out;
    for (std::size_t i = 0; i < wording.size(); ++i) {
        // This finds the next closing brace from i. A placeholder is exactly three characters, {,
        // a digit 1 to 9 and }, and must name a detail that exists.
        const std::size_t close = wording.find(u'}', i);
        if (wording[i] == u'{' && close != String::npos && close - i == 2 && wording[i + 1] >= u'1'
            && wording[i + 1] <= u'9' && static_cast<std::size_t>(wording[i + 1] - u'1') < details.size()) {
            out += details[static_cast<std::size_t>(wording[i + 1] - u'1')];
            // Jumps to the '}', which the loop's ++i then passes.
            i = close;
        } else {
            out += wording[i];
        }
    }
    return out;
}

template <typename Wording> String worded(const Refusal &refusal, const Wording &wordingOf)
{
    std::vector<String> details;
    // Details are held as UTF-8 and converted here.
    for (const std::string &detail : refusal.details)
        details.push_back(FromUtf8(detail));
    // All causes are worded with the same wording and joined by "; " into one extra detail after
    // the refusal's own, so the wording's last placeholder shows them. For example, details {"3"}
    // with two causes give {"3", "first; second"}.
    if (!refusal.causes.empty()) {
        String causes;
        for (const Refusal &cause : refusal.causes)
            causes += (causes.empty() ? u"" : u"; ") + worded(cause, wordingOf);
        details.push_back(causes);
    }
    return filledIn(wordingOf(refusal.code), details);
}

// Stored form: "code(detail;detail;[cause][cause])", each detail ended by ';'
// and the characters that mark the form written as %XX.
void escapeInto(std::string &out, const std::string &text)
{
    // The predicate is true for bytes from 0x20 up, the high bytes of UTF-8 included, other than %
    // ; ( ) [ ].
    out += PercentEscaped(text, [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != '%' && c != ';' && c != '(' && c != ')' && c != '['
               && c != ']';
    });
}

void storeInto(std::string &out, const Refusal &refusal)
{
    // For example, code 5 with details 12 and width is stored as 5(12;width;), and each cause
    // follows the details inside [ ].
    out += std::to_string(static_cast<int>(refusal.code)) + "(";
    for (const std::string &detail : refusal.details) {
        escapeInto(out, detail);
        out += ';';
    }
    for (const Refusal &cause : refusal.causes) {
        out += '[';
        storeInto(out, cause);
        out += ']';
    }
    out += ')';
}

// Reads one stored refusal from `at`; false when the text is not one. The
// importer nests causes one deep, so deeper nesting is refused.
bool readStored(const std::string &text, std::size_t &at, Refusal &refusal, int depth)
{
    // Recursion on nested causes is bounded at five levels, depth 0 to 4.
    if (depth > 4)
        return false;
    std::size_t digits = at;
    // At most four digits are read, so stoi cannot overflow, and a longer number fails the '('
    // check.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits - at < 4)
        ++digits;
    if (digits == at || digits >= text.size() || text[digits] != '(')
        return false;
    const int code = std::stoi(text.substr(at, digits - at));
    // Only codes that have a wording are accepted: 1 to REFUSAL_CODES - 1.
    if (code <= 0 || code >= REFUSAL_CODES)
        return false;
    refusal.code = static_cast<RefusalCode>(code);
    at = digits + 1;
    std::string detail;
    while (at < text.size()) {
        const char c = text[at++];
        // A closing ')' is valid only when every detail has ended with ';'.
        if (c == ')')
            return detail.empty();
        if (c == ';') {
            refusal.details.push_back(detail);
            detail.clear();
        } else if (c == '[') {
            Refusal cause;
            // A cause may not start inside a detail and must be followed at once by ']'.
            if (!detail.empty() || !readStored(text, at, cause, depth + 1) || at >= text.size() || text[at] != ']')
                return false;
            ++at;
            refusal.causes.push_back(std::move(cause));
        } else if (c == '%') {
            // Both hex digits must be present, so "%4" at the end or "%G1" fails.
            if (at + 1 >= text.size() || HexDigit(text[at]) < 0 || HexDigit(text[at + 1]) < 0)
                return false;
            // The decoded byte is added to the detail and never read as a marker, so an escaped
            // ';' stays text.
            detail += static_cast<char>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
            at += 2;
        } else if (c == ']' || c == '(') {
            return false;
        } else {
            detail += c;
        }
    }
    // The text ended before ')'.
    return false;
}

} // namespace

std::string storedText(const Refusal &refusal)
{
    std::string out;
    storeInto(out, refusal);
    return out;
}

Refusal refusalFromStored(const std::string &text)
{
    Refusal refusal;
    std::size_t at = 0;
    // Trailing text after the refusal also fails, and any failure gives a default Refusal rather
    // than the part read so far.
    if (!readStored(text, at, refusal, 0) || at != text.size())
        return Refusal();
    return refusal;
}

// For example, gridText(20, 15) is "20 x 15".
std::string gridText(int rows, int cols) { return std::to_string(rows) + " x " + std::to_string(cols); }

Refusal refusalOf(RefusalCode code, std::vector<std::string> details)
{
    Refusal refusal;
    refusal.code = code;
    refusal.details = std::move(details);
    return refusal;
}

std::string englishTemplate(RefusalCode code)
{
    const int line = static_cast<int>(code);
    // An out-of-range code gives "", which worded turns into an empty text.
    return line >= 1 && line < REFUSAL_CODES ? ENGLISH[static_cast<std::size_t>(line - 1)] : "";
}

std::string englishText(const Refusal &refusal)
{
    // The wording is converted to String for worded, and the result back to UTF-8.
    return ToUtf8(worded(refusal, [](RefusalCode code) { return FromUtf8(englishTemplate(code)); }));
}

TTxtFile loadRefusalTexts() { return LoadTxtFile(dataPath + u"localized/#LANG#/txt/import.txt"); }

// import.txt is loaded on every call; for many refusals, load it once with loadRefusalTexts and
// use the two-argument form.
String localizedText(const Refusal &refusal) { return localizedText(refusal, loadRefusalTexts()); }

String localizedText(const Refusal &refusal, const TTxtFile &lines)
{
    return worded(refusal, [&lines](RefusalCode code) {
        // The file's line number is the code's value, the same order as the English table.
        String line = GetTxtLine(lines, static_cast<int>(code));
        // A trailing carriage return from a CRLF file is dropped before the comparison.
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        // A line equal to BEYOND_TEXT_MARKER is replaced by the English template of the same code.
        return line == BEYOND_TEXT_MARKER ? FromUtf8(englishTemplate(code)) : line;
    });
}

} // namespace puzzle
