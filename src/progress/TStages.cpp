// The stage screen: its strip of cards, its buttons and keys, and its loop.
#include "progress/TStages.h"

#include "audio/TGlobalSnd.h"
#include "effects/TParticle.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "profile/TProfile.h"
#include "progress/StageGraphics.h"
#include "progress/StageImages.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TMiniLvl.h"
#include "progress/TStageRevealer.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TMouse.h"
#include "story/IntroRunes.h"
#include "story/IntroScene.h"
#include "story/StoryTalk.h"
#include "story/TIntro.h"

#include <algorithm>
#include <cmath>

// The single stage screen; the stage revealer reaches runePackage through this pointer.
std::unique_ptr<TStages> stages;

TStages::TStages() = default;
TStages::~TStages() = default;

namespace {

// per moves 0.05 per frame unit, so sliding the strip by one card takes about 20 frame units.
constexpr float SCROLL_SPEED = 0.05f;
// The rune bar's first slot on this screen: centred under the cards, over the
// open water between the buttons.
constexpr float RUNE_BAR_LEFT = 461, RUNE_BAR_TOP = 548;

} // namespace

int TStages::Setup()
{
    LoadStageGraphics();
    Font = GetFont(dataPath + u"gfx/fonts/font.ttf", 48);
    gui = CreateGui(dataPath + u"localized/" + language + u"/gui/stages.gui");
    // Left and right move over the cards; up, down and Tab reach the buttons.
    if (gui)
        gui->arrowsLeftRight = 0;
    aSpeed = 0.02f;
    LoadMiniLevels();
    // The current card's sparkles need more than 500 slots: 25 sparkles of two
    // particles every 25 ms, each living up to 350 ms, keep 500 to 700 alive.
    if (!sparkles)
        sparkles = NewParticlePackage(1000);
    // This package is cleared by each new stage revealer and fed by its Generate.
    if (!runePackage)
        runePackage = NewParticlePackage(500);
    return 0;
}

float TStages::stripX() const
{
    // Curr counts whole cards scrolled (0 down to lowestCurr). During a slide, the sine term
    // reaches exactly one CARD_SPACING at per = ±1, where 90 * per is a quarter turn. For example,
    // Curr = -3 at per = 1 draws where Curr = -2 at per = 0 does, so FinishNext's reset causes no
    // jump.
    return stripLeft + static_cast<float>(Curr * CARD_SPACING) + Sin(90 * per) * CARD_SPACING;
}

int TStages::_drawBack()
{
    SetPlainState(1);
    // The story's clearing, with the stage's rune resting above the cards and
    // the bar of runes below them, where no card hides it.
    IntroRunes::drawShiftX = RUNE_BAR_LEFT - IntroRunes::SlotX(0);
    IntroRunes::drawShiftY = RUNE_BAR_TOP - RUNE_BAR_Y;
    if (intro)
        intro->DrawScene();
    IntroRunes::drawShiftX = IntroRunes::drawShiftY = 0;
    SetPlainState(alpha);
    SetFont(Font);
    // The text reads like "7/20", or "1/20" with no profile. It is drawn twice: a black copy 2 px
    // lower right at a third of the alpha as a shadow, then white.
    const String progress = IntToString(currentProfile ? currentProfile->CurrLevel : 1) + u"/20";
    // Half the text width, so the text is centred on x = 512.
    const float w = static_cast<float>(TextWidth(progress) / 2);
    SetColor(0, 0, 0);
    SetAlpha(0.33f * alpha);
    DrawText(progress, 514 - w, 232);
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    DrawText(progress, 512 - w, 230);
    return 0;
}

int TStages::_drawLevels()
{
    const float x0 = stripX();
    for (TDrawLevel &card : Levels)
        card.draw(x0, stripTop);
    if (sparkles)
        sparkles->draw();
    SetPlainState(alpha);
    return 0;
}

int TStages::_drawStoryTalks()
{
    StoryTalk::Draw();
    return 0;
}

int TStages::draw()
{
    _drawBack();
    // While closing, the cards and buttons vanish; the scene, talks, fade and rune still draw.
    if (!isClosing) {
        _drawLevels();
        SetPlainState(alpha);
        _drawGui();
    }
    _drawStoryTalks();
    _drawFade();
    // The awakening rune is drawn last, above the fade.
    if (levelSummary && levelSummary->Revealer)
        levelSummary->Revealer->draw();
    SetPlainState(1);
    return 0;
}

