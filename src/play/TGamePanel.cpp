#include "play/TGamePanel.h"

#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "gui/TMyFont.h"
#include "profile/TProfile.h"
#include "puzzle/ColourSymbols.h"
#include "puzzle/PuzzleImages.h"
#include "play/TAmuleth.h"
#include "puzzle/TLevel.h"
#include "play/TMainGame.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <algorithm>

float panelX = 830, panelY = 90;
TGuiPtr panelGui;
TImagePtr panelImage;
TImagePtr timePanelImage;
TImageFontPtr timeFont;
std::array<std::unique_ptr<TMistake>, HUD_MISTAKES> mistakeMarks;

namespace {

const String hudFolder = u"gfx/gui/mainGame/";

TImagePtr loadHud(const String &name, bool centred = false)
{
    TImagePtr image = LoadPuzzleImage(dataPath + hudFolder + name);
    if (image && centred)
        CenterPivot(image);
    return image;
}

TImageFontPtr loadFont(int size)
{
    TImageFontPtr font = LoadFont(languageFontPath(dataPath + u"gfx/fonts/font.ttf"), size);
    if (!font)
        Print(u"Missing font: " + dataPath + u"gfx/fonts/font.ttf");
    return font;
}


bool mouseOver(const TImagePtr &image, float x, float y)
{
    return image && mouse->inRect(x, y, static_cast<float>(ImageWidth(image)),
                                  static_cast<float>(ImageHeight(image)));
}

// Over an orb drawn as a frame with something inside: the frame's picture, or
// what shows inside it when the frame's is missing, so a lost picture does not
// take the orb from the player.
bool mouseOverOrb(const TImagePtr &frame, float x, float y, const TImagePtr &inside, float insideX,
                  float insideY)
{
    return frame ? mouseOver(frame, x, y) : mouseOver(inside, insideX, insideY);
}

int gameState()
{
    return mainGame ? mainGame->state : GAME_BEGIN;
}

} // namespace

// ---- Mistake marks ---------------------------------------------------------------------

void TMistake::Setup()
{
    image = loadHud(u"mistake.png", true);
}

void TMistake::Update()
{
    if (State == 0)
        Update_Show();
    else if (State == 4)
        Update_Done();
}

void TMistake::Update_Show()
{
    per = std::min(per + 0.025f * delta, 1.0f);
    alpha = Sin(90 * per);
    scale = Sin(90 * per) + 0.25f * Sin(180 * per);
    rot = 180 + 180 * Sin(90 * per);
    if (per >= 1)
        State = 4;
}

void TMistake::Update_Done()
{
    alpha = 1;
    scale = 1;
    rot = 0;
}

void TMistake::Draw(float x, float y)
{
    Update();
    SetAlpha(alpha * (mainGame ? mainGame->panel.alpha : 1.0f));
    SetScale(scale, scale);
    SetRotation(rot);
    DrawImage(image, x, y);
    SetRotation(0);
    SetScale(1, 1);
}

// ---- Colour orbs -----------------------------------------------------------------------

void TColorsPanel::Setup()
{
    orbImage = loadHud(u"color_orb.png");
    orbFrameImage = loadHud(u"color_orb_frame.png");
    orbGlassImage = loadHud(u"color_orb_glass.png");
    endImage = loadHud(u"color_end.png");
    colorImage = loadHud(u"color_c.png");
    tickImage = loadHud(u"tick.png");
    selectionImage = loadHud(u"selection.png");
}

void TColorsPanel::Draw(float x, float y, float alpha)
{
    originX = x;
    originY = y;
    drawAlpha = alpha;
    DrawColorChange();
    DrawColors();
}

