/*
 * Saves and loads a player profile as a key-value RCM file in the profile's own folder, with an
 * optional copy of the level in progress beside it. save writes the data fields, tip flags, level
 * records and picture records under "profile::" keys, then the level copy, then the file.
 * LoadProfile makes a fresh profile whose _load reads the same keys back, clamps every number into
 * the ranges the game uses and drops damaged or repeated records. Level records are keyed by stage
 * and level number, picture records by name and a hash of the picture's solution. The folder name
 * is made from the profile name by ProfileFolderId and read back by ProfileNameOfFolder.
 */
#include "profile/TProfile.h"

#include "data/StringSplit.h"
#include "data/TRCMFile.h"
#include "profile/CampaignHost.h"
#include "puzzle/TLevel.h"
#include "rules/Picture.h"
#include "screen/Globals.h"

#include <algorithm>
#include <cstdint>

// The profile shared by the screens; it starts null.
std::shared_ptr<TProfile> currentProfile;

namespace {

// Builds numbered keys, e.g. "profile::tips::tip" with 3 gives "profile::tips::tip3".
String numbered(const String &key, int n)
{
    return key + IntToString(n);
}

// Numbers are written as floats (see _saveData), so truncating gives back the int that was stored,
// e.g. 12.0 gives 12.
int readInt(const TRCMFile &file, const String &key)
{
    return TruncInt(file.getFloat(key));
}

// The highest n of the "profile::levels::level" + n entries of a profile file.
int highestRecordNumber(const TRCMFile &file, const String &groupName = u"levels", const String &prefix = u"level")
{
    const TRCMGroup *profile = file._grupa.getGroup(u"profile");
    const TRCMGroup *group = profile ? profile->getGroup(groupName) : nullptr;
    int highest = 0;
    // A file without the profile group or the named group gives 0, and the loaders then read no
    // records.
    if (!group)
        return highest;
    for (const auto &entry : group->_listaWpisow) {
        const String &id = entry->_id;
        // The prefix is matched without regard to case; an id no longer than the prefix has no
        // number and is skipped.
        if (id.size() <= prefix.size() || !EqualsNoCase(id.substr(0, prefix.size()), prefix))
            continue;
        const String digits = id.substr(prefix.size());
        // Only an all-digit suffix counts, so "level12" gives 12 while "level12b" is ignored; the
        // largest number wins whatever the entries' order.
        if (std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            highest = std::max(highest, ToInt(digits));
    }
    return highest;
}

bool isCampaignLevel(int stage, int level)
{
    // Stages count from 0 and levels from 1: stage 0 to CAMPAIGN_STAGES - 1, level 1 to
    // CAMPAIGN_LEVELS.
    return stage >= 0 && stage < CAMPAIGN_STAGES && level >= 1 && level <= CAMPAIGN_LEVELS;
}

} // namespace

// ---- Level records -----------------------------------------------------------------------------

int TLevelScore::PutData(const TLevel &level, int passed, int stage, int levelNumber)
{
    // The stage and level number come from the caller; the time, the level's Cash as the score and
    // the mistakes come from the level.
    Stage = stage;
    Level = levelNumber;
    Seconds = level.seconds;
    Minutes = level.minutes;
    Score = level.Cash;
    Mistakes = level.mistakes;
    isPassed = passed;
    return 0;
}

String TLevelScore::toString() const
{
    String text;
    // Fields are joined by '|' in the order FromString reads them, e.g. stage 1, level 3, 2 min 5
    // s, score 40, 1 mistake, passed gives "1|3|2|5|40|1|1".
    for (const int value : {Stage, Level, Minutes, Seconds, Score, Mistakes, isPassed}) {
        if (!text.empty())
            text += u'|';
        text += IntToString(value);
    }
    return text;
}

int TLevelScore::FromString(const String &text)
{
    // Pieces fill the fields in toString's order; pieces past the seventh are ignored, and fields
    // with no piece keep the values they had.
    int *const fields[] = {&Stage, &Level, &Minutes, &Seconds, &Score, &Mistakes, &isPassed};
    const std::vector<String> pieces = SplitString(text, u"|");
    for (std::size_t i = 0; i < pieces.size() && i < std::size(fields); ++i)
        *fields[i] = ToInt(pieces[i]);
    return 0;
}

// ---- Names and paths ---------------------------------------------------------------------------

String ProfileFolderId(const String &name)
{
    // Each upper-cased character becomes its code number followed by '-', so "Ann" gives
    // "65-78-78-". Names that differ only in case share one folder, and an empty name gives an
    // empty id, which save treats as having no folder.
    String id;
    for (const char16_t c : ToUpper(name))
        id += IntToString(static_cast<int>(c)) + u"-";
    return id;
}

String ProfileFolderId(const TProfile &profile)
{
    return ProfileFolderId(profile.name);
}

String ProfileNameOfFolder(const String &id)
{
    String name;
    // Each '-'-separated piece must read as a code from 1 to 0xFFFF; any other value, such as one
    // ToInt reads as 0, makes the whole result empty. Names come back upper-cased, since the ids
    // hold upper-cased codes.
    for (const String &code : SplitString(id, u"-")) {
        const int c = ToInt(code);
        if (c <= 0 || c > 0xFFFF)
            return String();
        name += static_cast<char16_t>(c);
    }
    return name;
}

String CleanProfileName(const String &name)
{
    String clean;
    for (const char16_t c : name) {
        // Control characters (below 32, 127 and 0x80 to 0x9F) are dropped, along with the four
        // characters '"', '{', '}' and '='.
        const bool printable = c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0);
        if (printable && c != u'"' && c != u'{' && c != u'}' && c != u'=')
            clean += c;
    }
    clean = Trim(clean);
    // Trimming both before and after the cut to PROFILE_NAME_MAX means a cut that ends in spaces
    // leaves none behind.
    if (clean.size() > static_cast<std::size_t>(PROFILE_NAME_MAX))
        clean = Trim(clean.substr(0, PROFILE_NAME_MAX));
    return clean;
}

