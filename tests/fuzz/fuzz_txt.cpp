// Arbitrary bytes through the text loader: loaded from a file, lines taken by
// number (the edges included), a text reference to the same file with a line
// number from the input, and each line split the ways the readers split them.
#include "FuzzSetup.h"
#include "data/StringSplit.h"
#include "data/TTxtFile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    const String path = fuzz::put("localized/en/txt/fuzz.txt", data, size);
    const TTxtFile file = LoadTxtFile(path);
    const int lines = file.lines();
    for (int n : {-1, 0, 1, 2, lines - 1, lines, lines + 1})
        GetTxtLine(file, n);

    const String first = GetTxtLine(file, 1);
    GetTxtRef(u"[" + path + u"|" + first.substr(0, 12) + u"]");
    resolveTxtValue(u"[" + path + u"|" + first.substr(0, 12) + u"]");

    // Separators and quotes from the input itself, so odd ones get tried too.
    const String separator = first.substr(0, size % 3);
    const String open = first.substr(std::min<size_t>(first.size(), 3), 1);
    const String close = first.substr(std::min<size_t>(first.size(), 4), size % 2);
    for (int n = 1; n <= std::min(lines, 64); ++n) {
        const String line = GetTxtLine(file, n);
        SplitString(line, separator, open, close);
        SplitKeepQuoted(line, separator, open, close);
        SplitString(line, u"::");
        SplitKeepQuoted(line, u",");
    }
    return 0;
}
