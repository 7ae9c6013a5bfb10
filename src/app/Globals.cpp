#include "screen/Globals.h"

#include "story/TCredits.h"
#include "story/TIntro.h"
#include "story/TMoreGames.h"
#include "story/IntroScene.h"
#include "story/StoryTalk.h"
#include "story/TRune.h"
#include "progress/TKingdom.h"
#include "app/TLoadingScreen.h"
#include "app/TMainMenu.h"
#include "app/TSplash.h"
#include "app/StartUp.h"
#include "progress/TContinueQuest.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TProfileManager.h"
#include "progress/TPictures.h"
#include "progress/TStages.h"
#include "app/TOptions.h"
#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "effects/TParticle.h"
#include "gui/TEnterText.h"
#include "gui/TGui.h"
#include "gui/TImg.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "progress/TProfile.h"
#include "puzzle/PlayScreenHooks.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TMainGame.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"
#include "story/TLogo.h"

#include "data/Language.h"

#include <cassert>
#include <cstdlib>

const String dataPath = u"Game/";
const String gameName = u"Orrendale";
String userPath;
String windowTitle;

int guiCheats = 0;
int cheats = 0;
int noSplash = 0;
int noSounds = 0;

float delta = 0;
std::unique_ptr<TDeltaTime> deltaTime;
std::unique_ptr<TMouse> mouse;
std::unique_ptr<TGlobalSnd> globalSnd;
std::shared_ptr<TProfile> currentProfile;
int screenShiftX = 0;
std::unique_ptr<TParticlePackage> globalParticles;

TImageFontPtr pausedFont;
String pausedText;

int where = 1;
String lastScreen;

const int tileSizes[12] = {64, 60, 56, 52, 48, 44, 40, 36, 32, 28, 24, 20};

std::unique_ptr<TLoadingScreen> loadingScreen;
std::unique_ptr<TOptions> options;
std::unique_ptr<TProfileManager> profileManager;
std::unique_ptr<TMainMenu> mainMenu;
std::unique_ptr<TSplash> splash;
std::unique_ptr<TIntro> intro;
std::unique_ptr<TStages> stages;
std::unique_ptr<TPictures> pictures;
std::unique_ptr<TKingdom> kingdom;
std::unique_ptr<TCredits> credits;
std::unique_ptr<TMoreGames> moreGames;
std::unique_ptr<TEnterText> enterText;
std::unique_ptr<TPopUp> popUp;
std::unique_ptr<TLevelSummary> levelSummary;
std::unique_ptr<TLoseScreen> loseScreen;
std::unique_ptr<TContinueQuest> continueQuest;
std::unique_ptr<TMainGame> mainGame;
std::unique_ptr<TLogo> logo;

int colorSymbols = 0;

namespace {
void (*endHandler)() = nullptr;

// A controller plugged in or out: one line near the top of the screen.
void drawPadNotice(bool connected, const String &name, float alpha)
{
    static TTxtFile texts;
    static TImageFontPtr font;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/controls.txt");
        font = GetFont(dataPath + u"gfx/fonts/font.ttf", 26);
    }
    String text = GetTxtLine(texts, connected ? 2 : 3);
    if (connected && !name.empty())
        text += u": " + name;
    if (text.empty())
        return;
    SetFont(font);
    SetRotation(0);
    SetScale(1, 1);
    const float w = static_cast<float>(TextWidth(text));
    const float h = static_cast<float>(TextHeight(text));
    const float x = 512 - w / 2, y = 18;
    SetBlend(BLEND_ALPHA);
    SetColor(20, 14, 8);
    SetAlpha(0.7f * alpha);
    DrawRect(x - 16, y - 6, w + 32, h + 12);
    SetColor(255, 226, 150);
    SetAlpha(alpha);
    DrawText(text, x, y);
    SetColor(255, 255, 255);
    SetAlpha(1);
}

