#include "play/TTutorialTip.h"

#include "gui/TGui.h"
#include "play/TGamePanel.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "play/TutorialGraphics.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

namespace {

constexpr float SPECIAL_ARROW_X = -514;

// The mouse is over one of the play screen's buttons (menu, hint, kingdom).
bool isOverPlayButton()
{
    return mainGame && mainGame->state == GAME_NORMAL && panelGui && panelGui->over;
}

} // namespace

int TTutorialTip::SetText(int line)
{
    const String text = GetTxtLine(tutorialGraphics.texts, line);
    TextBar = CreateFormatedText(text, tutorialGraphics.barFont, 700);
    ty = static_cast<float>(y + 16);
    tx = 162;
    barHeight = TextBar.CountHeight() + 32;
    Text = CreateFormatedText(text, tutorialGraphics.panelFont, 430);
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
    DrawImage(tutorialGraphics.panel, static_cast<float>(x), static_cast<float>(y));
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
        // The click or key that sends a tip away does only that: no cell or orb
        // answers it too. Escape and the play screen's buttons are the way out
        // of the level, so they answer as well: tips come one after another on
        // the first level, and one that ate them would keep the player in for
        // as long as tips kept coming.
        if (CheckIfErase() && !isOverPlayButton())
            mouse->takeLeftClick();
        if (byKey && !KeyWaiting(KEY_ESCAPE))
            TakeKeys();
        OnHide();
        if (number() == 2)
            tip2Time = GameMilliSecs();
    }
    return 0;
}
