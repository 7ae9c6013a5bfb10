#include "progress/TStages.h"

#include "audio/TGlobalSnd.h"
#include "data/TRCMFile.h"
#include "effects/ParticlePresets.h"
#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "progress/TLevelSummary.h"
#include "profile/TProfile.h"
#include "puzzle/LevelNames.h"
#include "progress/TKingdom.h"
#include "puzzle/TTile.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/Pictures.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"
#include "story/IntroRunes.h"
#include "story/IntroScene.h"
#include "story/StoryTalk.h"
#include "story/TIntro.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<TStages> stages;

std::array<std::array<TMiniLvl, 20>, 4> miniLevels;
StageGraphics stageGraphics;

TStages::TStages() = default;
TStages::~TStages() = default;

namespace {

constexpr int CARD_SPACING = 190;
constexpr float EDGE_FADE = 128;
constexpr float MINI_MARGIN = 8;
constexpr float SCROLL_SPEED = 0.05f;
constexpr float OVER_SPEED = 0.05f;
constexpr const char16_t *ELEMENT_RUNES[4] = {u"water", u"air", u"fire", u"earth"};
// The rune bar's first slot on this screen: centred under the cards, over the
// open water between the buttons.
constexpr float RUNE_BAR_LEFT = 461, RUNE_BAR_TOP = 548;

TImagePtr loadCentred(const String &path)
{
    TImagePtr image = LoadReportedImage(path);
    CenterPivot(image);
    return image;
}

float widthOf(const TImagePtr &image)
{
    return image ? static_cast<float>(image->width) : 0.0f;
}

float heightOf(const TImagePtr &image)
{
    return image ? static_cast<float>(image->height) : 0.0f;
}


} // namespace

// ---- Miniatures ----------------------------------------------------------------------------

void LoadMiniLevels()
{
    for (int s = 0; s < 4; ++s) {
        for (int l = 1; l <= 20; ++l) {
            TMiniLvl &mini = miniLevels[s][l - 1];
            mini = TMiniLvl();
            const String path = dataPath + u"data/levels/Stage-" + IntToString(s) + u"/level-" +
                                IntToString(l) + u".rql";
            if (PathKind(path) != 1) {
                Print(u"Missing level file: " + path);
                continue;
            }
            const auto file = LoadRCMFile(path);
            const int rows = TruncInt(file->getFloat(u"level::data::dims", 0));
            const int cols = TruncInt(file->getFloat(u"level::data::dims", 1));
            // A grid the play screen could not show stays empty: never drawn, never played.
            if (rows < 1 || rows > 30 || cols < 1 || cols > 30)
                continue;
            mini.rows = rows;
            mini.cols = cols;
            mini.tile.assign(static_cast<std::size_t>(rows) * cols, 0);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    mini.tile[static_cast<std::size_t>(r) * cols + c] =
                        std::max(0, TruncInt(file->getFloat(u"level::tiles::row" + IntToString(r), c)));
        }
    }
}

// ---- Cards ---------------------------------------------------------------------------------

TDrawLevel &NewDrawLevel(int stage, int level, std::vector<TDrawLevel> &list)
{
    TDrawLevel &card = list.emplace_back();
    card.Level = level;
    card.x = CARD_SPACING * static_cast<int>(list.size());
    card.y = 0;
    card.stage = stage;
    card.CountScale();
    return card;
}

float TDrawLevel::GetMyAlpha(float stripX) const
{
    const float px = stripX + static_cast<float>(x);
    const float left = stages->visibleLeft + CARD_SPACING / 2.0f;
    const float right = stages->visibleRight - CARD_SPACING / 2.0f;
    float t = 1;
    if (px < left)
        t = px >= left - EDGE_FADE ? 1 - (left - px) / EDGE_FADE : 0;
    if (px > right)
        t = px <= right + EDGE_FADE ? 1 - (px - right) / EDGE_FADE : 0;
    return t * stages->alpha;
}

