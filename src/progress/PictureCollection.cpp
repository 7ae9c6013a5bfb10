#include "progress/PictureCollection.h"

#include "data/StringSplit.h"
#include "data/TRCMFile.h"
#include "platform/Platform.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "rules/ImportRefusal.h"
#include "rules/LevelWriter.h"
#include "rules/PictureImport.h"
#include "rules/PictureSolver.h"
#include "screen/Globals.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>

namespace collection {

namespace {

// `report` refused for `refusal`: its code for the screen, its English for the log.
void refusedAs(Report &report, const puzzle::Refusal &refusal)
{
    report.refusal = refusal;
    report.summary = puzzle::englishText(refusal);
}

Report refused(Report &report, const puzzle::Refusal &refusal)
{
    refusedAs(report, refusal);
    return report;
}

// No picture or puzzle file a player brings comes near this; larger files are
// not read at all.
constexpr std::uintmax_t LARGEST_FILE = 64u << 20;

const char16_t *const REFUSALS_FILE = u"refused.txt";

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
    return ext == u"png" || ext == u"jpg" || ext == u"jpeg" || ext == u"non" || ext == u"xml";
}

String stemOf(const String &file)
{
    const auto slash = file.find_last_of(u"/\\");
    String base = slash == String::npos ? file : file.substr(slash + 1);
    const auto dot = base.find_last_of(u'.');
    return dot == String::npos || dot == 0 ? base : base.substr(0, dot);
}

String levelPathOf(const String &name) { return folder() + u"/" + name + u".rql"; }

String safeName(const String &text) { return FromUtf8(puzzle::safeFileName(ToUtf8(text))); }

std::filesystem::path nativeOf(const String &path) { return ToUtf8(ResolvePath(path)); }

// A free name: `base`, else base-2, base-3, ... (whatever the letter case).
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

// The source file as the level file keeps it: any name a file system allows,
// with every byte but letters, digits, '.', '-', '_' and '/' written as %XX.
String encodeSource(const String &source)
{
    return FromUtf8(PercentEscaped(ToUtf8(source), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
               || c == '_' || c == '/';
    }));
}

String decodeSource(const String &stored) { return FromUtf8(PercentUnescaped(ToUtf8(stored))); }

// A level half written by an importer that was ended before it could link or
// delete it: an importer takes well under a minute, so one an hour old is left over.
bool isStaleTemporary(const String &file)
{
    if (file.rfind(u".import-", 0) != 0 || lowerExtension(file) != u"tmp")
        return false;
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(nativeOf(folder() + u"/" + file), error);
    return !error && std::filesystem::file_time_type::clock::now() - changed > std::chrono::hours(1);
}

// Writes `level` under a free name made from `base`, never over a file: it is
// saved under a temporary name and then linked to its own, which fails when
// another importer took that name in the meantime; the next one is tried then.
// The name taken, or empty with `error` set to the system's words.
String storeLevel(TRCMFile &level, const String &base, std::string &error)
{
    const String temporary = folder() + u"/.import-" + IntToString(static_cast<int>(std::random_device()() >> 1)) + u".tmp";
    try {
        level.save(temporary);
    } catch (const PlatformError &failure) {
        error = failure.what();
        return String();
    }
    String name;
    for (int attempt = 0; attempt < 1000 && name.empty(); ++attempt) {
        const String candidate = freeName(base);
        std::error_code failure;
        std::filesystem::create_hard_link(nativeOf(temporary), nativeOf(levelPathOf(candidate)), failure);
        if (!failure) {
            name = candidate;
        } else if (failure != std::errc::file_exists) {
            // A file system without hard links: the name was free a moment ago.
            if (RenameFile(temporary, levelPathOf(candidate)))
                return candidate;
            error = failure.message();
            break;
        }
    }
    DeleteFile(temporary);
    if (name.empty() && error.empty())
        error = "no free name is left for the level";
    return name;
}

// ---- Refusals remembered ---------------------------------------------------------------------

// A dropped file refused, with what it was like then.
struct Refusal {
    String file;
    std::uintmax_t size = 0;
    long long modified = 0;
    std::string reason;
};

// The size and the time of the last change of `path`; false when it cannot be read.
bool stampOf(const String &path, std::uintmax_t &size, long long &modified)
{
    std::error_code error;
    const std::filesystem::path native = nativeOf(path);
    size = std::filesystem::file_size(native, error);
    if (error)
        return false;
    const auto time = std::filesystem::last_write_time(native, error);
    modified = static_cast<long long>(time.time_since_epoch().count());
    return !error;
}

bool isUnchanged(const Refusal &refusal)
{
    std::uintmax_t size = 0;
    long long modified = 0;
    return stampOf(folder() + u"/" + refusal.file, size, modified) && size == refusal.size
        && modified == refusal.modified;
}