void TColorsPanel::DrawColorChange()
{
    SetPlainState(drawAlpha);
    mainGame->SetCurrentTileRGB();
    DrawImage(orbImage, originX + 45, originY + 490);
    DrawImage(orbGlassImage, originX + 45, originY + 490);
    if (orbGlow != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(drawAlpha * orbGlow * 0.4f);
        DrawImage(orbImage, originX + 45, originY + 490);
    }
    SetPlainState(drawAlpha);
    DrawImage(orbFrameImage, originX + 31, originY + 476);
    if (colorSymbols && mainGame->level && orbImage)
        DrawColourSymbol(mainGame->CurrentColor, originX + 45 + static_cast<float>(ImageWidth(orbImage)) / 2,
                         originY + 490 + static_cast<float>(ImageHeight(orbImage)) / 2, 30, drawAlpha);
    SetPlainState(drawAlpha);
}

void TColorsPanel::DrawColors()
{
    const int count = mainGame->level ? std::min(mainGame->level->layers(), HUD_COLORS) : 0;
    for (int i = 0; i < count; ++i) {
        const float px = originX + static_cast<float>(orbPositions[i][0]);
        const float py = originY + static_cast<float>(orbPositions[i][1]);
        SetPlainState(drawAlpha);
        DrawImage(endImage, px, py);
        mainGame->SetTileRGB(i);
        DrawImage(colorImage, px + 6, py + 5);
        if (glow[i] != 0) {
            SetBlend(BLEND_LIGHT);
            SetAlpha(drawAlpha * glow[i]);
            DrawImage(colorImage, px + 6, py + 5);
        }
        SetPlainState(drawAlpha);
        if (colorSymbols && colorImage)
            DrawColourSymbol(i, px + 6 + static_cast<float>(ImageWidth(colorImage)) / 2,
                             py + 5 + static_cast<float>(ImageHeight(colorImage)) / 2, 18, drawAlpha);
        SetPlainState(drawAlpha);
        if (mainGame->isColorFinished(i))
            DrawImage(tickImage, px + 12, py + 8);
        if (i == mainGame->CurrentColor)
            DrawImage(selectionImage, px + 4, py + 4);
    }
    SetPlainState(1);
}

void TColorsPanel::Update()
{
    UpdateColorOver();
    UpdateOrbOver();
}

void TColorsPanel::UpdateColorOver()
{
    const int count = mainGame->level ? std::min(mainGame->level->layers(), HUD_COLORS) : 0;
    for (int i = 0; i < HUD_COLORS; ++i) {
        const float px = originX + static_cast<float>(orbPositions[i][0]);
        const float py = originY + static_cast<float>(orbPositions[i][1]);
        const bool hovered = i < count && gameState() == GAME_NORMAL &&
                             mouseOverOrb(endImage, px, py, colorImage, px + 6, py + 5) &&
                             !mainGame->isColorFinished(i);
        glowTarget[i] = hovered ? 1.0f : 0.0f;
        MoveToward(glow[i], glowTarget[i], 0.05f);
        if (hovered && mouse->leftPressed) {
            mainGame->SetCurrentColor(i);
            globalSnd->click();
        }
    }
}

void TColorsPanel::UpdateOrbOver()
{
    orbGlowTarget =
        mouseOverOrb(orbFrameImage, originX + 31, originY + 476, orbImage, originX + 45, originY + 490)
            ? 1.0f
            : 0.0f;
    if (orbGlowTarget == 1 && mouse->leftPressed) {
        mainGame->SetNextUnfinishedColor();
        globalSnd->click();
    }
    MoveToward(orbGlow, orbGlowTarget, 0.05f);
}

void TColorsPanel::Reset()
{
    glow.fill(0);
    glowTarget.fill(0);
    orbGlow = orbGlowTarget = 0;
}

// ---- Coin counter ----------------------------------------------------------------------

void TCashPanel::Setup()
{
    image = loadHud(u"coin-panel.png");
    font = loadFont(32);
}

void TCashPanel::_Prepare_Normal()
{
    x = 6;
    y = 714;
    targetX = TruncInt(x + 26);
    targetY = TruncInt(y + 24);
}

void TCashPanel::_Prepare_Aspect()
{
    x = -160;
    y = 714;
    targetX = TruncInt(x + 26);
    targetY = TruncInt(y + 24);
}

