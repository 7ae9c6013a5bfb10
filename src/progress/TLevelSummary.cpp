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
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"
#include "screen/TDeltaTime.h"
#include "story/StoryTalk.h"
#include "story/TIntro.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<TLevelSummary> levelSummary;

namespace {

constexpr float FLIGHT_SPEED = 0.01f;
constexpr float PANEL_SPEED = 0.05f;
constexpr int PANEL_WAIT_MS = 2000;
// The picture's longer side once the panel is open.
constexpr float PICTURE_SIZE = 260;


} // namespace

// ---- The picture copy ----------------------------------------------------------------------

std::unique_ptr<TLevelMini> NewLevelMini(TLevel &level)
{
    auto mini = std::make_unique<TLevelMini>();
    mini->rows = level.rows;
    mini->cols = level.cols;
    const TTile *first = level.getTile(0, 0, 0);
    if (!first)
        return mini;
    level.CountCenterDims();
    const float tileW = level.GetTileWidth();
    const float tileH = level.GetTileHeight();
    const float w = (level.rightX - level.LeftX) + tileW;
    const TTile *lastRow = level.getTile(0, level.rows - 1, 0);
    const float h = (lastRow->y - first->y) + tileH;
    mini->size = static_cast<float>(std::max(TruncInt(w), TruncInt(h)));
    mini->x = level.pomCX;
    mini->y = level.pomCY;
    mini->tileScale = first->CountProperScaleForColor();
    mini->tiles.resize(static_cast<std::size_t>(level.rows) * level.cols);
    for (int r = 0; r < level.rows; ++r) {
        for (int c = 0; c < level.cols; ++c) {
            TMT &cell = mini->tiles[static_cast<std::size_t>(r) * level.cols + c];
            const TTile *tile = level.getTile(0, r, c);
            const float dx = tile->x - mini->x;
            const float dy = tile->y - mini->y;
            cell.rot = ATan2(dy, dx);
            cell.dist = std::sqrt(dx * dx + dy * dy);
            for (int layer = 0; layer < level.layers(); ++layer)
                if (const int v = level.getTile(layer, r, c)->isTile)
                    cell.tile = v;
        }
    }
    mini->SetPosition(mini->x + tileW / 2, mini->y + tileW / 2);
    return mini;
}

int TLevelMini::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
    return 0;
}

int TLevelMini::draw(int element, float alphaNow)
{
    const float s = scale * tileScale;
    const auto paint = [&] {
        SetPlainState(alphaNow);
        SetScale(s, s);
        for (const TMT &cell : tiles) {
            if (cell.tile == 0)
                continue;
            _x = x + Cos(cell.rot) * cell.dist * scale;
            _y = y + Sin(cell.rot) * cell.dist * scale;
            DrawTileBody(cell.tile, _x, _y);
            DrawTileCover(element, _x, _y);
        }
        SetPlainState(1);
    };
    const auto key = [&] {
        StillKey sum;
        sum << x << y << scale << tileScale << alphaNow << element
            << static_cast<const void *>(tiles.data());
        return sum.value();
    };
    // The cells stay within their farthest centre and a tile's diagonal
    // (pictures of up to 64 pixels) from the middle.
    float reach = 0;
    for (const TMT &cell : tiles)
        reach = std::max(reach, cell.dist);
    const float extent = reach * scale + 64 * s;
    still.draw(paint, key, x - extent, y - extent, 2 * extent, 2 * extent);
    return 0;
}

// ---- The summary ---------------------------------------------------------------------------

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
    mainGame->_drawPanel(1 - per);
    return 0;
}

int TLevelSummary::_drawPanel()
{
    if (panelPer == 0)
        return 0;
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
    if (!kingdomVisited && dFade == 0 && mainGame && mainGame->isKingdomUpgradeAvailable()) {
        kingdomVisited = 1;
        goKingdom();
    }
    dFade = 1;
    return 0;
}

int TLevelSummary::_updateState()
{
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
    wynik = 102;
    Revealer.reset();
    miniLevel.reset();
    if (mainGame && mainGame->level) {
        miniLevel = NewLevelMini(*mainGame->level);
        x1 = miniLevel->x;
        y1 = miniLevel->y;
    }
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

int TLevelSummary::mainloop(TEkran *)
{
    prepare();
    return runPanel();
}

void TLevelSummary::answer()
{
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
    state = 3;
    dAlpha = 0;
    wynik = 102;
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
