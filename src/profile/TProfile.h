#pragma once

#include "platform/Strings.h"
#include "rules/CoinLimits.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class TLevel;
class TRCMFile;
namespace puzzle {
struct Picture;
}

// The campaign: four stages of twenty levels.
constexpr int CAMPAIGN_STAGES = 4;
constexpr int CAMPAIGN_LEVELS = 20;
// Ten won levels earn a hint.
constexpr int WINS_PER_HINT = 10;
constexpr int TIP_COUNT = 64;
// Every object of the kingdom bought: fifteen upgrade steps.
constexpr int KINGDOM_OBJECTS = 15;
// The result of one campaign level: the latest win, or a record created empty.
class TLevelScore {
public:
    int PutData(const TLevel &level, int passed, int stage, int levelNumber);
    // "Stage|Level|Minutes|Seconds|Score|Mistakes|isPassed".
    String toString() const;
    // Reads the pieces of toString in order; missing pieces leave their fields.
    int FromString(const String &text);

    int Stage = 0;
    int Level = 0;
    int Seconds = 0;
    int Minutes = 0;
    int Score = 0; // coins collected
    int Mistakes = 0;
    int isPassed = 0;
};

// A short key of a picture's solution (its size and every cell): 16 hex digits.
String SolutionHash(const puzzle::Picture &picture);

// The results of one of the player's own pictures (the collection of
// Pictures/), kept by the picture's file name and the hash of its solution, so
// a level deleted and another made under its name starts afresh: whether it
// was won, and the best time and fewest mistakes of its wins. Campaign records
// stay apart from these.
struct PictureScore {
    String name;             // the level's file name without ".rql"
    int isPassed = 0;
    int bestSeconds = -1;    // the fastest win in seconds; -1 before the first win
    int fewestMistakes = -1; // the fewest mistakes of a win; -1 before the first win
    // SolutionHash of the level the record is of; empty in a record saved before
    // records were keyed by it, which stands for the level of its name until
    // that level is next played.
    String hash;
    // "name|isPassed|bestSeconds|fewestMistakes|hash".
    String toString() const;
    // False for text that holds no name.
    bool FromString(const String &text);
};

// One player's saved game: the campaign position, coins, kingdom upgrades,
// hints, tutorial tips, music, level records and the level being played. It
// lives in its own folder of the per-user folder, "profiles/<id>/", as
// "profile.dat" and the level copy "level.txt". The campaign steps the flow
// loop calls load the level of the position, hand it to the play screen and
// return the next flow code.
class TProfile {
public:
    int CountMaxLevelNumber();
    // 1 when there is a game to go on with.
    int CanContinue() const;
    int QUEST_Continue() { return 4; }
    int QUEST_StartNew();
    // Loads the level of (CurrStage, CurrLevel) into questLevel; null when the
    // file is missing or cannot be played. A level file still to be prepared
    // for play gives a player without hints the first one.
    int QUEST_LoadActLevel();
    int QUEST_NextStage();
    int QUEST_CheatNextStage();
    int QUEST_NextLevel();
    int QUEST_CheatNextLevel();
    int QUEST_CheatPrevStage();
    int QUEST_CheatPrevLevel();
    int QUEST_GetFirstUnplayedLevel() const;
    int QUEST_RestartLevel();
    int QUEST_UpdateCurrLevelData(int isPassed);

    // Goes on with a level of the current stage: the level in progress when it
    // is that level, else the level loaded afresh. 2 with the level on the play
    // screen, 1 (main menu) when it cannot be played.
    int playLevel(int level);
    // questLevel is the unfinished play of (CurrStage, CurrLevel).
    bool hasLevelInProgress() const;
    // After a won level: one more win towards the next hint.
    void countWinTowardHint();
    // The record of an own picture whose solution hashes to `hash`; a record of
    // the name kept for another solution is not its record. With create, a
    // fresh one is added when missing, in place of one for another solution.
    PictureScore *GetPictureScore(const String &pictureName, const String &hash, bool create);
    // A win of an own picture: won, and its time and mistakes when they beat the record.
    void recordPictureWin(const String &pictureName, const TLevel &level);

    void _saveData(TRCMFile &file) const;
    void _saveTips(TRCMFile &file) const;
    void _saveLevelDatas(TRCMFile &file) const;
    void _saveLevel() const;
    // Writes the profile into its folder; a failure ends the program with a
    // message (the files written before stay whole). A profile without a name
    // has no folder and is not written.
    int save();
    void _loadData(const TRCMFile &file);
    void _loadTips(const TRCMFile &file);
    void _loadLevelDatas(const TRCMFile &file);
    void _savePictureScores(TRCMFile &file) const;
    void _loadPictureScores(const TRCMFile &file);
    void _loadLevel(const String &id);
    // Reads the profile in folder id; false (reported) when there is none to read.
    bool _load(const String &id);

    int GetStagePassed(int stage, int ignored = 0) const;
    String GetMyId() const;
    // The record of a level; with create, a fresh one is added when missing.
    TLevelScore *GetLevelData(int stage, int level, int create);
    const TLevelScore *GetLevelData(int stage, int level) const;
    // 0 never played, 1 won, 2 played and not won.
    int GetLevelStatus(int stage, int level) const;
    int GetHighestLevel() const;

    String name;
    std::shared_ptr<TLevel> questLevel;
    int CurrStage = 0; // 0..3; 4 once the whole campaign is finished
    int CurrLevel = 0; // 1..20 (0 until a campaign is started)
    int Cash = 0;
    int HighestLevel = 0;
    int ActScreen = 0; // 2 playing, 8 on the stage screen, 0 nothing to go on with
    int UpgradeStep = 0;
    std::vector<TLevelScore> levels;
    std::vector<PictureScore> pictureScores; // in the order first played
    int PickedTool = 0;
    int hints = 0;
    int levelsWithoutHint = 0;
    int isTutorial = 1;
    std::array<int, TIP_COUNT> WasTip{};
    int musicNumber = 1;

private:
    // Hands questLevel to the play screen (2), or goes to the main menu (1)
    // when there is none.
    int playQuestLevel() const;
    // questLevel = the level file of (CurrStage, CurrLevel), or null.
    void loadCampaignLevel();
};

// The folder name of a profile: the character codes of the upper-cased name,
// each followed by "-" ("Player" gives 80-76-65-89-69-82-).
String ProfileFolderId(const String &name);
String ProfileFolderId(const TProfile &profile);
// The upper-cased name a folder id stands for ("" when it is no folder id).
String ProfileNameOfFolder(const String &id);
// The profile stored in folder id; null (reported) when its file is missing,
// unreadable or holds no profile.
std::shared_ptr<TProfile> LoadProfile(const String &id);
// A name the profile files can hold: printable characters without double
// quotes, braces or "=", trimmed, at most PROFILE_NAME_MAX characters.
constexpr int PROFILE_NAME_MAX = 40;
String CleanProfileName(const String &name);

// The path of a campaign level file, and of a profile's folder.
String LevelFilePath(int stage, int level);
String ProfileFolderPath(const String &id);

// The active player's profile: every screen reads and changes progress through it.
extern std::shared_ptr<TProfile> currentProfile;