// One line a refusal: file, size, time and reason, separated by tabs.
std::vector<Refusal> readRefusals()
{
    std::vector<Refusal> refusals;
    const String path = folder() + u"/" + REFUSALS_FILE;
    if (PathKind(path) != 1)
        return refusals;
    String text;
    try {
        text = LoadText(path);
    } catch (const PlatformError &) {
        return refusals;
    }
    for (const String &line : SplitString(text, u"\n")) {
        const std::vector<String> parts = SplitString(line, u"\t");
        if (parts.size() < 4 || line.empty() || line[0] == u'#')
            continue;
        Refusal refusal;
        refusal.file = parts[0];
        refusal.size = static_cast<std::uintmax_t>(std::strtoull(ToUtf8(parts[1]).c_str(), nullptr, 10));
        refusal.modified = std::strtoll(ToUtf8(parts[2]).c_str(), nullptr, 10);
        refusal.reason = ToUtf8(parts[3]);
        refusals.push_back(std::move(refusal));
    }
    return refusals;
}

void writeRefusals(const std::vector<Refusal> &refusals)
{
    String text = u"# Files of this folder that could not be made levels, and why. Each is tried again once it changes.\n";
    for (const Refusal &refusal : refusals) {
        std::string reason = refusal.reason;
        std::replace_if(reason.begin(), reason.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
        text += refusal.file + u"\t" + FromUtf8(std::to_string(refusal.size)) + u"\t"
            + FromUtf8(std::to_string(refusal.modified)) + u"\t" + FromUtf8(reason) + u"\n";
    }
    try {
        SaveText(text, folder() + u"/" + REFUSALS_FILE);
    } catch (const PlatformError &) {
        // Not remembered: the file is tried again next time.
    }
}

// ---- Proof of listed levels -----------------------------------------------------------------

// Whether line reasoning alone finishes the picture, kept by solution: the
// collection opens without proving its levels again.
bool isProven(const Entry &entry)
{
    static std::map<String, bool> proven;
    const auto found = proven.find(entry.hash);
    if (found != proven.end())
        return found->second;
    puzzle::SolveOptions options;
    options.recordMoves = false;
    options.searchLimit = 0;
    const bool solved = puzzle::solvePicture(entry.picture, options).verdict == puzzle::Verdict::Solved;
    proven.emplace(entry.hash, solved);
    return solved;
}

// The level `file` of the folder, proven; empty with `why` when it is left out.
std::optional<Entry> readEntry(const String &file, puzzle::Refusal &why)
{
    Entry entry;
    entry.name = stemOf(file);
    entry.path = folder() + u"/" + file;
    const std::shared_ptr<TLevel> level = LoadLevel(entry.path);
    if (!level || level->isRefused) {
        why = puzzle::refusalOf(puzzle::RefusalCode::LevelUnplayable);
        return std::nullopt;
    }
    entry.picture = level->picture();
    entry.hash = SolutionHash(entry.picture);
    if (entry.picture.rows <= 0 || entry.picture.cols <= 0 || !isProven(entry)) {
        why = puzzle::refusalOf(puzzle::RefusalCode::LevelNeedsGuessing);
        return std::nullopt;
    }
    try {
        const auto info = LoadRCMFile(entry.path);
        entry.title = info->getString(u"level::info::name");
        entry.source = decodeSource(info->getString(u"level::info::source"));
        entry.author = Trim(info->getString(u"level::info::author"));
        entry.copyright = Trim(info->getString(u"level::info::copyright"));
    } catch (const PlatformError &) {
    }
    if (entry.title.empty())
        entry.title = entry.name;
    return entry;
}

} // namespace

String folder() { return userPath + u"/Pictures"; }