int TStages::_updatePer()
{
    // per eases toward dPer. On arrival, FinishNext (per rising) or FinishPrev (per falling) moves
    // Curr by one card and zeroes per and dPer, which ends the slide.
    if (per < dPer) {
        per = std::min(per + SCROLL_SPEED * delta, dPer);
        if (per == dPer)
            FinishNext();
    } else if (per > dPer) {
        per = std::max(per - SCROLL_SPEED * delta, dPer);
        if (per == dPer)
            FinishPrev();
    }
    return 0;
}

int TStages::_updateLevels()
{
    if (isClosing)
        return 0;
    const float x0 = stripX();
    TDrawLevel *picked = nullptr;
    // One focus at a time: the buttons' once the keys moved there.
    if (!UsingKeys() || (gui && gui->focusShown))
        cardFocusShown = false;
    for (int i = 0; i < static_cast<int>(Levels.size()); ++i) {
        TDrawLevel &card = Levels[static_cast<std::size_t>(i)];
        card.update(x0, stripTop, cardFocusShown && i == focusCard);
        // The mouse's card is the hovered card that the keys are not on; if several report dOver,
        // the last one in the strip wins.
        if (card.dOver != 0 && !(cardFocusShown && i == focusCard))
            picked = &card;
    }
    // The strip scrolls to keep the focused card in view.
    if (cardFocusShown && focusCard >= 0 && focusCard < static_cast<int>(Levels.size())) {
        const float half = widthOf(stageGraphics.cover) / 2;
        const float cx = x0 + static_cast<float>(Levels[static_cast<std::size_t>(focusCard)].x);
        if (cx + half > visibleRight)
            GoNext();
        else if (cx - half < visibleLeft)
            GoPrev();
    }
    // A click plays the level only when the screen is fully faded in and no fade is running.
    if (picked && mouse->leftPressed && fade == 0 && alpha == 1) {
        globalSnd->click();
        PlayLevel(picked->Level);
    }
    return 0;
}

int TStages::_updateStoryTalk()
{
    StoryTalk::Update();
    if (levelSummary && levelSummary->Revealer)
        levelSummary->Revealer->update();
    return 0;
}

int TStages::_updateA()
{
    if (isClosing)
        return 0;
    // The screen's alpha stays where it is while a story talk is shown.
    if (!StoryTalk::activeTalk)
        _updateAlpha();
    return 0;
}

int TStages::update()
{
    CommonUpdate();
    _updateA();
    _updateLevels();
    _updateStoryTalk();
    _updateGui();
    _updatePer();
    _updateFade();
    return 0;
}

int TStages::_prepareGUI_Aspect()
{
    stripLeft = -52;
    stripTop = 300;
    // Twenty cards minus five slots in view leaves 15 cards to scroll; the normal layout shows 4,
    // hence -16.
    lowestCurr = -15;
    visibleLeft = 0;
    visibleRight = 1024;
    slotsInView = 5;
    if (gui) {
        if (TGuiObjectPtr prev = gui->GetObject(u"Prev"))
            prev->SetMyPosition(-130, 364);
        if (TGuiObjectPtr next = gui->GetObject(u"Next"))
            next->SetMyPosition(1072, 364);
    }
    return 0;
}

int TStages::_prepareGUI_Normal()
{
    stripLeft = 0;
    stripTop = 300;
    lowestCurr = -16;
    visibleLeft = 128;
    visibleRight = 896;
    slotsInView = 4;
    if (gui) {
        if (TGuiObjectPtr prev = gui->GetObject(u"Prev"))
            prev->SetMyPosition(24, 360);
        if (TGuiObjectPtr next = gui->GetObject(u"Next"))
            next->SetMyPosition(916, 360);
    }
    return 0;
}

int TStages::_prepareGUI()
{
    if (isWideLayout())
        return _prepareGUI_Aspect();
    return _prepareGUI_Normal();
}

