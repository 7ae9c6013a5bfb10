#include "progress/PictureCollection.h"

#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "puzzle/TLevel.h"
#include "rules/LevelWriter.h"
#include "rules/PictureImport.h"
#include "screen/Globals.h"

#include <algorithm>
#include <filesystem>

namespace collection {

namespace {

// No picture or puzzle file a player brings comes near this; larger files are
// not read at all.
constexpr std::uintmax_t LARGEST_FILE = 64u << 20;

String lowerExtension(const String &file)
{
    const auto dot = file.find_last_of(u'.');
    const auto slash = file.find_last_of(u"/\\");
    if (dot == String::npos || (slash != String::npos && dot < slash))
        return String();
    return ToLower(file.substr(dot + 1));
}

bool isImportable(const String &file)
{
    const String ext = lowerExtension(file);
    return ext == u"png" || ext == u"jpg" || ext == u"jpeg" || ext == u"non";
}

String stemOf(const String &file)
{
    const auto slash = file.find_last_of(u"/\\");
    String base = slash == String::npos ? file : file.substr(slash + 1);
    const auto dot = base.find_last_of(u'.');
    return dot == String::npos || dot == 0 ? base : base.substr(0, dot);
}

String levelPathOf(const String &name) { return folder() + u"/" + name + u".rql"; }

// A free name: `base`, else base-2, base-3, ...
String freeName(const String &base)
{
    if (PathKind(levelPathOf(base)) == 0)
        return base;
    for (int n = 2;; ++n) {
        const String candidate = base + u"-" + IntToString(n);
        if (PathKind(levelPathOf(candidate)) == 0)
            return candidate;
    }
}

} // namespace

String folder() { return userPath + u"/Pictures"; }

Report importFile(const String &file, const String &name, const std::vector<ColorRGB> &palette,
                  const String &fileName)
{
    Report report;
    report.file = file;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(ToUtf8(ResolvePath(file)), error);
    std::vector<std::uint8_t> bytes;
    if (PathKind(file) != 1 || error) {
        report.summary = "no such file";
        return report;
    }
    if (size > LARGEST_FILE) {
        report.summary = "the file is " + std::to_string(size >> 20) + " MB; pictures and puzzle files of at most "
            + std::to_string(LARGEST_FILE >> 20) + " MB can be used";
        return report;
    }
    if (!LoadFileBytes(file, bytes)) {
        report.summary = "the file cannot be read";
        return report;
    }
    const puzzle::ImportOutcome outcome = puzzle::importBytes(bytes, palette);
    if (!outcome.accepted) {
        report.summary = outcome.reason;
        report.refusal = outcome.refusal;
        return report;
    }
    String shown = Trim(name);
    if (shown.empty())
        shown = outcome.level.title.empty() ? stemOf(file) : FromUtf8(outcome.level.title);
    if (PathKind(folder()) != 2 && !CreateDir(folder(), true)) {
        report.summary = "the folder " + ToUtf8(folder()) + " cannot be made";
        return report;
    }
    const String levelName = freeName(FromUtf8(puzzle::safeFileName(ToUtf8(fileName.empty() ? shown : fileName))));
    const auto level = NewRCMFile();
    puzzle::writeImportedLevel(outcome.level, *level);
    puzzle::writeLevelName(shown, *level);
    try {
        level->save(levelPathOf(levelName));
    } catch (const PlatformError &failure) {
        report.summary = std::string("the level cannot be written: ") + failure.what();
        return report;
    }
    report.stored = true;
    report.name = levelName;
    report.summary = puzzle::importSummary(outcome.level);
    report.notes = outcome.level.notes;
    return report;
}

std::vector<Report> pickUpDropped(const std::vector<ColorRGB> &palette)
{
    std::vector<Report> reports;
    if (PathKind(folder()) != 2)
        return reports;
    for (const String &entry : ListFolder(folder())) {
        const String path = folder() + u"/" + entry;
        if (!isImportable(entry) || PathKind(path) != 1)
            continue;
        // A dropped file is turned into a level once: its level bears its name.
        const String name = FromUtf8(puzzle::safeFileName(ToUtf8(stemOf(entry))));
        if (PathKind(levelPathOf(name)) != 0)
            continue;
        Report report = importFile(path, String(), palette, name);
        reports.push_back(std::move(report));
    }
    return reports;
}

std::vector<Entry> list()
{
    std::vector<Entry> entries;
    if (PathKind(folder()) != 2)
        return entries;
    for (const String &file : ListFolder(folder())) {
        if (lowerExtension(file) != u"rql")
            continue;
        Entry entry;
        entry.name = stemOf(file);
        entry.path = folder() + u"/" + file;
        const std::shared_ptr<TLevel> level = LoadLevel(entry.path);
        if (level->isRefused)
            continue;
        entry.picture = level->picture();
        try {
            entry.title = LoadRCMFile(entry.path)->getString(u"level::info::name");
        } catch (const PlatformError &) {
        }
        if (entry.title.empty())
            entry.title = entry.name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace collection