int TDrawLevel::CountScale()
{
    const TMiniLvl &mini = miniLevels[std::clamp(stage, 0, 3)][std::clamp(Level, 1, 20) - 1];
    MiniS = 0;
    if (mini.rows == 0 || mini.cols == 0)
        return 0;
    const TImagePtr &frame = stageGraphics.frame;
    if (mini.rows >= mini.cols)
        MiniS = (heightOf(frame) - 2 * MINI_MARGIN) / static_cast<float>(mini.rows);
    else
        MiniS = (widthOf(frame) - 2 * MINI_MARGIN) / static_cast<float>(mini.cols);
    return 0;
}

int TDrawLevel::DrawStatsBack(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    const float a = GetMyAlpha(stripX);
    DrawImage(stageGraphics.cover, cx, stripY + 104);
    if (over > 0) {
        SetBlend(BLEND_LIGHT);
        SetAlpha(0.5f * a * over);
        DrawImage(stageGraphics.cover, cx, stripY + 104);
        SetBlend(BLEND_ALPHA);
        SetAlpha(a);
    }
    return 0;
}

float TDrawLevel::NameFit(const String &name)
{
    const float room = static_cast<float>(ImageWidth(stageGraphics.namePlate)) - 16;
    const int width = TextWidth(name);
    return width <= 0 || room <= 0 || static_cast<float>(width) <= room ? 1.0f : room / static_cast<float>(width);
}

int TDrawLevel::DrawName(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    const float a = GetMyAlpha(stripX);
    DrawImage(stageGraphics.namePlate, cx, stripY);
    if (stage < 0 || stage >= 4 || Level < 1 || Level > 20)
        return 0;
    const String &name = levelNames[stage][Level - 1];
    SetFont(stageGraphics.cardFont);
    // A name longer than its plate (a long word of a translation) shrinks to fit.
    const float fit = NameFit(name);
    const float tx = cx + 1 - static_cast<float>(TextWidth(name) / 2) * fit;
    const float ty = stripY + 1 - static_cast<float>(TextHeight(name) / 2) * fit;
    SetScale(fit, fit);
    SetColor(0, 0, 0);
    SetAlpha(0.5f * a);
    DrawText(name, tx + 1, ty + 1);
    SetColor(255, 255, 255);
    SetAlpha(a);
    DrawText(name, tx, ty);
    SetScale(1, 1);
    return 0;
}

int TDrawLevel::GetCoverInd() const
{
    // The cover play gives the tiles of this stage, so the miniature looks like
    // the finished level.
    return SceneElement(StageScene(stage, Level));
}

int TDrawLevel::DrawMini(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    const float cy = stripY + 270;
    DrawImage(stageGraphics.frame, cx, cy);
    const TMiniLvl &mini = miniLevels[std::clamp(stage, 0, 3)][std::clamp(Level, 1, 20) - 1];
    if (mini.rows == 0 || mini.cols == 0 || MiniS <= 0)
        return 0;
    // Cells are drawn by their centres (the tile pictures are centred).
    const float left = std::trunc(cx - MiniS * static_cast<float>(mini.cols) * 0.5f) + MiniS / 2;
    const float top = std::trunc(cy - MiniS * static_cast<float>(mini.rows) * 0.5f) + MiniS / 2;
    const float scale = MiniS / 64;
    const int element = GetCoverInd();
    SetScale(scale, scale);
    for (int r = 0; r < mini.rows; ++r)
        for (int c = 0; c < mini.cols; ++c)
            if (const int value = mini.at(r, c)) {
                const float px = left + static_cast<float>(c) * MiniS;
                const float py = top + static_cast<float>(r) * MiniS;
                DrawTileBody(value, px, py);
                DrawTileCover(element, px, py);
            }
    SetScale(1, 1);
    SetColor(255, 255, 255);
    return 0;
}

