/*
 * Plays the story scene: it chooses which set of figures runs (opening and normal, or closing, by
 * StoryType), draws the woods, the figures, the active talk, the gui, the farewell text and the
 * fade in that order, and turns talk impulses into the story's next steps. mainloop calls prepare,
 * where _prepareSelf resets the fade and farewell state and _prepareBack chooses the mode from
 * isContinueing, isRuneHiding and the profile's stage and level. The loop then runs until the
 * fade-out ends or _exit is set. The flags set by GoFromStageScreen and ResumePassage are read and
 * cleared by the next prepare.
 */
#include "story/TIntro.h"

#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "gui/TMyFont.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "story/IntroCauldron.h"
#include "story/IntroFireBall.h"
#include "story/IntroMage.h"
#include "story/IntroPortal.h"
#include "story/IntroRunes.h"
#include "story/StoryTalk.h"
#include "story/TRune.h"
#include "story/WoodsBackground.h"

#include <algorithm>

std::unique_ptr<TIntro> intro;

StoryHooks storyHooks;

int TIntro::setup()
{
    // Loading happens once; later calls from _prepareSelf and ResumePassage return here.
    if (isLoaded)
        return 0;
    txtGoodBye = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/intro.txt"), 4);
    font = GetFont(dataPath + u"gfx/fonts/font.ttf", 32);
    isLoaded = 1;
    WoodsBackground::Setup();
    IntroMage::Init();
    IntroCauldron::Init();
    // Every rune picture once, off screen, so the first flight does not wait
    // for its textures.
    SetPlainState(1);
    // Stages whose rune was never created are skipped.
    for (const auto &rune : runes)
        if (rune)
            for (const TImagePtr &picture : rune->img)
                DrawImage(picture, -1000, -1000);
    return 0;
}

// ---- Modes ------------------------------------------------------------------------------------

int TIntro::InitIntro()
{
    // The opening begins with the clearing empty: a talk left showing when the
    // story was last left comes in its own place, after the mage.
    StoryTalk::Disactivate();
    IntroPortal::Init();
    IntroFireBall::Init();
    IntroMage::Init();
    IntroCauldron::Init();
    IntroRunes::Init();
    StoryType = 0;
    return 0;
}

int TIntro::InitNormal()
{
    IntroCauldron::Start();
    IntroRunes::Start();
    IntroMage::Start();
    IntroPortal::Disable();
    StoryType = 0;
    return 0;
}

int TIntro::InitOutro()
{
    OutroRunes::Init();
    OutroCauldron::Init();
    OutroMage::Init();
    OutroPortal::Init();
    OutroFireBall::Init();
    OutroRunes::Activate();
    StoryType = 1;
    return 0;
}

// ---- Drawing ----------------------------------------------------------------------------------

int TIntro::_DrawBackground()
{
    return WoodsBackground::Draw();
}

int TIntro::_DrawAnim()
{
    if (StoryType == 1) {
        OutroPortal::Draw();
        OutroFireBall::Draw();
        OutroMage::Draw();
        OutroCauldron::Draw();
        OutroRunes::Draw();
    } else {
        IntroPortal::Draw();
        IntroFireBall::Draw();
        IntroMage::Draw();
        IntroCauldron::Draw();
        IntroRunes::Draw();
    }
    SetPlainState(1);
    return 0;
}

