#include "play/TTutorial.h"

#include "gui/TMyFont.h"
#include "play/TAmuleth.h"
#include "play/TCashPanel.h"
#include "play/TMainGame.h"
#include "play/TutorialGraphics.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/Pictures.h"
#include "screen/TDeltaTime.h"
#include "story/StoryTalk.h"

#include <algorithm>

std::array<std::unique_ptr<TTutorialTip>, 9> tutorialTips;
int tip2Time = 0;

namespace {

constexpr int SHOW_MS = 10000;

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
// A tip that speaks of the mouse has a line of its own for a player on the keys
// or a controller (0: one line for every hand).
struct TipPlace {
    int x, y;
    std::vector<ArrowPlace> arrows;
    int keysLine = 0;
};
const TipPlace TIP_PLACES[9] = {
    {200, 160, {{96, 92, 92, 92, 0}}},
    {128, 204, {{64, 556, 64, 556, 0}}, 10},
    {256, 256, {{760, 172, 880, 172, 0}}, 11},
    {256, 256, {{32, 648, -122, 648, 90}}},
    {256, 256, {{800, 460, 920, 460, 0}}, 12},
    {256, 256, {{42, 128, -112, 128, -90}}, 13},
    {256, 256, {{520, 560, 520, 560, 90}}},
    {200, 200, {{128, 118, 158, 118, 0}}},
    {200, 200, {}, 14}, // the special arrow at the colour orbs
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
        // Worded for the hand the player used last.
        SetText(UsingKeys() && place.keysLine ? place.keysLine : N);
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

// ---- The tips of a profile -------------------------------------------------------------------

void LoadTutorial()
{
    tutorialGraphics.arrow = LoadReportedImage(dataPath + u"gfx/gui/tutorial/arrow.png");
    CenterPivot(tutorialGraphics.arrow);
    tutorialGraphics.highlight = LoadReportedImage(dataPath + u"gfx/gui/tutorial/highlight.png");
    tutorialGraphics.panel = LoadReportedImage(dataPath + u"gfx/gui/tutorial/panel.png");
    tutorialGraphics.texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/tutorial.txt");
    tutorialGraphics.panelFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 24);
    tutorialGraphics.barFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 28);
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
