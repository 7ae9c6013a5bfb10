// Arbitrary bytes as a puzzle file of the common plain-text format, imported as
// the collection and `orrendale --import` import it: read, solved, refused. An
// accepted level is written and read back: its title, author and name must come
// back as written, whatever the file held.
#include "FuzzSetup.h"

#include "data/TRCMFile.h"
#include "rules/LevelWriter.h"
#include "rules/PictureImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::clearUserFolder();
    static const std::vector<ColorRGB> palette = {{30, 80, 160}, {220, 50, 30}, {30, 30, 35}, {245, 245, 240}};
    fuzz::guarded([&] {
        const puzzle::ImportOutcome outcome =
            puzzle::importPuzzleText(std::string(reinterpret_cast<const char *>(data), size), palette);
        if (!outcome.accepted) {
            fuzz::expectSame(outcome.reason == puzzle::englishText(outcome.refusal), "a refusal's English");
            return;
        }
        puzzle::importSummary(outcome.level);
        const auto file = NewRCMFile();
        puzzle::writeImportedLevel(outcome.level, *file);
        puzzle::writeLevelName(FromUtf8(outcome.level.title), *file);
        file->save(u"Game/home/imported.rql");
        const auto read = LoadRCMFile(u"Game/home/imported.rql");
        fuzz::expectSame(read->getString(u"level::info::title") == file->getString(u"level::info::title"),
                         "an imported title");
        fuzz::expectSame(read->getString(u"level::info::author") == file->getString(u"level::info::author"),
                         "an imported author");
        fuzz::expectSame(read->getString(u"level::info::name") == file->getString(u"level::info::name"),
                         "an imported name");
    });
    return 0;
}