int TDrawLevel::DrawStatsIco(float stripX, float stripY) const
{
    const float cx = stripX + static_cast<float>(x);
    // A card that can be played but has no result yet shows its number instead
    // of the locked mark.
    if (LevelStatus == 0 && isUnlocked) {
        SetFont(stages->Font);
        const String number = IntToString(Level);
        const float a = GetMyAlpha(stripX);
        SetColor(0, 0, 0);
        SetAlpha(0.5f * a);
        DrawText(number, cx - static_cast<float>(TextWidth(number) / 2) + 2,
                 stripY + 104 - static_cast<float>(TextHeight(number) / 2) + 2);
        SetColor(251, 231, 166);
        SetAlpha(a);
        DrawText(number, cx - static_cast<float>(TextWidth(number) / 2),
                 stripY + 104 - static_cast<float>(TextHeight(number) / 2));
        SetColor(255, 255, 255);
        return 0;
    }
    DrawImage(stageGraphics.status[std::clamp(LevelStatus, 0, 2)], cx, stripY + 104);
    return 0;
}

int TDrawLevel::draw(float stripX, float stripY)
{
    const float a = GetMyAlpha(stripX);
    if (a <= 0)
        return 0;
    SetPlainState(a);
    DrawStatsBack(stripX, stripY);
    if (isRevealed) {
        DrawName(stripX, stripY);
        SetPlainState(a);
        DrawMini(stripX, stripY);
    }
    SetPlainState(a);
    DrawStatsIco(stripX, stripY);
    if (isCurrent)
        Generate(stripX, stripY);
    SetPlainState(stages->alpha);
    return 0;
}

int TDrawLevel::Generate(float stripX, float stripY)
{
    TParticlePackage *cardSparkles = stages->sparkles.get();
    if (!cardSparkles)
        return 0;
    cardSparkles->PackageAlpha = GetMyAlpha(stripX);
    const float cx = stripX + static_cast<float>(x);
    if (stages->isClosing || cx <= stages->visibleLeft || cx >= stages->visibleRight)
        return 0;
    const int now = GameMilliSecs();
    if (now <= stages->nextSparkle)
        return 0;
    stages->nextSparkle = now + 25;
    // Sparkles run along the edges of the card back.
    const int w = TruncInt(widthOf(stageGraphics.cover));
    const int h = TruncInt(heightOf(stageGraphics.cover));
    for (int k = 0; k < 25; ++k) {
        int dx = 0, dy = 0;
        switch (RandomInt(0, 3)) {
        case 0:
            dx = RandomInt(0, w);
            dy = RandomInt(-2, 2);
            break;
        case 1:
            dx = RandomInt(0, w);
            dy = RandomInt(h - 2, h + 2);
            break;
        case 2:
            dx = RandomInt(0, 4);
            dy = RandomInt(0, h);
            break;
        default:
            dx = RandomInt(w - 4, w);
            dy = RandomInt(0, h);
            break;
        }
        EmitCyanSparkle(TruncInt(cx + static_cast<float>(dx - w / 2)),
                        TruncInt(stripY + 104 + static_cast<float>(dy - h / 2)), cardSparkles);
    }
    return 0;
}

int TDrawLevel::update(float stripX, float stripY, bool focused)
{
    dOver = focused && isUnlocked ? 1 : 0;
    const float cx = stripX + static_cast<float>(x);
    const float w = widthOf(stageGraphics.cover);
    const float h = heightOf(stageGraphics.cover);
    if (isUnlocked && mouse->x > stages->visibleLeft && mouse->x < stages->visibleRight &&
        mouse->inRect(cx - w / 2, stripY + 104 - h / 2, w, h))
        dOver = 1;
    MoveToward(over, dOver, OVER_SPEED);
    return 0;
}

// ---- The rune of a finished stage ------------------------------------------------------------

TStageRevealer::TStageRevealer(int stage)
{
    const String rune = dataPath + u"gfx/gui/stages/" + ELEMENT_RUNES[std::clamp(stage, 0, 3)];
    dormant = loadCentred(rune + u"-0.png");
    awake = loadCentred(rune + u"-1.png");
    lifetime = GameMilliSecs() + 5000;
    if (stages && stages->runePackage)
        stages->runePackage->Clear();
}