String LevelFilePath(int stage, int level)
{
    // For example, stage 2, level 5 gives dataPath + "data/levels/stage-2/level-5.rql".
    return dataPath + u"data/levels/stage-" + IntToString(stage) + u"/level-" + IntToString(level) +
           u".rql";
}

String ProfileFolderPath(const String &id)
{
    // Profile folders sit under userPath + "/profiles", each named by the id from ProfileFolderId.
    return userPath + u"/profiles/" + id;
}

String TProfile::GetMyId() const
{
    return ProfileFolderId(*this);
}

// ---- Records of levels and pictures -------------------------------------------------------------

TLevelScore *TProfile::GetLevelData(int stage, int level, int create)
{
    // Linear search on stage and level. With create set, a missing record is appended with only
    // those two fields set and the rest at their defaults, so the same pair is never added twice
    // through here.
    for (TLevelScore &record : levels)
        if (record.Stage == stage && record.Level == level)
            return &record;
    if (!create)
        return nullptr;
    TLevelScore &record = levels.emplace_back();
    record.Stage = stage;
    record.Level = level;
    return &record;
}

const TLevelScore *TProfile::GetLevelData(int stage, int level) const
{
    for (const TLevelScore &record : levels)
        if (record.Stage == stage && record.Level == level)
            return &record;
    return nullptr;
}

int TProfile::GetLevelStatus(int stage, int level) const
{
    const TLevelScore *record = GetLevelData(stage, level);
    if (!record)
        return 0;
    // Gives 0 with no record, 1 for a passed record and 2 for a record that is not passed.
    return record->isPassed != 0 ? 1 : 2;
}

int TProfile::GetStagePassed(int stage, int) const
{
    // The stage counts as passed when the number of its passed records equals CAMPAIGN_LEVELS; the
    // second parameter takes no part.
    const auto passed = std::count_if(levels.begin(), levels.end(), [stage](const TLevelScore &r) {
        return r.Stage == stage && r.isPassed != 0;
    });
    return passed == CAMPAIGN_LEVELS ? 1 : 0;
}

// ---- Files -------------------------------------------------------------------------------------

void TProfile::_saveData(TRCMFile &file) const
{
    file.setString(u"profile::data::name", name);
    const std::pair<const char16_t *, int> numbers[] = {
        {u"level", CurrLevel},
        {u"stage", CurrStage},
        {u"cash", Cash},
        {u"actScreen", ActScreen},
        {u"highestLevel", HighestLevel},
        {u"UpgradeStep", UpgradeStep},
        {u"isTutorial", isTutorial},
        {u"musicNumber", musicNumber},
        {u"levelsWithoutHint", levelsWithoutHint},
        {u"hints", hints},
    };
    // Every number is written as a float under "profile::data::" plus its key, the same keys
    // _loadData reads back.
    for (const auto &[key, value] : numbers)
        file.setFloat(String(u"profile::data::") + key, static_cast<float>(value));
}

