/*
 * Assembles the play screen's HUD from its parts. Setup loads the pictures and fonts once.
 * _Prepare_Normal or _Prepare_Aspect places the panel origin, which lives in globals shared with
 * the parts, and rebuilds the button GUI there. Each frame, Draw paints the parts in a fixed
 * back-to-front order using the panel's alpha. Update runs the GUI, orbs, coin counter and bird,
 * then acts on at most one button click while play is under way.
 */
#include "play/TGamePanel.h"

#include "data/TTxtFile.h"
#include "play/HudAssets.h"
#include "play/TAmuleth.h"
#include "play/TBird.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"

#include <algorithm>

// These are the normal layout's origin. Each _Prepare_* call sets them again.
float panelX = 830, panelY = 90;
TGuiPtr panelGui;
TImagePtr panelImage;
TImagePtr timePanelImage;
TImageFontPtr timeFont;
std::array<std::unique_ptr<TMistake>, HUD_MISTAKES> mistakeMarks;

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
    timeFont = loadHudFont(28);
    loadHudFont(24);
    loadHudFont(20);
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
    // The GUI is rebuilt at each prepare and shifted by the origin, so the GUI file's coordinates
    // are relative to the panel.
    panelGui = CreateGui(dataPath + u"localized/#LANG#/gui/mainGame.gui");
    panelGui->MoveObjects(panelX, panelY);
    // The keys play the grid; Escape and H stand for these buttons.
    panelGui->keyNav = 0;
}

void TGamePanel::_Prepare_Aspect()
{
    // The wide layout puts the panel 120 pixels further right than the normal one.
    panelX = 950;
    panelY = 90;
    panelGui = CreateGui(dataPath + u"localized/#LANG#/gui/mainGame.gui");
    panelGui->MoveObjects(panelX, panelY);
    // The keys play the grid; Escape and H stand for these buttons.
    panelGui->keyNav = 0;
}

void TGamePanel::SetMistakes(int n)
{
    // Earlier marks are dropped first. Example: n = 6 leaves four marks, as only HUD_MISTAKES
    // slots exist.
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
    // Characters are laid 16 pixels apart and centred on the time picture. Example: "12:34" is 5
    // long, so first = trunc(panelX + 32 + W/2 − 40) for picture width W, and character k goes at
    // first + 16k − 8. A missing picture counts as width 0.
    const int first = TruncInt(panelX + 32 + width * 0.5f - 16 * length / 2);
    SetFont(timeFont);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const float cx = static_cast<float>(first + 16 * static_cast<int>(k) - 8);
        const String ch(1, text[k]);
        // A colon sits 4 pixels right and 2 up of the digits' line.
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
        // Slots that SetMistakes did not fill get a new mark when a mistake first shows.
        if (!mark)
            mark = std::make_unique<TMistake>();
        // Marks fill two columns. Example: k = 3 gives column 0, row 1, which is (panelX + 68,
        // panelY + 224).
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
    // The counter uses its own position and the alpha that UpdateCash copied into it.
    TCashPanel::Draw();
}

void TGamePanel::DrawBird()
{
    TBird::DrawBird(panelX, panelY, alpha);
}

void TGamePanel::Draw()
{
    // Later parts draw over earlier ones: the panel picture goes at the back and the bird on top.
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
    // The bird's target is 1 while the pointer is over the hint button.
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
    // Buttons act only in play with no drag under way. Only the first clicked button in menu,
    // hint, kingdom order is handled.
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