int TStageRevealer::update()
{
    if (Alpha < dAlpha)
        Alpha = std::min(Alpha + 0.01f * delta, dAlpha);
    else if (Alpha > dAlpha)
        Alpha = std::max(Alpha - 0.05f * delta, dAlpha);
    if (Alpha == 1) {
        p -= 0.0025f * delta;
        if (p < 0) {
            p = 0;
            bylo = 1;
        }
    }
    return 0;
}

float TStageRevealer::TheY() const
{
    return runeY;
}

int TStageRevealer::draw()
{
    SetPlainState((1 - p) * Alpha);
    DrawImage(awake, runeX, TheY());
    SetAlpha(p * Alpha);
    DrawImage(dormant, runeX, TheY());
    Generate();
    return 0;
}

int TStageRevealer::Generate()
{
    TParticlePackage *runeGlitter = stages ? stages->runePackage.get() : nullptr;
    if (!runeGlitter)
        return 0;
    const int now = GameMilliSecs();
    if (now <= lifetime && now > nextSparkle) {
        for (int k = 0; k < 2; ++k) {
            nextSparkle = now + 50;
            const float angle = static_cast<float>(RandomInt(0, 359));
            const float distance = static_cast<float>(RandomInt(0, 64));
            EmitGreenGlitter(runeX + Cos(angle) * distance, TheY() + Sin(angle) * distance, 2.0f,
                             RandomInt(0, 50), 4000, runeGlitter);
        }
    }
    runeGlitter->draw();
    return 0;
}

int TStageRevealer::destroy()
{
    if (levelSummary)
        levelSummary->Revealer.reset();
    return 0;
}

// ---- The screen ----------------------------------------------------------------------------

int TStages::Setup()
{
    stageGraphics.cardFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 18);
    const String gfx = dataPath + u"gfx/gui/stages/";
    stageGraphics.cover = loadCentred(gfx + u"level-cover.png");
    stageGraphics.frame = loadCentred(gfx + u"level-image.png");
    stageGraphics.namePlate = loadCentred(gfx + u"level-name.png");
    for (int k = 0; k < 3; ++k)
        stageGraphics.status[k] = loadCentred(gfx + u"level-Status-" + IntToString(k) + u".png");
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
    if (!runePackage)
        runePackage = NewParticlePackage(500);
    return 0;
}

float TStages::stripX() const
{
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
    const String progress = IntToString(currentProfile ? currentProfile->CurrLevel : 1) + u"/20";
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
    if (!isClosing) {
        _drawLevels();
        SetPlainState(alpha);
        _drawGui();
    }
    _drawStoryTalks();
    _drawFade();
    if (levelSummary && levelSummary->Revealer)
        levelSummary->Revealer->draw();
    SetPlainState(1);
    return 0;
}

int TStages::_updatePer()
{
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
    profile.CurrLevel = profile.GetHighestLevel();
    int current = 1;
    bool previousHadRecord = false;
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
            if (fade == 0 && alpha == 1 && !isClosing && dFade == 0) {
                const auto clicked = [this](const char16_t *id) { return gui && gui->clickedItem(id); };
                if (clicked(u"prev"))
                    GoPrev();
                if (clicked(u"next"))
                    GoNext();
                if (left || right)
                    moveCardFocus(right ? 1 : -1);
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
            if (fade == 0 && isClosing && dAlpha != 0 && runeDone)
                Close();
            if (_exit)
                break;
        } while (!(alpha == 0 && dAlpha == 0) && !isFadedOut());
        _exit = 0;
        isClosing = 0;
        if (levelSummary && levelSummary->Revealer)
            levelSummary->Revealer->destroy();
        ClearKeys();
        ClearMouse();
        if (wynik == 8 && intro)
            intro->GoFromStageScreen();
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
    if (!cardFocusShown || focusCard < 0 || focusCard >= n) {
        cardFocusShown = true;
        focusCard = std::clamp(focusCard, 0, n - 1);
        return;
    }
    for (int i = focusCard + step; i >= 0 && i < n; i += step)
        if (Levels[static_cast<std::size_t>(i)].isUnlocked) {
            focusCard = i;
            return;
        }
}

int TStages::GoPrev()
{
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
    isClosing = 1;
    alpha = 1;
    return 0;
}
