#include "data/StringSplit.h"

namespace {

bool isQuoteChar(const String &quote, char16_t c)
{
    return quote.size() == 1 && quote[0] == c;
}

// One scan shared by both splitters; keepQuoted adds the double-quote stretch.
std::vector<String> split(const String &text, const String &separator, const String &openQuote,
                          const String &closeQuote, bool keepQuoted)
{
    std::vector<String> pieces;
    String piece;
    bool quoted = false;      // inside an openQuote..closeQuote stretch
    bool doubleQuoted = false; // inside a "..." stretch (keepQuoted only)
    const bool anyQuoteEmpty = openQuote.empty() || closeQuote.empty();
    const char16_t *data = text.data();
    const size_t length = text.size();
    const size_t sepLength = separator.size();

    // Characters kept in the piece are copied a stretch at a time: from
    // runStart up to the next separator or dropped quote.
    size_t runStart = 0;
    size_t i = 0;
    while (i < length) {
        const char16_t c = data[i];
        if (keepQuoted && c == u'"')
            doubleQuoted = !doubleQuoted;

        const bool trySeparator = !doubleQuoted && (!quoted || anyQuoteEmpty);
        if (trySeparator && sepLength > 0 && c == separator[0] && sepLength <= length - i
            && text.compare(i, sepLength, separator) == 0) {
            piece.append(text, runStart, i - runStart);
            pieces.push_back(std::move(piece));
            piece.clear();
            i += sepLength;
            runStart = i;
            continue;
        }

        // Without an openQuote every character is kept; with one, the quote
        // characters switch the quoted stretch and are dropped.
        if (!openQuote.empty()) {
            const bool opens = !quoted && isQuoteChar(openQuote, c);
            const bool closes = !opens && isQuoteChar(closeQuote, c);
            if (opens || closes) {
                quoted = opens;
                piece.append(text, runStart, i - runStart);
                runStart = i + 1;
            }
        }
        ++i;
    }
    piece.append(text, runStart, length - runStart);
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

} // namespace

std::vector<String> SplitString(const String &text, const String &separator,
                                const String &openQuote, const String &closeQuote)
{
    return split(text, separator, openQuote, closeQuote, false);
}

std::vector<String> SplitKeepQuoted(const String &text, const String &separator,
                                    const String &openQuote, const String &closeQuote)
{
    return split(text, separator, openQuote, closeQuote, true);
}