Report importFile(const String &file, const String &name, const std::vector<ColorRGB> &palette,
                  const String &fileName, const String &source)
{
    Report report;
    report.file = file;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(nativeOf(file), error);
    std::vector<std::uint8_t> bytes;
    if (PathKind(file) != 1 || error)
        return refused(report, puzzle::refusalOf(puzzle::RefusalCode::NoSuchFile));
    if (size > LARGEST_FILE)
        return refused(report, puzzle::refusalOf(puzzle::RefusalCode::FileTooLarge,
                                                 {std::to_string(size >> 20), std::to_string(LARGEST_FILE >> 20)}));
    if (!LoadFileBytes(file, bytes))
        return refused(report, puzzle::refusalOf(puzzle::RefusalCode::FileUnreadable));
    const puzzle::ImportOutcome outcome = puzzle::importBytes(bytes, palette);
    if (!outcome.accepted)
        return refused(report, outcome.refusal);
    String shown = Trim(name);
    if (shown.empty())
        shown = outcome.level.title.empty() ? stemOf(file) : FromUtf8(outcome.level.title);
    if (PathKind(folder()) != 2 && !CreateDir(folder(), true))
        return refused(report, puzzle::refusalOf(puzzle::RefusalCode::FolderNotMade, {ToUtf8(folder())}));
    const auto level = NewRCMFile();
    puzzle::writeImportedLevel(outcome.level, *level);
    puzzle::writeLevelName(shown, *level);
    level->setString(u"level::info::source", encodeSource(source.empty() ? file : source));
    std::string failure;
    const String levelName = storeLevel(*level, safeName(fileName.empty() ? shown : fileName), failure);
    if (levelName.empty())
        return refused(report, puzzle::refusalOf(puzzle::RefusalCode::LevelNotWritten, {failure}));
    report.stored = true;
    report.name = levelName;
    report.summary = puzzle::importSummary(outcome.level);
    report.notes = outcome.level.notes;
    return report;
}

Listing list()
{
    Listing listing;
    if (PathKind(folder()) != 2)
        return listing;
    for (const String &file : ListFolder(folder())) {
        if (lowerExtension(file) != u"rql")
            continue;
        puzzle::Refusal why;
        if (std::optional<Entry> entry = readEntry(file, why)) {
            listing.entries.push_back(std::move(*entry));
        } else {
            Report report;
            report.file = folder() + u"/" + file;
            listing.refused.push_back(refused(report, why));
        }
    }
    return listing;
}

std::optional<Entry> entryOf(const String &file)
{
    puzzle::Refusal why;
    return readEntry(file, why);
}

Dropped findDropped(const std::vector<Entry> &entries)
{
    Dropped dropped;
    if (PathKind(folder()) != 2)
        return dropped;
    const std::vector<Refusal> refusals = readRefusals();
    std::vector<bool> claimed(entries.size(), false);
    for (const String &file : ListFolder(folder())) {
        if (isStaleTemporary(file))
            DeleteFile(folder() + u"/" + file);
        if (!isImportable(file) || PathKind(folder() + u"/" + file) != 1)
            continue;
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry &entry) { return entry.source == file; }))
            continue;
        // A level made before levels recorded their source bears the name made
        // from its file's: the first file of that name claims it, as it did then.
        const String legacy = ToLower(safeName(stemOf(file)));
        bool isClaimed = false;
        for (std::size_t i = 0; i < entries.size() && !isClaimed; ++i)
            if (!claimed[i] && entries[i].source.empty() && ToLower(entries[i].name) == legacy)
                claimed[i] = isClaimed = true;
        if (isClaimed)
            continue;
        const auto refused = std::find_if(refusals.begin(), refusals.end(),
                                          [&](const Refusal &r) { return r.file == file && isUnchanged(r); });
        if (refused != refusals.end()) {
            Report report;
            report.file = folder() + u"/" + file;
            const puzzle::Refusal stored = puzzle::refusalFromStored(refused->reason);
            if (stored.code != puzzle::RefusalCode::None)
                refusedAs(report, stored);
            else
                report.summary = refused->reason; // remembered before reasons had codes
            dropped.remembered.push_back(std::move(report));
            continue;
        }
        dropped.pending.push_back(file);
    }
    return dropped;
}

Report importDropped(const String &entry, const std::vector<ColorRGB> &palette)
{
    const String path = folder() + u"/" + entry;
    Report report = importFile(path, String(), palette, safeName(stemOf(entry)), entry);
    // The refusals remembered: this file's replaced, and those of files gone or changed dropped.
    std::vector<Refusal> refusals = readRefusals();
    const std::size_t before = refusals.size();
    std::erase_if(refusals, [&](const Refusal &r) { return r.file == entry || !isUnchanged(r); });
    bool changed = refusals.size() != before;
    Refusal refusal;
    refusal.file = entry;
    refusal.reason = report.refusal.code != puzzle::RefusalCode::None ? puzzle::storedText(report.refusal)
                                                                     : report.summary;
    const bool isNameKept = entry.find_first_of(u"\t\n\r") == String::npos;
    if (!report.stored && isNameKept && stampOf(path, refusal.size, refusal.modified)) {
        refusals.push_back(std::move(refusal));
        changed = true;
    }
    if (changed)
        writeRefusals(refusals);
    return report;
}

std::vector<Report> pickUpDropped(const std::vector<ColorRGB> &palette)
{
    Dropped dropped = findDropped(list().entries);
    std::vector<Report> reports;
    for (const String &file : dropped.pending)
        reports.push_back(importDropped(file, palette));
    for (Report &report : dropped.remembered)
        reports.push_back(std::move(report));
    return reports;
}

} // namespace collection
