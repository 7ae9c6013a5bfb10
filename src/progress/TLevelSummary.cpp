// The level summary after a won level: the picture's flight, the panel and its answers.
#include "progress/TLevelSummary.h"

#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "progress/StageGraphics.h"
#include "progress/TKingdom.h"
#include "progress/TStageRevealer.h"
#include "puzzle/LevelNames.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"
#include "screen/TDeltaTime.h"
#include "story/StoryTalk.h"
#include "story/TIntro.h"

#include <algorithm>
#include <memory>

std::unique_ptr<TLevelSummary> levelSummary;

namespace {

// per grows by 0.01 per delta unit, so the flight lasts 100 units; the panel opens in 20.
constexpr float FLIGHT_SPEED = 0.01f;
constexpr float PANEL_SPEED = 0.05f;
// The pause between the picture landing and the panel starting to open.
constexpr int PANEL_WAIT_MS = 2000;
// The picture's longer side once the panel is open.
constexpr float PICTURE_SIZE = 260;

} // namespace

int TLevelSummary::setup()
{
    panel = LoadReportedImage(dataPath + u"gfx/gui/summary/panel.png");
    CenterPivot(panel);
    dataFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 32);
    txtLevel = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/summary.txt"), 4);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/summary.gui");
    return 0;
}

int TLevelSummary::_drawBack()
{
    if (!mainGame)
        return 0;
    mainGame->_drawBack();
    // The play screen's own panel fades out as the picture flies.
    mainGame->_drawPanel(1 - per);
    return 0;
}

int TLevelSummary::_drawPanel()
{
    if (panelPer == 0)
        return 0;
    // The panel grows along a sine: at panelPer 0.5 it is drawn at 0.71 of its size. In the ending
    // it also fades with alpha.
    const float s = Sin(90 * panelPer);
    SetPlainState(panelPer * (state == 3 ? alpha : 1));
    SetScale(s, s);
    DrawImage(panel, 512, 384);
    SetPlainState(1);
    return 0;
}

int TLevelSummary::_drawData()
{
    if (alpha == 0 || !currentProfile)
        return 0;
    SetPlainState(alpha);
    SetFont(dataFont);
    const bool own = mainGame && !mainGame->ownPicture.empty();
    // An own picture shows no number; a campaign level shows the word and "n/20".
    const String text = own ? String() : txtLevel + u" " + IntToString(currentProfile->CurrLevel) + u"/20";
    const float left = static_cast<float>(512 - TextWidth(text) / 2);
    SetColor(0, 0, 0);
    SetAlpha(0.5f * alpha);
    DrawText(text, left + 2, 142);
    SetColor(247, 239, 217);
    SetAlpha(alpha);
    DrawText(text, left, 140);
    SetColor(255, 255, 255);
    const bool withMistakes = mainGame && mainGame->level && mainGame->level->mistakes != 0;
    // Status picture 2 for a level won without mistakes, 1 with mistakes.
    DrawImage(stageGraphics.status[withMistakes ? 1 : 2], 512, 550);
    return 0;
}

int TLevelSummary::_drawLevel()
{
    SetPlainState(1);
    if (currentProfile && mainGame) {
        const bool own = !mainGame->ownPicture.empty();
        const int stage = currentProfile->CurrStage;
        const int number = currentProfile->CurrLevel;
        // This guard keeps the levelNames index inside stages 0 to 3 and levels 1 to 20.
        if (own || (stage >= 0 && stage < 4 && number >= 1 && number <= 20)) {
            const String &name = own ? mainGame->ownTitle : levelNames[stage][number - 1];
            const float s = Sin(90 * per);
            SetFont(mainGame->TitleFont);
            const int half = TextWidth(name) / 2;
            SetColor(0, 0, 0);
            SetAlpha(s * 0.33f * alpha);
            DrawText(name, static_cast<float>(514 - half), 26);
            SetColor(255, 255, 255);
            SetAlpha(s * alpha);
            DrawText(name, static_cast<float>(512 - half), 24);
        }
    }
    if (miniLevel)
        miniLevel->draw(mainGame ? mainGame->GetBackgroundInd() : 3, state == 3 ? alpha : 1.0f);
    return 0;
}

int TLevelSummary::_drawTalk()
{
    StoryTalk::Draw();
    return 0;
}

int TLevelSummary::draw()
{
    _drawBack();
    _drawPanel();
    _drawData();
    _drawLevel();
    SetPlainState(alpha);
    _drawGui();
    _drawTalk();
    _drawFade();
    if (Revealer)
        Revealer->draw();
    SetPlainState(1);
    return 0;
}

// The picture eases from x1,y1 to x2,y2 along a sine: at per 0.5 it has covered 71% of the way.
// Because min clamps per to exactly 1, the equality test below is reached.
int TLevelSummary::_updatePer()
{
    per = std::min(per + FLIGHT_SPEED * delta, 1.0f);
    if (miniLevel) {
        const float s = Sin(90 * per);
        miniLevel->SetPosition(x1 + (x2 - x1) * s, y1 + (y2 - y1) * s);
        miniLevel->scale = scale + (dScale - scale) * per;
    }
    if (per == 1) {
        state = 1;
        time = GameMilliSecs() + PANEL_WAIT_MS;
    }
    return 0;
}

