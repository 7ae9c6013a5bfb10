#include "play/TTutorial.h"

#include "data/TTxtFile.h"
#include "gui/TMyFont.h"
#include "profile/TProfile.h"
#include "play/TAmuleth.h"
#include "play/TGamePanel.h"
#include "puzzle/TLevel.h"
#include "play/TMainGame.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/Pictures.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"
#include "story/StoryTalk.h"

#include <algorithm>

std::array<std::unique_ptr<TTutorialTip>, 9> tutorialTips;
int tip2Time = 0;

namespace {

constexpr float FADE_SPEED = 0.05f;
constexpr int SHOW_MS = 10000;
constexpr float SPECIAL_ARROW_X = -514;

struct TutorialGraphics {
    TImagePtr arrow, highlight, panel;
    TImageFontPtr panelFont, barFont;
    TTxtFile texts;
};
TutorialGraphics graphics;

void glideToward(float &value, float target)
{
    MoveToward(value, target, FADE_SPEED);
}

bool isWide()
{
    return isWideLayout();
}

// The common condition of the play-screen tips: normal play on a clear screen.
bool isPlayingQuietly(TEkran &screen)
{
    return mainGame && &screen == mainGame.get() && mainGame->fade == 0 &&
           mainGame->state == GAME_NORMAL && !StoryTalk::activeTalk;
}

// The campaign level being played; 0 for one of the player's own pictures, whose
// cells are not the ones the tips of the first levels point at.
int currentLevel()
{
    if (mainGame && !mainGame->ownPicture.empty())
        return 0;
    return currentProfile ? currentProfile->CurrLevel : 0;
}

bool upgradeAvailable()
{
    return mainGame && mainGame->isKingdomUpgradeAvailable();
}

// Where each tip stands and what it points at: the bar's place, then the
// arrows (x, y in the 4:3 layout, then in the wide one, and the direction).
struct ArrowPlace {
    float x, y, xAs, yAs, rotation;
};
struct TipPlace {
    int x, y;
    std::vector<ArrowPlace> arrows;
};
const TipPlace TIP_PLACES[9] = {
    {200, 160, {{96, 92, 92, 92, 0}}},
    {128, 204, {{64, 556, 64, 556, 0}}},
    {256, 256, {{760, 172, 880, 172, 0}}},
    {256, 256, {{32, 648, -122, 648, 90}}},
    {256, 256, {{800, 460, 920, 460, 0}}},
    {256, 256, {{42, 128, -112, 128, -90}}},
    {256, 256, {{520, 560, 520, 560, 90}}},
    {200, 200, {{128, 118, 158, 118, 0}}},
    {200, 200, {}}, // the special arrow at the colour orbs
};

// A tip of number N whose situation is told by Condition.
template <int N, bool (*Condition)(TEkran &)>
class TTip : public TTutorialTip {
public:
    int Init() override
    {
        const TipPlace &place = TIP_PLACES[N - 1];
        x = place.x;
        y = place.y;
        SetText(N);
        for (const ArrowPlace &a : place.arrows)
            AddArrow(a.x, a.y, a.xAs, a.yAs, a.rotation);
        if (N == 9)
            AddArrowSpecial_1();
        addHighlights();
        return 0;
    }
    std::shared_ptr<TTutorialTip> GetNew() const override { return std::make_shared<TTip>(); }
    int Check(TEkran &screen) override { return Condition(screen) ? 1 : 0; }
    int number() const override { return N; }

private:
    void addHighlights()
    {
        std::vector<TTileDim> cells;
        if (N == 2)
            for (const int c : {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9})
                cells.push_back({7, c});
        if (N == 8)
            for (const int r : {5, 6, 8, 9})
                cells.push_back({r, 0});
        if (cells.empty())
            return;
        Combination = std::make_unique<TCombination>();
        Combination->Solutions.push_back(TSolution{cells});
    }
};

bool tip1(TEkran &s)
{
    return isPlayingQuietly(s);
}
bool tip2(TEkran &s)
{
    // It lights a row of the first campaign level.
    const bool ownPicture = mainGame && !mainGame->ownPicture.empty();
    return isPlayingQuietly(s) && WasTipShown(0) && !ownPicture;
}
bool tip3(TEkran &s)
{
    return isPlayingQuietly(s) && WasTipShown(1) && mainGame->isTimeWithoutAnyMoveElapsed(20);
}
bool tip4(TEkran &s)
{
    return isPlayingQuietly(s) && TCashPanel::shown != 0;
}
bool tip5(TEkran &s)
{
    return isPlayingQuietly(s) && currentLevel() > 1 && TAmuleth::isActivated != 0;
}
bool tip6(TEkran &s)
{
    return isPlayingQuietly(s) && upgradeAvailable();
}
bool tip7(TEkran &s)
{
    // The kingdom's own tip: its screen, not the play screen's.
    return (!mainGame || &s != mainGame.get()) && s.fade == 0 && upgradeAvailable();
}
bool tip8(TEkran &s)
{
    return isPlayingQuietly(s) && currentLevel() == 2;
}
bool tip9(TEkran &s)
{
    return isPlayingQuietly(s) && currentLevel() == 1 && GameMilliSecs() - tip2Time > 3000 && WasTipShown(1);
}

} // namespace