void TCashPanel::Draw(float atX, float atY, float atAlpha)
{
    const float dx = atX == 0 ? x : atX;
    const float dy = atY == 0 ? y : atY;
    SetPlainState(atAlpha == 0 ? alpha : atAlpha);
    DrawImage(image, dx, dy);
    SetColor(225, 218, 178);
    SetFont(font);
    DrawText(IntToString(shown), dx + 68, dy + 10);
    SetColor(255, 255, 255);
}

void TCashPanel::Update()
{
    const int now = GameMilliSecs();
    if (now < nextUpdate)
        return;
    nextUpdate = now + 50;
    const int cash = currentProfile ? currentProfile->Cash : 0;
    if (shown < cash)
        ++shown;
    else if (shown > cash)
        --shown;
}

// ---- Hint bird -------------------------------------------------------------------------

void TBird::Setup()
{
    body = loadHud(u"bird.png", true);
    head = loadHud(u"bird-head.png", true);
    font = loadFont(32);
    pulsar = CreatePulsar(0.01f);
    headAngle = -31;
    headDist = 76;
}

void TBird::DrawBird(float x, float y, float alpha)
{
    originX = x;
    originY = y;
    const float v = pulsar.Update();
    const float w = 2 * v;
    bx = TruncInt(x + 120);
    by = TruncInt(y);
    const float fx = static_cast<float>(bx);
    const float fy = static_cast<float>(by);
    const float sx = 1 + 0.025f * v;
    const float headRot = headAngle + 20 + w + headOffset2;
    const float a = headAngle - 90 + w + headOffset1;
    const float hx = fx + headDist * Cos(a);
    const float hy = fy + headDist * Sin(a);

    SetPlainState(alpha);
    SetScale(sx, 1);
    DrawImage(body, fx, fy);
    SetRotation(headRot);
    DrawImage(head, hx, hy);
    if (h != 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(0.25f * h * alpha);
        SetRotation(0);
        DrawImage(body, fx, fy);
        SetRotation(headRot);
        DrawImage(head, hx, hy);
        SetRotation(0);
        SetBlend(BLEND_ALPHA);
    }
    SetPlainState(alpha);
    SetColor(225, 218, 178);
    SetFont(font);
    const String count = IntToString(currentProfile ? currentProfile->hints : 0);
    DrawText(count, static_cast<float>(TruncInt(x + 32 - static_cast<float>(TextWidth(count)) / 2)),
             static_cast<float>(TruncInt(y + 28 - static_cast<float>(TextHeight(count)) / 2)));
    SetColor(255, 255, 255);
}

void TBird::Update()
{
    MoveToward(h, static_cast<float>(hTarget), 0.05f);
    headOffset1 = headOffset2 = -2 * h;
}

// ---- The panel -------------------------------------------------------------------------

void TGamePanel::Setup()
{
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/mainGame.txt");
    GetTxtLine(texts, 1);
    GetTxtLine(texts, 2);
    TMistake::Setup();
    TAmuleth::Setup();
    TColorsPanel::Setup();
    TCashPanel::Setup();
    TBird::Setup();
    panelImage = loadHud(u"panel.png");
    timePanelImage = loadHud(u"time_Panel.png");
    timeFont = loadFont(28);
    loadFont(24);
    loadFont(20);
}

void TGamePanel::Reset()
{
    TColorsPanel::Reset();
    TAmuleth::Reset();
}

void TGamePanel::_Prepare_Normal()
{
    panelX = 830;
    panelY = 90;
    panelGui = CreateGui(dataPath + u"localized/#LANG#/gui/mainGame.gui");
    panelGui->MoveObjects(panelX, panelY);
    // The keys play the grid; Escape and H stand for these buttons.
    panelGui->keyNav = 0;
}

void TGamePanel::_Prepare_Aspect()
{
    panelX = 950;
    panelY = 90;
    panelGui = CreateGui(dataPath + u"localized/#LANG#/gui/mainGame.gui");
    panelGui->MoveObjects(panelX, panelY);
    // The keys play the grid; Escape and H stand for these buttons.
    panelGui->keyNav = 0;
}