void TProfile::_saveTips(TRCMFile &file) const
{
    // Tip keys count from 0, unlike level and picture records, which count from 1.
    for (int i = 0; i < TIP_COUNT; ++i)
        file.setFloat(numbered(u"profile::tips::tip", i), static_cast<float>(WasTip[i]));
}

void TProfile::_saveLevelDatas(TRCMFile &file) const
{
    // The count goes under "i"; loading walks no further than the lower of this count and the
    // highest record number present.
    file.setFloat(u"profile::levels::i", static_cast<float>(levels.size()));
    for (std::size_t n = 0; n < levels.size(); ++n)
        file.setString(numbered(u"profile::levels::level", static_cast<int>(n) + 1), levels[n].toString());
}

void TProfile::_savePictureScores(TRCMFile &file) const
{
    // Profiles that never played an own picture are written as before.
    if (pictureScores.empty())
        return;
    // Same layout as the level records: the count under "i", then picture1 to pictureN.
    file.setFloat(u"profile::pictures::i", static_cast<float>(pictureScores.size()));
    for (std::size_t n = 0; n < pictureScores.size(); ++n)
        file.setString(numbered(u"profile::pictures::picture", static_cast<int>(n) + 1), pictureScores[n].toString());
}

void TProfile::_loadPictureScores(const TRCMFile &file)
{
    pictureScores.clear();
    // The walk stops at the lower of the stored count and the highest picture number present, as
    // with level records.
    const int last = std::min(readInt(file, u"profile::pictures::i"), highestRecordNumber(file, u"pictures", u"picture"));
    for (int k = 1; k <= last; ++k) {
        PictureScore record;
        // A record that FromString rejects is skipped. A record is also dropped when
        // GetPictureScore already finds one of its name with the same hash or with no hash, so the
        // first one is kept; a same-named record with another hash is still added.
        if (record.FromString(file.getString(numbered(u"profile::pictures::picture", k)))
            && !GetPictureScore(record.name, record.hash, false))
            pictureScores.push_back(record);
    }
}

PictureScore *TProfile::GetPictureScore(const String &pictureName, const String &hash, bool create)
{
    // Only the first record with the name is examined.
    const auto sameName = [&](const PictureScore &record) { return record.name == pictureName; };
    const auto found = std::find_if(pictureScores.begin(), pictureScores.end(), sameName);
    // A record without a hash was saved before records were keyed by one: it
    // stands for the level of its name.
    if (found != pictureScores.end() && (found->hash == hash || found->hash.empty()))
        return &*found;
    if (!create)
        return nullptr;
    // The level of that name is another picture now: its record starts afresh.
    PictureScore &fresh = found != pictureScores.end() ? (*found = PictureScore()) : pictureScores.emplace_back();
    fresh.name = pictureName;
    fresh.hash = hash;
    return &fresh;
}

void TProfile::recordPictureWin(const String &pictureName, const TLevel &level)
{
    const String hash = SolutionHash(level.picture());
    PictureScore &record = *GetPictureScore(pictureName, hash, true);
    // Set again because the match may be an older record without a hash, which becomes keyed from
    // now on.
    record.hash = hash;
    // Time is folded into seconds with minutes clamped to 0..99999 and seconds to 0..59, e.g. 2
    // min and a stored 75 s gives 2*60+59 = 179.
    const int seconds = std::clamp(level.minutes, 0, 99999) * 60 + std::clamp(level.seconds, 0, 59);
    record.isPassed = 1;
    // A negative best means none yet, so the first win always sets it and later wins keep the
    // smaller value; mistakes work the same way.
    if (record.bestSeconds < 0 || seconds < record.bestSeconds)
        record.bestSeconds = seconds;
    if (record.fewestMistakes < 0 || level.mistakes < record.fewestMistakes)
        record.fewestMistakes = level.mistakes;
}

String SolutionHash(const puzzle::Picture &picture)
{
    // 64-bit FNV-1a over the size and the cells.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](int value) {
        for (int shift = 0; shift < 32; shift += 8) {
            // Each int goes in as its four bytes, lowest first, so the result does not depend on
            // the machine's byte order.
            hash ^= static_cast<std::uint64_t>((static_cast<unsigned>(value) >> shift) & 0xffu);
            hash *= 1099511628211ull;
        }
    };
    // Rows and columns go in first, so the picture's shape takes part and not only its cell
    // values.
    mix(picture.rows);
    mix(picture.cols);
    for (const int cell : picture.cells)
        mix(cell);
    static constexpr char16_t DIGITS[] = u"0123456789abcdef";
    String text(16, u'0');
    // The 64 bits become 16 lower-case hex digits, filled from the last position backwards, which
    // is the exact form PictureScore::FromString accepts as a hash.
    for (int k = 15; k >= 0; --k, hash >>= 4)
        text[static_cast<std::size_t>(k)] = DIGITS[hash & 0xfu];
    return text;
}