int TIntro::_DrawGoodBye()
{
    const int clock = GameMilliSecs();
    // GoShowGoodBye sets GoodByeTime 6000 ms ahead. The text shows from 2 s after that call, aims
    // at full alpha until 5 s, then fades. At 6 s the screen starts fading out.
    if (GoodByeTime == 0 || clock < GoodByeTime - 4000)
        return 0;
    goodByeTarget = clock > GoodByeTime - 4000 && clock < GoodByeTime - 1000 ? 1.0f : 0.0f;
    // The alpha moves by 0.05 at each draw toward its target.
    MoveToward(goodByeAlpha, goodByeTarget, 0.05f);
    SetPlainState(goodByeAlpha);
    SetFont(font);
    const float x = static_cast<float>(static_cast<int>(512 - TextWidth(txtGoodBye) * 0.5f));
    const float y = static_cast<float>(static_cast<int>(384 - TextHeight(txtGoodBye) * 0.5f));
    SetColor(0, 0, 0);
    // Four black copies offset one pixel diagonally outline the white text.
    for (const auto &[dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
        DrawText(txtGoodBye, x + static_cast<float>(dx), y + static_cast<float>(dy));
    SetColor(255, 255, 255);
    DrawText(txtGoodBye, x, y);
    SetPlainState(1);
    if (clock > GoodByeTime)
        dFade = 1;
    return 0;
}

int TIntro::_DrawStoryTalks()
{
    StoryTalk::Draw();
    return 0;
}

int TIntro::DrawScene()
{
    _DrawBackground();
    _DrawAnim();
    return 0;
}

int TIntro::Draw()
{
    DrawScene();
    _DrawStoryTalks();
    _drawGui();
    _DrawGoodBye();
    _drawFade();
    return 0;
}

// ---- Updating ---------------------------------------------------------------------------------

int TIntro::_updateAnim()
{
    if (StoryType == 1) {
        OutroPortal::Update();
        OutroFireBall::Update();
        OutroMage::Update();
        OutroCauldron::Update();
        OutroRunes::Update();
    } else {
        IntroPortal::Update();
        IntroFireBall::Update();
        IntroMage::Update();
        IntroCauldron::Update();
        IntroRunes::Update();
    }
    return 0;
}

int TIntro::_updateStoryTalk()
{
    StoryTalk::Update();
    return 0;
}

int TIntro::update()
{
    CommonUpdate();
    _updateAnim();
    _updateStoryTalk();
    _updateFade();
    _updateGui();
    return 0;
}

// ---- Entering and the loop --------------------------------------------------------------------

int TIntro::_prepareSelf()
{
    // By default the scene fades in from black.
    fade = 1;
    dFade = 0;
    GoodByeTime = 0;
    goodByeAlpha = goodByeTarget = 0;
    setup();
    _exit = 0;
    wynik = 0;
    if (globalSnd)
        globalSnd->playMyMusic(u"intro");
    // Set by GoFromStageScreen: on the way back from the stage screen the scene starts fully
    // shown, and only once.
    if (isShowedAtStart) {
        fade = dFade = 0;
        isShowedAtStart = 0;
    }
    return 0;
}

int TIntro::_prepareBack()
{
    // A stage transition goes on from the stage screen's very fog.
    if (!isRuneHiding)
        WoodsBackground::Init();
    WoodsBackground::Draw();
    // Only a profile at stage 0, level 1 counts as a fresh campaign.
    const bool atStart = currentProfile && currentProfile->CurrStage == 0 &&
                         currentProfile->CurrLevel == 1;
    // A continued game comes first and shows talk 2 after 2000 ms. Next comes the opening, for a
    // fresh campaign that is not returning from a rune flight. Anything else plays the normal
    // scene.
    if (isContinueing) {
        InitNormal();
        ShowTalk(2, 2000);
        isContinueing = 0;
    } else if (atStart && !isRuneHiding) {
        InitIntro();
    } else {
        InitNormal();
    }
    if (isRuneHiding) {
        // The current stage's rune flies back to its slot, or stage 0's rune when there is no
        // profile.
        IntroRunes::FlyRuneOut(currentProfile ? currentProfile->CurrStage : 0);
        isRuneHiding = 0;
    }
    draw();
    return 0;
}

int TIntro::prepare()
{
    Print(u"Intro runes: " + IntToString(isRuneHiding));
    _prepareSelf();
    _prepareBack();
    _prepareDelta();
    return 0;
}

int TIntro::mainloop()
{
    prepare();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        // The story never holds the player: Escape leaves for the main menu.
        if (KeyHits(KEY_ESCAPE) && dFade == 0 && !_exit) {
            wynik = 1;
            dFade = 1;
        }
    } while (!isFadedOut() && !_exit);
    // Left with Escape, the story takes its talk with it: no box over the
    // screens that follow, and no impulse of it sent later.
    if (wynik == 1)
        StoryTalk::Disactivate();
    // Cleared so the next mainloop starts from fresh fade and exit state.
    _exit = 0;
    fade = 0;
    dFade = 0;
    ClearKeys();
    ClearMouse();
    return wynik;
}

// ---- The story's steps ------------------------------------------------------------------------

void TIntro::ShowTalk(int n, int delay)
{
    if (StoryTalk::GetTalkByN(n)) {
        StoryTalk::Activate(n, delay);
        return;
    }
    Print(u"Missing story talk: " + IntToString(n));
    // What the talk would have set going, so the story carries on.
    switch (n) {
    // Talk 1 leads to impulses 1 and 2, and impulse 2 shows talk 2. With both talks missing, the
    // chain still fires 1, 2, 3 and 4 in that order.
    case 1:
        Impulse(1);
        Impulse(2);
        break;
    case 2:
        Impulse(3);
        Impulse(4);
        break;
    case 7:
        Impulse(5);
        break;
    default:
        break;
    }
}

int TIntro::Impulse(int kind)
{
    switch (kind) {
    case 1:
        IntroCauldron::Activate();
        break;
    case 2:
        ShowTalk(2, 1000);
        break;
    case 3:
        IntroRunes::Activate();
        break;
    case 4:
        // The rune flies only below CAMPAIGN_STAGES. Without a profile, or with every stage done,
        // the closing starts.
        if (currentProfile && currentProfile->CurrStage < CAMPAIGN_STAGES)
            IntroRunes::FlyRune(currentProfile->CurrStage);
        else
            InitOutro();
        break;
    case 5:
        OutroMage::Activate();
        break;
    case 6:
        ShowTalk(7, 500);
        break;
    default:
        break;
    }
    return 0;
}

int TIntro::GoToStageScreen()
{
    // _exit ends mainloop at once without a fade, returning 4. The hook is called only when it is
    // installed.
    _exit = 1;
    wynik = 4;
    if (storyHooks.stageScreenOpens)
        storyHooks.stageScreenOpens();
    return 0;
}

int TIntro::GoFromStageScreen()
{
    isShowedAtStart = 1;
    isRuneHiding = 1;
    return 0;
}

int TIntro::ResumePassage()
{
    setup();
    WoodsBackground::Init();
    IntroRunes::SetStartRune(currentProfile ? currentProfile->CurrStage : 0, 1);
    isRuneHiding = 1;
    return 0;
}

int TIntro::GoShowGoodBye()
{
    // While a farewell is scheduled, repeated calls are ignored. GoodByeTime returns to 0 only in
    // _prepareSelf.
    if (GoodByeTime != 0)
        return 0;
    GoodByeTime = GameMilliSecs() + 6000;
    goodByeAlpha = goodByeTarget = 0;
    return 0;
}

int TIntro::GoToNextStage()
{
    if (!currentProfile)
        return 0;
    TProfile &profile = *currentProfile;
    // The campaign's end is stage 4 and stays there: a later step never
    // counts past it.
    profile.CurrStage = std::min(profile.CurrStage + 1, CAMPAIGN_STAGES);
    // Reaching the last stage plays the closing and leaves CurrLevel unchanged.
    if (profile.CurrStage == CAMPAIGN_STAGES) {
        InitOutro();
        return 0;
    }
    // A new stage starts at level 1, then the hook runs, then that stage's rune flies up.
    profile.CurrLevel = 1;
    if (storyHooks.stageBegins)
        storyHooks.stageBegins();
    IntroRunes::FlyRune(profile.CurrStage);
    return 0;
}

int TIntro::GoOk()
{
    // Fades the scene out and returns 2 from mainloop.
    dFade = 1;
    wynik = 2;
    return 0;
}