// ---- Arrows and highlights -----------------------------------------------------------------

int TArrow::update()
{
    glideToward(alpha, dAlpha);
    if (dAlpha == 0 && alpha == 0)
        isGone = 1;
    return 0;
}

int TArrow::Hide()
{
    dAlpha = 0;
    return 0;
}

int TArrow::Draw()
{
    update();
    float px = x, py = y;
    if (isSpecial) {
        px = TColorsPanel::originX - 32;
        py = TColorsPanel::originY + 540;
    } else if (isWide()) {
        px = xAs;
        py = yAs;
    }
    const float bob = Cos(180 * pulsar.Update());
    SetScale(1, 1);
    SetRotation(rotation);
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    DrawImage(graphics.arrow, px + Cos(rotation) * 16 * bob, py + Sin(rotation) * 16 * bob);
    SetRotation(0);
    return 0;
}

int TSolution::Draw(float alpha) const
{
    if (!mainGame || !mainGame->level)
        return 0;
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetRotation(0);
    SetAlpha(alpha);
    mainGame->SetProperTileScale();
    for (const TTileDim &cell : Tile)
        if (const TTile *tile = mainGame->level->getTile(0, cell.r, cell.c))
            DrawImage(graphics.highlight, tile->x, tile->y);
    SetScale(1, 1);
    return 0;
}

int TCombination::draw(float alpha)
{
    if (Solutions.empty())
        return 0;
    CurrSolution = std::clamp(CurrSolution, 0, static_cast<int>(Solutions.size()) - 1);
    // The cells blink, so they catch the eye over the grid.
    const float blink = 0.55f + 0.45f * Sin(static_cast<float>(GameMilliSecs() % 1000) * 0.36f);
    Solutions[CurrSolution].Draw(alpha * blink);
    if (Solutions.size() >= 2 && GameMilliSecs() > NextTime) {
        CurrSolution = (CurrSolution + 1) % static_cast<int>(Solutions.size());
        NextTime = GameMilliSecs() + 1000;
    }
    return 0;
}

// ---- Tips ------------------------------------------------------------------------------------

int TTutorialTip::SetText(int line)
{
    const String text = GetTxtLine(graphics.texts, line);
    TextBar = CreateFormatedText(text, graphics.barFont, 700);
    ty = static_cast<float>(y + 16);
    tx = 162;
    barHeight = TextBar.CountHeight() + 32;
    Text = CreateFormatedText(text, graphics.panelFont, 430);
    return 0;
}

int TTutorialTip::AddArrow(float ax, float ay, float axAs, float ayAs, float rotation)
{
    TArrow &arrow = arrows.emplace_back();
    arrow.pulsar = CreatePulsar(0.025f);
    arrow.x = ax;
    arrow.y = ay;
    arrow.xAs = axAs;
    arrow.yAs = ayAs;
    arrow.rotation = rotation;
    arrow.isSpecial = ax == SPECIAL_ARROW_X ? 1 : 0;
    return 0;
}

int TTutorialTip::AddArrowSpecial_1()
{
    return AddArrow(SPECIAL_ARROW_X, 0, 0, 0, 0);
}

int TTutorialTip::DrawBlackBar()
{
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetColor(0, 0, 0);
    SetAlpha(0.65f * alpha);
    DrawRect(-171, static_cast<float>(y), 1366, static_cast<float>(barHeight));
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    return 0;
}