String PictureScore::toString() const
{
    String text = name + u"|" + IntToString(isPassed) + u"|" + IntToString(bestSeconds) + u"|"
        + IntToString(fewestMistakes);
    // Gives name|isPassed|bestSeconds|fewestMistakes, with "|" and the hash added only when there
    // is a hash.
    return hash.empty() ? text : text + u"|" + hash;
}

bool PictureScore::FromString(const String &text)
{
    const std::vector<String> pieces = SplitString(text, u"|");
    // Returns false before any field is touched, so a rejected string leaves the record as it was.
    if (pieces.empty() || Trim(pieces[0]).empty())
        return false;
    // Names are the collection's file names: letters, digits, '-' and '_' only.
    const String candidate = Trim(pieces[0]);
    const auto isNameChar = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    };
    // A single character outside that set rejects the whole record.
    if (!std::all_of(candidate.begin(), candidate.end(), isNameChar))
        return false;
    name = candidate;
    const auto piece = [&](std::size_t i, int fallback) {
        // A missing or blank piece takes its fallback: 0 for passed and -1 (none yet) for best
        // time and mistakes; values below -1 become -1.
        return i < pieces.size() && !Trim(pieces[i]).empty() ? ToInt(pieces[i]) : fallback;
    };
    isPassed = piece(1, 0) != 0 ? 1 : 0;
    bestSeconds = std::max(-1, piece(2, -1));
    fewestMistakes = std::max(-1, piece(3, -1));
    hash.clear();
    if (pieces.size() > 4) {
        const String key = Trim(pieces[4]);
        const auto isHexDigit = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); };
        // A fifth piece is kept only when it is exactly 16 lower-case hex digits; otherwise the
        // record has no hash, and GetPictureScore then matches it by name alone.
        if (key.size() == 16 && std::all_of(key.begin(), key.end(), isHexDigit))
            hash = key;
    }
    return true;
}

void TProfile::_saveLevel() const
{
    // Only a level in progress that was not refused is written, to level.txt beside profile.dat;
    // when there is none, an existing level.txt is not touched here.
    if (questLevel && !questLevel->isRefused)
        questLevel->save(ProfileFolderPath(GetMyId()) + u"/level.txt");
}

int TProfile::save()
{
    const String id = GetMyId();
    if (id.empty()) {
        Print(u"A profile without a name has no folder and is not saved");
        return 0;
    }
    const String folder = ProfileFolderPath(id);
    const String path = folder + u"/profile.dat";
    try {
        if (PathKind(folder) == 0)
            CreateDir(folder);
        const auto file = NewRCMFile();
        _saveData(*file);
        _saveTips(*file);
        _saveLevelDatas(*file);
        _savePictureScores(*file);
        // The level copy goes first: it names its own campaign position, so a
        // profile file from before or after it never resumes the wrong level.
        _saveLevel();
        file->save(path);
    } catch (const PlatformError &) {
        // A PlatformError while making the folder, writing the level copy or writing profile.dat
        // is reported through FatalMessage with the profile's path.
        FatalMessage(PlayerMessage::ProfilesUnwritable, path, u"Couldn't save profile file: " + path);
    }
    return 0;
}