// Points the lower layers' hooks at the objects of the layers above them. Each
// hook reads the global when it runs, so a test that replaces a global is heard.
void installHooks()
{
    screenHooks.drawGui = [](TGui &gui) { gui.draw(); };
    screenHooks.updateGui = [](TGui &gui, float alpha) {
        gui.setGuiAlpha(alpha);
        gui.update();
    };
    screenHooks.updateSound = [] { globalSnd->update(); };
    screenHooks.pauseSound = [] { globalSnd->Pause(); };
    screenHooks.resumeSound = [] { globalSnd->UnPause(); };
    screenHooks.switchScreen = [] { options->SwitchScreen(); };
    screenHooks.isFullScreen = [] { return options && options->fullscreen == 1; };
    screenHooks.saveAll = [] { SaveAll(); };
    screenHooks.drawPadNotice = drawPadNotice;

    guiSounds.click = [] {
        assert(globalSnd && "the sound manager is created at start-up");
        globalSnd->click();
    };
    guiSounds.play = [](const String &id) { globalSnd->playMySound(id); };
    TEnterText::profileNames = [] {
        std::vector<String> names;
        if (profileManager)
            for (const auto &profile : profileManager->profiles)
                if (profile)
                    names.push_back(profile->name);
        // A folder kept for a profile that could not be read is not free either.
        if (profileManager)
            for (const String &folder : profileManager->keptFolders)
                names.push_back(ProfileNameOfFolder(folder));
        return names;
    };

    soundHooks.musicNumber = [](TProfile &profile) -> int & { return profile.musicNumber; };

    playScreenHooks.isWideLayout = [] { return options && options->ratio == 1; };
    playScreenHooks.levelSummary = [](TEkran *caller) { return levelSummary->mainloop(caller); };
    playScreenHooks.loseScreen = [](TEkran *caller) { return loseScreen->mainLoop(caller); };
    playScreenHooks.optionsPanel = [](TEkran *caller) { return options->mainloop(caller); };
    playScreenHooks.kingdom = [] { return kingdom->mainloop(); };
    playScreenHooks.kingdomPrice = [] { return kingdom->CurrentPrice(); };
}

} // namespace

void InitGlobals()
{
    installHooks();
    guiCheats = PathKind(u"cheats.txt");
    deltaTime = std::make_unique<TDeltaTime>();
    deltaTime->SetFPS(60);
    mouse = std::make_unique<TMouse>();
    globalSnd = std::make_unique<TGlobalSnd>();
    globalParticles = NewParticlePackage(1500);
    cheats = PathKind(u"cheats.txt");
    noSplash = PathKind(u"noSplash.txt");
    noSounds = PathKind(u"noSounds.txt");
    // The player's own choice is in the settings, read once the user folders
    // are known (StartUp): until then the system's language or the data's.
    applyLanguage(startLanguage(dataPath, String()));

    loadingScreen = std::make_unique<TLoadingScreen>();
    options = std::make_unique<TOptions>();
    profileManager = std::make_unique<TProfileManager>();
    mainMenu = std::make_unique<TMainMenu>();
    splash = std::make_unique<TSplash>();
    intro = std::make_unique<TIntro>();
    stages = std::make_unique<TStages>();
    pictures = std::make_unique<TPictures>();
    kingdom = std::make_unique<TKingdom>();
    credits = std::make_unique<TCredits>();
    moreGames = std::make_unique<TMoreGames>();
    enterText = std::make_unique<TEnterText>();
    popUp = std::make_unique<TPopUp>();
    levelSummary = std::make_unique<TLevelSummary>();
    loseScreen = std::make_unique<TLoseScreen>();
    continueQuest = std::make_unique<TContinueQuest>();
    mainGame = std::make_unique<TMainGame>();
    logo = std::make_unique<TLogo>();
}

void FreeGlobals()
{
    logo.reset();
    TLogo::picture.reset();
    mainGame.reset();
    continueQuest.reset();
    loseScreen.reset();
    levelSummary.reset();
    popUp.reset();
    enterText.reset();
    moreGames.reset();
    credits.reset();
    kingdom.reset();
    pictures.reset();
    stages.reset();
    intro.reset();
    FreeTalks();
    FreeIntroScene();
    for (auto &rune : runes)
        rune.reset();
    splash.reset();
    mainMenu.reset();
    profileManager.reset();
    options.reset();
    loadingScreen.reset();
    currentProfile.reset();
    globalSnd.reset();
    globalParticles.reset();
    particleImages.clear();
    mouse.reset();
    deltaTime.reset();
    pausedFont.reset();
    pausedText.clear();
    ClearTextureCache();
    ClearFontCache();
    ClearPuzzleImages();
    where = 1;
    lastScreen.clear();
    delta = 0;
    screenShiftX = 0;
}

void applyLanguage(const String &code)
{
    language = code;
    Print(u"Language: " + code);
    // The title is the first text a player sees, in the window's frame.
    windowTitle = Trim(LoadText(dataPath + u"localized/" + language + u"/txt/name.txt"));
    SetAppTitle(windowTitle);
}

void SetEndProgramHandler(void (*handler)())
{
    endHandler = handler;
}

void EndProgram()
{
    if (endHandler)
        endHandler();
    ExitProgram();
}

void FatalMessage(const String &message)
{
    Notify(message, 0);
    EndProgram();
}

void FatalMessage(PlayerMessage id, const String &subject, const String &internal)
{
    Print(internal);
    Notify(playerMessageText(dataPath, id, subject), 0);
    EndProgram();
}

void noticeMessage(PlayerMessage id, const String &subject, const String &internal)
{
    Print(internal);
    Notify(playerMessageText(dataPath, id, subject), 0);
}