int TStages::_prepareSelf()
{
    // The screen fades in from nothing, and wynik starts at 0, so only an action below sets the
    // result.
    alpha = 0;
    dAlpha = 1;
    dFade = 0;
    _exit = 0;
    wynik = 0;
    per = dPer = 0;
    if (intro) {
        intro->setup();
        intro->InitNormal();
    }
    if (currentProfile) {
        currentProfile->ActScreen = 8;
        // The start rune is set from the stage's passed flag.
        const int stage = std::clamp(currentProfile->CurrStage, 0, 3);
        IntroRunes::SetStartRune(stage, currentProfile->GetStagePassed(stage, 0));
    }
    if (sparkles)
        sparkles->Clear();
    globalSnd->playMyMusic(u"intro");
    return 0;
}

int TStages::_prepareLevels()
{
    Levels.clear();
    focusCard = 0;
    cardFocusShown = false;
    if (!currentProfile)
        return 0;
    TProfile &profile = *currentProfile;
    const int stage = std::clamp(profile.CurrStage, 0, 3);
    // The current level is always reset to the highest level before the cards are built.
    profile.CurrLevel = profile.GetHighestLevel();
    int current = 1;
    bool previousHadRecord = false;
    // For example, with records for levels 1-3 and CurrLevel 4: cards 1-4 are unlocked (4 as
    // current and as the one after a record), and card 5 stays locked because 4 has no record.
    for (int i = 1; i <= 20; ++i) {
        TDrawLevel &card = NewDrawLevel(stage, i, Levels);
        card.LevelStatus = profile.GetLevelStatus(stage, i);
        const bool hasRecord = profile.GetLevelData(stage, i) != nullptr;
        if (hasRecord)
            card.isRevealed = card.isUnlocked = 1;
        if (!hasRecord && i == profile.CurrLevel)
            card.isUnlocked = 1;
        if (i == profile.CurrLevel) {
            card.isCurrent = 1;
            current = i;
            // The card was just appended, so its index is the last one.
            focusCard = static_cast<int>(Levels.size()) - 1;
        }
        if (!hasRecord && previousHadRecord)
            card.isUnlocked = 1;
        previousHadRecord = hasRecord;
        // A level whose file gives no grid is never played.
        const TMiniLvl &mini = miniLevels[stage][i - 1];
        card.isPlayable = mini.rows > 0 && mini.cols > 0 ? 1 : 0;
        if (!card.isPlayable)
            card.isUnlocked = 0;
    }
    // The strip scrolls so the current card falls in the last slot. For example, 4 slots and
    // current 10 from Curr 0 give Curr -6; the result is then clamped to the layout's range.
    if (Curr + slotsInView < current)
        Curr = slotsInView - current;
    Curr = std::clamp(Curr, lowestCurr, 0);
    return 0;
}

int TStages::prepare()
{
    _prepareGUI();
    _prepareSelf();
    _prepareLevels();
    draw();
    _prepareDelta();
    return 0;
}