// Once the wait is over, the picture grows toward PICTURE_SIZE as the panel opens. A 640-pixel
// picture targets 0.406, so at panelPer 0.5 its scale is 0.703. It also rises 48 pixels, and its x
// is kept.
int TLevelSummary::_updateShowPanel()
{
    if (GameMilliSecs() < time)
        return 0;
    dPanelPer = 1;
    if (miniLevel) {
        const float target = miniLevel->size > 0 ? PICTURE_SIZE / miniLevel->size : 1.0f;
        miniLevel->scale = 1 + (target - 1) * panelPer;
        miniLevel->SetPosition(miniLevel->x, 384 - 48 * panelPer);
    }
    if (panelPer == 1)
        state = 2;
    return 0;
}

int TLevelSummary::_updateShowData()
{
    dAlpha = 1;
    return 0;
}

int TLevelSummary::_updateEnding()
{
    if (StoryTalk::activeTalk)
        return 0;
    if (Revealer && !Revealer->bylo && Revealer->Alpha < 1)
        return 0; // the rune appears before the screen goes dark
    // dFade is still 0 only on the first ending frame, so the kingdom opens at most once. Replay
    // and menu set kingdomVisited and dFade first, so they skip it.
    if (!kingdomVisited && dFade == 0 && mainGame && mainGame->isKingdomUpgradeAvailable()) {
        kingdomVisited = 1;
        goKingdom();
    }
    dFade = 1;
    return 0;
}

int TLevelSummary::_updateState()
{
    // The states only move forward; states 1 and 2 hand over when panelPer reaches 1.
    switch (state) {
    case 0:
        return _updatePer();
    case 1:
        return _updateShowPanel();
    case 2:
        return _updateShowData();
    default:
        return _updateEnding();
    }
}

int TLevelSummary::_updatePanel()
{
    MoveToward(panelPer, dPanelPer, PANEL_SPEED);
    return 0;
}

int TLevelSummary::_updateStoryTalk()
{
    StoryTalk::Update();
    if (Revealer)
        Revealer->update();
    return 0;
}

int TLevelSummary::update()
{
    CommonUpdate();
    _updateFade();
    _updateAlpha();
    _updateState();
    // This runs after the state, so a dPanelPer set in _updateShowPanel moves the panel in the
    // same frame.
    _updatePanel();
    _updateStoryTalk();
    _updateGui();
    return 0;
}

int TLevelSummary::prepare()
{
    alpha = dAlpha = fade = dFade = 0;
    state = 0;
    panelPer = dPanelPer = 0;
    kingdomVisited = 0;
    // If nothing else is chosen, the way out is "next".
    wynik = 102;
    Revealer.reset();
    miniLevel.reset();
    if (mainGame && mainGame->level) {
        miniLevel = NewLevelMini(*mainGame->level);
        x1 = miniLevel->x;
        y1 = miniLevel->y;
    }
    // Both scales are 1, so the flight keeps the picture's size; it only grows while the panel
    // opens.
    scale = dScale = 1;
    x2 = 512;
    y2 = 384;
    per = 0;
    // The win is recorded before anything is shown, so every way out keeps it.
    if (currentProfile) {
        // An own picture keeps its result apart from the campaign's records.
        if (mainGame && mainGame->level && !mainGame->ownPicture.empty())
            currentProfile->recordPictureWin(mainGame->ownPicture, *mainGame->level);
        else
            currentProfile->QUEST_UpdateCurrLevelData(1);
        currentProfile->countWinTowardHint();
    }
    return 0;
}

// The caller is not used; the result is runPanel's.
int TLevelSummary::mainloop(TEkran *)
{
    prepare();
    return runPanel();
}

void TLevelSummary::answer()
{
    // Enter counts as "next" and Escape as "menu".
    const bool enter = EnterForScreen(gui.get());
    const bool escape = KeyHits(KEY_ESCAPE) != 0;
    if (clicked(u"next") || enter)
        goNext();
    else if (clicked(u"replay"))
        goReplay();
    else if (clicked(u"menu") || escape)
        goMenu();
}

int TLevelSummary::goNext()
{
    // Only the alpha starts falling here; _updateEnding starts the fade once the talk and the rune
    // are done.
    state = 3;
    dAlpha = 0;
    wynik = 102;
    // After the 20th level of a campaign stage, not an own picture, story talk number stage + 8
    // starts and the stage's rune is revealed.
    if (currentProfile && currentProfile->CurrLevel == 20 && !(mainGame && !mainGame->ownPicture.empty())) {
        StoryTalk::Activate(currentProfile->CurrStage + 8, 1000);
        Revealer = std::make_shared<TStageRevealer>(currentProfile->CurrStage);
        if (intro)
            intro->isRuneHiding = 1;
    }
    return 0;
}

int TLevelSummary::goKingdom()
{
    fadeTo(1);
    // Runs the kingdom's own loop after fading to black. Its 1 (main menu) becomes the summary's
    // 1; anything else continues with 102.
    const int result = kingdom ? kingdom->mainloop() : 0;
    wynik = result == 1 ? 1 : 102;
    return 0;
}

int TLevelSummary::goReplay()
{
    state = 3;
    kingdomVisited = 1; // replaying goes straight back to the level
    dAlpha = 0;
    dFade = 1;
    wynik = 105;
    return 0;
}

int TLevelSummary::goMenu()
{
    state = 3;
    kingdomVisited = 1;
    dAlpha = 0;
    dFade = 1;
    wynik = 1;
    return 0;
}