int TTutorialTip::DrawPanel()
{
    if (isBlackBar)
        return DrawBlackBar();
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    DrawImage(graphics.panel, static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int TTutorialTip::DrawInfo()
{
    if (!isBlackBar) {
        Text.Draw(TruncInt(tx), TruncInt(ty), 0);
        return 0;
    }
    SetColor(0, 0, 0);
    SetAlpha(0.5f * alpha);
    TextBar.Draw(TruncInt(tx + 1), TruncInt(ty + 1), 0);
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    TextBar.Draw(TruncInt(tx + 1), TruncInt(ty + 1), 0);
    return 0;
}

int TTutorialTip::DrawArrows()
{
    for (TArrow &arrow : arrows)
        arrow.Draw();
    std::erase_if(arrows, [](const TArrow &a) { return a.isGone != 0; });
    return 0;
}

int TTutorialTip::DrawCombination()
{
    if (Combination)
        Combination->draw(alpha);
    return 0;
}

int TTutorialTip::OnDraw()
{
    DrawCombination();
    DrawPanel();
    DrawInfo();
    DrawArrows();
    Draw();
    SetAlpha(1);
    SetColor(255, 255, 255);
    return 0;
}

int TTutorialTip::UpdateAlpha()
{
    glideToward(alpha, dAlpha);
    return 0;
}

int TTutorialTip::CheckIfErase()
{
    return alpha >= 1 && mouse && mouse->leftPressed ? 1 : 0;
}

int TTutorialTip::HideArrows()
{
    for (TArrow &arrow : arrows)
        arrow.Hide();
    return 0;
}

int TTutorialTip::OnHide()
{
    HideArrows();
    Hide();
    dAlpha = 0;
    return 0;
}

int TTutorialTip::OnUpdate()
{
    UpdateAlpha();
    const bool byKey = alpha >= 1 && AnyKeyPressed();
    if (dAlpha != 0 && (CheckIfErase() || byKey || HideTime < GameMilliSecs())) {
        // The click or key that sends a tip away does only that: no cell, orb
        // or button answers it too.
        if (CheckIfErase())
            mouse->takeLeftClick();
        if (byKey)
            TakeKeys();
        OnHide();
        if (number() == 2)
            tip2Time = GameMilliSecs();
    }
    return 0;
}

// ---- The tips of a profile -------------------------------------------------------------------

void LoadTutorial()
{
    graphics.arrow = LoadReportedImage(dataPath + u"gfx/gui/tutorial/arrow.png");
    CenterPivot(graphics.arrow);
    graphics.highlight = LoadReportedImage(dataPath + u"gfx/gui/tutorial/highlight.png");
    graphics.panel = LoadReportedImage(dataPath + u"gfx/gui/tutorial/panel.png");
    graphics.texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/tutorial.txt");
    graphics.panelFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 24);
    graphics.barFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 28);
    tutorialTips = {std::make_unique<TTip<1, tip1>>(), std::make_unique<TTip<2, tip2>>(),
                    std::make_unique<TTip<3, tip3>>(), std::make_unique<TTip<4, tip4>>(),
                    std::make_unique<TTip<5, tip5>>(), std::make_unique<TTip<6, tip6>>(),
                    std::make_unique<TTip<7, tip7>>(), std::make_unique<TTip<8, tip8>>(),
                    std::make_unique<TTip<9, tip9>>()};
    tip2Time = 0;
}

namespace {

// The tip shown and the player it was shown to: another player has none.
std::shared_ptr<TTutorialTip> shownTip;
std::weak_ptr<TProfile> shownTipPlayer;

} // namespace

std::shared_ptr<TTutorialTip> CurrentTutorialTip()
{
    return currentProfile && shownTipPlayer.lock() == currentProfile ? shownTip : nullptr;
}

void ClearTutorialTip()
{
    shownTip.reset();
    shownTipPlayer.reset();
}

int WasTipShown(int i)
{
    return currentProfile && i >= 0 && i < TIP_COUNT ? currentProfile->WasTip[i] : 0;
}

int TryStartTip(int i, TTutorialTip &tip, TEkran &screen)
{
    if (!currentProfile || !tip.Check(screen))
        return 0;
    currentProfile->WasTip[i] = 1;
    std::shared_ptr<TTutorialTip> shown = tip.GetNew();
    shown->Init();
    shown->HideTime = GameMilliSecs() + SHOW_MS;
    if (shown->number() == 2)
        tip2Time = GameMilliSecs();
    shownTip = shown;
    shownTipPlayer = currentProfile;
    return 1;
}

void UpdateTutorialTip(TEkran &screen)
{
    if (!currentProfile || !currentProfile->isTutorial)
        return;
    if (const std::shared_ptr<TTutorialTip> tip = CurrentTutorialTip()) {
        tip->OnUpdate();
        // Gone once it has faded out; the next tip may start in a later frame.
        if (tip->dAlpha == 0 && tip->alpha == 0)
            ClearTutorialTip();
        return;
    }
    for (int i = 0; i < static_cast<int>(tutorialTips.size()); ++i)
        if (tutorialTips[i] && !WasTipShown(i) && TryStartTip(i, *tutorialTips[i], screen))
            return;
}

void DrawTutorialTip(TEkran &)
{
    if (!currentProfile || !currentProfile->isTutorial)
        return;
    if (const std::shared_ptr<TTutorialTip> tip = CurrentTutorialTip())
        tip->OnDraw();
}