void TGamePanel::SetMistakes(int n)
{
    for (auto &mark : mistakeMarks)
        mark.reset();
    for (int k = 0; k < std::min(n, HUD_MISTAKES); ++k) {
        mistakeMarks[k] = std::make_unique<TMistake>();
        mistakeMarks[k]->State = 4;
    }
}

void TGamePanel::DrawPanel()
{
    SetPlainState(alpha);
    DrawImage(panelImage, panelX, panelY);
}

void TGamePanel::DrawTime()
{
    SetPlainState(alpha);
    DrawImage(timePanelImage, panelX + 21, panelY + 280);
    const String text = mainGame->GetTimeString();
    const float length = static_cast<float>(text.size());
    const float width = timePanelImage ? static_cast<float>(ImageWidth(timePanelImage)) : 0;
    const int first = TruncInt(panelX + 32 + width * 0.5f - 16 * length / 2);
    SetFont(timeFont);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const float cx = static_cast<float>(first + 16 * static_cast<int>(k) - 8);
        const String ch(1, text[k]);
        if (ch == u":")
            DrawText(ch, cx + 4, panelY + 284);
        else
            DrawText(ch, cx, panelY + 286);
    }
}

void TGamePanel::DrawGUI()
{
    if (!panelGui)
        return;
    panelGui->setGuiAlpha(alpha);
    panelGui->draw();
}

void TGamePanel::DrawMistakes()
{
    SetPlainState(alpha);
    const int count = mainGame->level ? std::min(mainGame->level->mistakes, HUD_MISTAKES) : 0;
    for (int k = 1; k <= count; ++k) {
        std::unique_ptr<TMistake> &mark = mistakeMarks[k - 1];
        if (!mark)
            mark = std::make_unique<TMistake>();
        const int column = (k - 1) % 2;
        const int row = (k - 1) / 2;
        mark->Draw(panelX + 68 + 50 * static_cast<float>(column),
                   panelY + 184 + 40 * static_cast<float>(row));
    }
    SetPlainState(1);
}

void TGamePanel::DrawColors()
{
    TColorsPanel::Draw(panelX, panelY, alpha);
}

void TGamePanel::DrawAmuleth()
{
    TAmuleth::Draw(TruncInt(panelX), TruncInt(panelY), alpha);
}

void TGamePanel::DrawCash()
{
    TCashPanel::Draw();
}

void TGamePanel::DrawBird()
{
    TBird::DrawBird(panelX, panelY, alpha);
}

void TGamePanel::Draw()
{
    DrawPanel();
    DrawTime();
    DrawGUI();
    DrawMistakes();
    DrawColors();
    DrawAmuleth();
    DrawCash();
    DrawBird();
    SetPlainState(1);
}

void TGamePanel::UpdateGui()
{
    if (!panelGui)
        return;
    panelGui->update();
    TBird::hTarget = panelGui->overItem(u"hint") ? 1 : 0;
}

void TGamePanel::UpdateColors()
{
    TColorsPanel::Update();
}

void TGamePanel::UpdateCash()
{
    TCashPanel::alpha = alpha;
    TCashPanel::Update();
}

void TGamePanel::UpdateBird()
{
    TBird::Update();
}

void TGamePanel::Update()
{
    // The buttons rest while the player drags across the grid.
    if (mainGame->holdedTiles.empty())
        UpdateGui();
    UpdateColors();
    UpdateCash();
    UpdateBird();
    if (mainGame->state != GAME_NORMAL || !panelGui || !mainGame->holdedTiles.empty())
        return;
    if (TGuiObjectPtr hintButton = panelGui->GetObject(u"hint"))
        hintButton->SetState(1, currentProfile && currentProfile->hints != 0 ? 1 : 0);
    if (panelGui->clickedItem(u"menu"))
        mainGame->GoMenu();
    else if (panelGui->clickedItem(u"hint"))
        mainGame->UseHint();
    else if (panelGui->clickedItem(u"kingdom"))
        mainGame->GoKingdom();
}