void TProfile::_loadData(const TRCMFile &file)
{
    // The name is cleaned the same way as a new name, so an edited file cannot bring in characters
    // CleanProfileName drops.
    name = CleanProfileName(file.getString(u"profile::data::name"));
    CurrLevel = readInt(file, u"profile::data::level");
    CurrStage = readInt(file, u"profile::data::stage");
    Cash = readInt(file, u"profile::data::cash");
    ActScreen = readInt(file, u"profile::data::actScreen");
    HighestLevel = readInt(file, u"profile::data::highestLevel");
    UpgradeStep = readInt(file, u"profile::data::UpgradeStep");
    isTutorial = readInt(file, u"profile::data::isTutorial");
    musicNumber = readInt(file, u"profile::data::musicNumber");
    levelsWithoutHint = readInt(file, u"profile::data::levelsWithoutHint");
    hints = readInt(file, u"profile::data::hints");

    // Values are used only within the ranges the game works with; a finished
    // campaign (stage 4) has nothing to go on with.
    CurrLevel = std::clamp(CurrLevel, 1, CAMPAIGN_LEVELS);
    CurrStage = std::clamp(CurrStage, 0, CAMPAIGN_STAGES);
    // Any other non-zero screen is still a game to go on with, on the stage screen.
    if (ActScreen != 0 && ActScreen != 2)
        ActScreen = 8;
    // This comes after the remapping, so a finished campaign ends at screen 0 even when 2 or 8 was
    // stored.
    if (CurrStage == CAMPAIGN_STAGES)
        ActScreen = 0;
    HighestLevel = std::clamp(HighestLevel, 0, CAMPAIGN_LEVELS);
    // The highest level never falls below the current one, e.g. CurrLevel 7 with a stored
    // HighestLevel of 3 gives 7.
    HighestLevel = std::max(HighestLevel, CurrLevel);
    // Adding 0 through AddCash puts the stored cash through the same function as any other change
    // of cash.
    Cash = AddCash(Cash, 0);
    // The kingdom is rebuilt object by object up to this step on every visit.
    UpgradeStep = std::clamp(UpgradeStep, 0, KINGDOM_OBJECTS);
    hints = std::clamp(hints, 0, STORED_COUNT_MAX);
    levelsWithoutHint = std::clamp(levelsWithoutHint, 0, WINS_PER_HINT - 1);
    isTutorial = isTutorial != 0 ? 1 : 0;
    // Any stored music number outside 1..9 becomes 1.
    if (musicNumber < 1 || musicNumber > 9)
        musicNumber = 1;
}

void TProfile::_loadTips(const TRCMFile &file)
{
    for (int i = 0; i < TIP_COUNT; ++i)
        WasTip[i] = readInt(file, numbered(u"profile::tips::tip", i)) != 0 ? 1 : 0;
}

void TProfile::_loadLevelDatas(const TRCMFile &file)
{
    levels.clear();
    const int count = readInt(file, u"profile::levels::i");
    // A damaged record (missing or empty) is skipped and the ones after it
    // kept. The walk stops at the highest record number the file holds, so a
    // count far past the records costs nothing.
    const int last = std::min(count, highestRecordNumber(file));
    for (int k = 1; k <= last; ++k) {
        const String text = file.getString(numbered(u"profile::levels::level", k));
        if (text.empty())
            continue;
        TLevelScore record;
        // The record is fresh, so fields the text does not hold stay at their defaults.
        record.FromString(text);
        // One record per campaign level: a stray or repeated one is dropped.
        if (isCampaignLevel(record.Stage, record.Level) && !GetLevelData(record.Stage, record.Level))
            levels.push_back(record);
    }
}

void TProfile::_loadLevel(const String &id)
{
    const String path = ProfileFolderPath(id) + u"/level.txt";
    // level.txt is optional; when it is absent, questLevel stays as it was.
    if (PathKind(path) != 1)
        return;
    std::shared_ptr<TLevel> level = LoadLevel(path);
    // A refused level is not kept, so questLevel stays as it was and the check in _load can still
    // fetch the campaign level.
    if (level->isRefused) {
        Print(u"The saved level cannot be played and is left out: " + path);
        return;
    }
    questLevel = level;
}

bool TProfile::_load(const String &id)
{
    const String path = ProfileFolderPath(id) + u"/profile.dat";
    if (id.empty() || PathKind(path) != 1) {
        Print(u"Missing profile file: " + path);
        return false;
    }
    // Each failure below prints a message and returns false, which LoadProfile turns into null.
    TRCMFile file;
    try {
        file.Load(path);
    } catch (const PlatformError &) {
        Print(u"Couldn't load profile file: " + path);
        return false;
    }
    // Every profile is written with its name: a file without one is broken.
    if (CleanProfileName(file.getString(u"profile::data::name")).empty()) {
        Print(u"Profile file holds no profile: " + path);
        return false;
    }
    _loadData(file);
    _loadTips(file);
    _loadLevelDatas(file);
    _loadPictureScores(file);
    // The level copy is read after the data, so the check below sees ActScreen and CurrStage
    // already clamped.
    _loadLevel(id);
    // A game going on whose level copy is lost is still a game to go on with:
    // without a level "play" would start the campaign over and wipe it.
    if (!questLevel && ActScreen != 0 && CurrStage < CAMPAIGN_STAGES)
        loadCampaignLevel();
    return true;
}

std::shared_ptr<TProfile> LoadProfile(const String &id)
{
    auto profile = std::make_shared<TProfile>();
    // A profile that fails to load is thrown away, so callers get either a fully loaded profile or
    // null.
    if (!profile->_load(id))
        return nullptr;
    return profile;
}