int TStages::mainloop()
{
    // Each pass prepares the screen afresh, so a level that fails to load comes back to a rebuilt
    // strip.
    for (;;) {
        prepare();
        do {
            Cls();
            update();
            draw();
            FlipFrame(0);
            // Keys pressed during a fade are used up, not kept for later.
            const bool left = KeyHits(KEY_LEFT) != 0;
            const bool right = KeyHits(KEY_RIGHT) != 0;
            const bool enter = EnterForScreen(gui.get());
            const bool escape = KeyHits(KEY_ESCAPE) != 0;
            // Input is taken only when the screen is fully shown, not fading, not closing and not
            // about to fade.
            if (fade == 0 && alpha == 1 && !isClosing && dFade == 0) {
                const auto clicked = [this](const char16_t *id) { return gui && gui->clickedItem(id); };
                if (clicked(u"prev"))
                    GoPrev();
                if (clicked(u"next"))
                    GoNext();
                // With both keys hit in one frame, right wins.
                if (left || right)
                    moveCardFocus(right ? 1 : -1);
                // Enter plays the focused card only if that card is unlocked; on a locked card, or
                // with no card focus, Enter acts as Continue.
                const bool onCard = enter && cardFocusShown && focusCard >= 0 &&
                                    focusCard < static_cast<int>(Levels.size()) &&
                                    Levels[static_cast<std::size_t>(focusCard)].isUnlocked;
                if (onCard)
                    PlayLevel(Levels[static_cast<std::size_t>(focusCard)].Level);
                else if (clicked(u"Continue") || enter)
                    GoContinue();
                if (clicked(u"Menu") || escape)
                    GoMenu();
                if (clicked(u"Kingdom"))
                    GoKingdom();
                if (clicked(u"Pictures"))
                    GoPictures();
            }
            // The stage closes once the rune of the finished stage has awoken.
            const bool runeDone = !levelSummary || !levelSummary->Revealer || levelSummary->Revealer->bylo;
            // Close sets dAlpha to 0, so this test also keeps Close from running twice; the loop
            // then ends when alpha reaches 0.
            if (fade == 0 && isClosing && dAlpha != 0 && runeDone)
                Close();
            if (_exit)
                break;
        } while (!(alpha == 0 && dAlpha == 0) && !isFadedOut());
        _exit = 0;
        isClosing = 0;
        // The revealer is ended on every exit, whatever the result.
        if (levelSummary && levelSummary->Revealer)
            levelSummary->Revealer->destroy();
        ClearKeys();
        ClearMouse();
        if (wynik == 8 && intro)
            intro->GoFromStageScreen();
        // Every result but 2 goes back to the caller; 2 plays the picked level here, and its
        // result 2 is passed on.
        if (wynik != 2)
            return wynik;
        if (currentProfile && currentProfile->playLevel(PickedLevel) == 2)
            return 2;
        // The level could not be loaded: back to the strip, the card closed.
        Print(u"Level " + IntToString(PickedLevel) + u" cannot be played; back to the stage screen");
        if (currentProfile)
            currentProfile->CurrLevel = currentProfile->GetHighestLevel();
    }
}

int TStages::GoPictures()
{
    dFade = 1;
    wynik = 9;
    return 0;
}

int TStages::Close()
{
    dAlpha = 0;
    wynik = 8;
    return 0;
}

int TStages::PlayLevel(int level)
{
    PickedLevel = level;
    dFade = 1;
    wynik = 2;
    return 0;
}

int TStages::GoContinue()
{
    if (currentProfile)
        PlayLevel(currentProfile->QUEST_GetFirstUnplayedLevel());
    return 0;
}

int TStages::GoMenu()
{
    dFade = 1;
    wynik = 1;
    return 0;
}

int TStages::GoKingdom()
{
    // The kingdom screen runs nested inside this one: this screen fades out, and afterwards its
    // music and fade-in are restored, unless the kingdom asked for the main menu.
    fadeTo(1);
    const int result = kingdom ? kingdom->mainloop() : 0;
    if (result == 1) {
        wynik = 1;
        _exit = 1;
        return 0;
    }
    globalSnd->playMyMusic(u"intro");
    fadeTo(0);
    return 0;
}

void TStages::moveCardFocus(int step)
{
    const int n = static_cast<int>(Levels.size());
    if (n == 0)
        return;
    if (gui)
        gui->focusShown = 0;
    // The first arrow press only shows the focus, clamped onto a card, without moving it.
    if (!cardFocusShown || focusCard < 0 || focusCard >= n) {
        cardFocusShown = true;
        focusCard = std::clamp(focusCard, 0, n - 1);
        return;
    }
    // Later presses skip locked cards; if no unlocked card lies that way, the focus stays.
    for (int i = focusCard + step; i >= 0 && i < n; i += step)
        if (Levels[static_cast<std::size_t>(i)].isUnlocked) {
            focusCard = i;
            return;
        }
}

int TStages::GoPrev()
{
    // A new slide starts only when none is under way (per has reached dPer) and the strip is not
    // already at its first card.
    if (dPer == per && Curr != 0)
        dPer = 1;
    return 0;
}

int TStages::GoNext()
{
    if (dPer == per && Curr != lowestCurr)
        dPer = -1;
    return 0;
}

int TStages::FinishNext()
{
    per = 0;
    dPer = 0;
    ++Curr;
    return 0;
}

int TStages::FinishPrev()
{
    per = 0;
    dPer = 0;
    --Curr;
    return 0;
}

int TStages::FinishStage()
{
    // Set to closing and fully shown at once, so the loop closes the stage as soon as the rune has
    // woken.
    isClosing = 1;
    alpha = 1;
    return 0;
}
