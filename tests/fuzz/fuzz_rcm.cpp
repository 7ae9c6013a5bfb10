// Arbitrary bytes through the configuration reader: loaded from a file (so the
// byte-order-mark decoding is fuzzed too), looked up with a path taken from the
// input, written and read again. Any crash, sanitizer report, leak or hang is a
// fault.
#include "FuzzSetup.h"
#include "data/TRCMFile.h"

#include <algorithm>

namespace {

// Reads every entry by its path, at both ends of its values and past them.
void readEverything(const TRCMFile &file, const TRCMGroup &group, const String &prefix, int depth)
{
    for (const auto &entry : group._listaWpisow) {
        const String path = prefix + entry->_id;
        // The first value, the last, and one on each side of them.
        for (int i : {-1, 0, static_cast<int>(entry->_value.size()) - 1, static_cast<int>(entry->_value.size())}) {
            file.getString(path, i);
            file.getFloat(path, i);
        }
        entry->toTxt();
    }
    if (depth < 8) {
        for (const auto &child : group._listaGrup)
            readEverything(file, *child, prefix + child->_id + u"::", depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    std::unique_ptr<TRCMFile> file = LoadRCMFile(fuzz::put("data/fuzz.txt", data, size));
    readEverything(*file, file->_grupa, String(), 0);

    // The first line of the text as a path: lookups, then stores.
    const String text = file->_txt;
    const String path = text.substr(0, std::min<size_t>(text.find(u'\n'), 200));
    file->getString(path, 0);
    file->getFloat(path, 1, 1);
    file->setString(path, text.substr(0, 50), static_cast<int>(size % 5) - 1);
    file->setFloat(path, static_cast<float>(size) / 7.0f, static_cast<int>(size % 3));

    // What is written must read again.
    String saved;
    for (const auto &group : file->_grupa._listaGrup)
        saved += group->save(String());
    TRCMFile again;
    again._txt = saved;
    if (again.checkTxt())
        again._grupa = again.readAll(again._txt, u"MAINGROUP");
    readEverything(again, again._grupa, String(), 0);
    return 0;
}
