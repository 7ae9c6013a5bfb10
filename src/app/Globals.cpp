/*
 * Creates the game's global objects and wires the hooks through which lower layers call into them.
 * InitGlobals installs the hooks first, then reads the flag files and sets the start language,
 * then creates the screen objects in a fixed order. FreeGlobals drops them in roughly the reverse
 * order, together with caches and loop state such as where, so a later InitGlobals starts clean.
 * The hook lambdas look up the globals only when they are called, so they can be installed before
 * the objects exist. Several of them test for a null global first.
 */
#include "app/Globals.h"

#include "app/StartUp.h"
#include "app/TLoadingScreen.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "app/TSplash.h"
#include "audio/SoundHooks.h"
#include "audio/TGlobalSnd.h"
#include "data/Language.h"
#include "data/TTxtFile.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "gui/GuiSoundHooks.h"
#include "gui/TEnterText.h"
#include "gui/TGui.h"
#include "gui/TImg.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "play/PlayScreenHooks.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "profile/TProfile.h"
#include "progress/CampaignSteps.h"
#include "progress/TContinueQuest.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TPictures.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"
#include "story/IntroScene.h"
#include "story/StoryTalk.h"
#include "story/TCredits.h"
#include "story/TIntro.h"
#include "story/TLogo.h"
#include "story/TMoreGames.h"
#include "story/TRune.h"

#include <cassert>
#include <cstdlib>

// Defined in this file: InitGlobals creates it last, and FreeGlobals drops it first along with the
// shared TLogo::picture.
std::unique_ptr<TLogo> logo;


namespace {
// A controller plugged in or out: one line near the top of the screen.
void drawPadNotice(bool connected, const String &name, float alpha)
{
    // The texts and the font are loaded on the first call only and kept for the program's life.
    // Because loaded is set before loading, a failed load is not retried on every frame.
    static TTxtFile texts;
    static TImageFontPtr font;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/controls.txt");
        font = GetFont(dataPath + u"gfx/fonts/font.ttf", 26);
    }
    // Entry 2 of controls.txt is used for a connected pad and entry 3 for a disconnected one. The
    // pad's name is appended only on connect.
    String text = GetTxtLine(texts, connected ? 2 : 3);
    if (connected && !name.empty())
        text += u": " + name;
    // An empty text draws nothing, not even the backing box.
    if (text.empty())
        return;
    SetFont(font);
    SetRotation(0);
    SetScale(1, 1);
    const float w = static_cast<float>(TextWidth(text));
    const float h = static_cast<float>(TextHeight(text));
    // The text is centred on x = 512: a text 200 wide starts at 412, 18 pixels from the top.
    const float x = 512 - w / 2, y = 18;
    SetBlend(BLEND_ALPHA);
    SetColor(20, 14, 8);
    SetAlpha(0.7f * alpha);
    // The dark box reaches 16 pixels past the text on each side and 6 above and below. It is drawn
    // at 70% of the notice's alpha, so it fades together with the text.
    DrawRect(x - 16, y - 6, w + 32, h + 12);
    SetColor(255, 226, 150);
    SetAlpha(alpha);
    DrawText(text, x, y);
    // Colour and alpha go back to opaque white so that later drawing is not tinted.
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
    // Reports false while options does not exist yet, rather than reading through a null pointer.
    screenHooks.isFullScreen = [] { return options && options->fullscreen == 1; };
    screenHooks.saveAll = [] { SaveAll(); };
    screenHooks.drawPadNotice = drawPadNotice;

    guiSounds.click = [] {
        assert(globalSnd && "the sound manager is created at start-up");
        globalSnd->click();
    };
    guiSounds.play = [](const String &id) { globalSnd->playMySound(id); };
    // Collects the names already in use: each loaded profile's name, plus the names derived from
    // folders kept for profiles that could not be read.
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

    // Row 0 when no game object exists.
    coinFlyerHooks.trailRow = [] { return mainGame ? mainGame->GetBackgroundInd() : 0; };
    coinFlyerHooks.creditLevel = [](int coins) {
        // Coins are credited only while a game with a level is loaded; otherwise they are dropped.
        if (mainGame && mainGame->level)
            mainGame->level->Cash = AddCash(mainGame->level->Cash, coins);
    };

    storyHooks.stageScreenOpens = [] {
        if (stages)
            stages->fade = 0;
    };
    storyHooks.stageBegins = [] {
        if (stages)
            stages->Curr = 0;
    };

    // Track 1 when no profile is current. keepLevelTrack stores the chosen track in the current
    // profile, if there is one.
    soundHooks.levelTrack = [] { return currentProfile ? currentProfile->musicNumber : 1; };
    soundHooks.keepLevelTrack = [](int number) {
        if (currentProfile)
            currentProfile->musicNumber = number;
    };

    wideLayoutSetting = [] { return options && options->ratio == 1; };
    // Static, so the object handed to installCampaignHost by address stays valid after
    // installHooks returns.
    static CampaignSteps campaignSteps;
    installCampaignHost(&campaignSteps);
    // These play-screen hooks call their panels with no null test, so they rely on InitGlobals
    // having created the panels before they run.
    playScreenHooks.levelSummary = [](TEkran *caller) { return levelSummary->mainloop(caller); };
    playScreenHooks.loseScreen = [](TEkran *caller) { return loseScreen->mainLoop(caller); };
    playScreenHooks.optionsPanel = [](TEkran *caller) { return options->mainloop(caller); };
    playScreenHooks.kingdom = [] { return kingdom->mainloop(); };
    playScreenHooks.kingdomPrice = [] { return kingdom->CurrentPrice(); };
}

} // namespace

void InitGlobals()
{
    // Hooks go in first; because they look up globals only when run, the objects can be created
    // after them.
    installHooks();
    // guiCheats and cheats both take PathKind of cheats.txt in the working folder, and the splash
    // and sound flags below are read the same way from their own files.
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
    // The picture shared by TLogo is released separately from the logo object itself.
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
    // Talks, the intro scene and the runes are freed here as well, though InitGlobals does not
    // create them.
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
    ClearTutorialTip();
    globalSnd.reset();
    globalParticles.reset();
    particleImages.clear();
    mouse.reset();
    deltaTime.reset();
    pausedFont.reset();
    pausedText.clear();
    // Texture, font and puzzle-image caches are emptied after every object above is gone.
    ClearTextureCache();
    ClearFontCache();
    ClearPuzzleImages();
    where = 1;
    // With where set back to 1 just above, the next Control::step opens the main menu. The
    // remaining loop state is zeroed.
    lastScreen.clear();
    delta = 0;
    screenShiftX = 0;
}
