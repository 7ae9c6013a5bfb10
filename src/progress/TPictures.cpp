#include "progress/TPictures.h"

#include "audio/TGlobalSnd.h"
#include "data/TTxtFile.h"
#include "effects/TBackground.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "progress/StageGraphics.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "rules/ColorTable.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"
#include "story/TIntro.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<TPictures> pictures;

namespace {

constexpr float FIRST_COLUMN = 242;
constexpr float COLUMN_STEP = 180;
constexpr float FIRST_ROW = 130;
constexpr float ROW_STEP = 250;
constexpr int COLUMNS = 4;
constexpr int MESSAGES_SHOWN = 3;

// Lines of pictures.txt.
enum Line {
    TITLE = 1,
    EMPTY_1,
    EMPTY_2,
    BEST_TIME,
    MISTAKES,
    NOT_WON,
    REFUSED,
    ADDED,
    PAGE,
    FOLDER_NOT_OPENED,
};

// A rotating scene (the campaign's eight, numbered from 1): each picture keeps
// its own, and neighbouring cards differ.
int sceneOf(int index)
{
    return index % 8 + 1;
}

String twoDigits(int n)
{
    String text = IntToString(n);
    if (n >= 0 && n < 10)
        text.insert(text.begin(), u'0');
    return text;
}

void shadowedText(const String &text, float x, float y, float alpha, int r, int g, int b)
{
    SetColor(0, 0, 0);
    SetAlpha(0.5f * alpha);
    DrawText(text, x + 2, y + 2);
    SetColor(r, g, b);
    SetAlpha(alpha);
    DrawText(text, x, y);
    SetColor(255, 255, 255);
}

} // namespace

int TPictures::setup()
{
    titleFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 40);
    cardFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 18);
    smallFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 16);
    gui = CreateGui(dataPath + u"localized/" + language + u"/gui/pictures.gui");
    const TTxtFile file = LoadTxtFile(dataPath + u"localized/#LANG#/txt/pictures.txt");
    texts.assign(FOLDER_NOT_OPENED + 1, String());
    for (int line = TITLE; line <= FOLDER_NOT_OPENED; ++line)
        texts[static_cast<std::size_t>(line)] = GetTxtLine(file, line);
    aSpeed = 0.05f;
    return 0;
}

void TPictures::cardPosition(int slot, float &cx, float &top) const
{
    cx = FIRST_COLUMN + static_cast<float>(slot % COLUMNS) * COLUMN_STEP;
    top = FIRST_ROW + static_cast<float>(slot / COLUMNS) * ROW_STEP;
}

void TPictures::prepare()
{
    alpha = 0;
    dAlpha = 1;
    fade = 1;
    dFade = 0;
    wynik = 0;
    _exit = 0;
    hovered = -1;
    // Pictures dropped since the last visit become levels now: the new ones named
    // on one line, each refused one on a line of its own with its reason.
    messages.clear();
    std::string added;
    for (const collection::Report &report : collection::pickUpDropped(colorTable)) {
        const std::string file = ToUtf8(report.file.substr(report.file.find_last_of(u'/') + 1));
        Print(FromUtf8(file + ": " + (report.stored ? "added: " : "refused: ") + report.summary));
        if (report.stored)
            added += (added.empty() ? "" : ", ") + file;
        else
            messages.push_back(file + ": " + ToUtf8(texts[REFUSED]) + " " + report.summary);
    }
    if (!added.empty())
        messages.insert(messages.begin(), ToUtf8(texts[ADDED]) + " " + added);
    entries = collection::list();
    const int pages = std::max(1, (static_cast<int>(entries.size()) + PER_PAGE - 1) / PER_PAGE);
    page = std::clamp(page, 0, pages - 1);
    if (intro) {
        intro->setup();
        intro->InitNormal();
    }
    globalSnd->playMyMusic(u"intro");
    draw();
    _prepareDelta();
}

int TPictures::update()
{
    CommonUpdate();
    MoveToward(alpha, dAlpha, aSpeed);
    hovered = -1;
    const int first = page * PER_PAGE;
    for (int slot = 0; slot < PER_PAGE && first + slot < static_cast<int>(entries.size()); ++slot) {
        float cx = 0, top = 0;
        cardPosition(slot, cx, top);
        const float w = stageGraphics.frame ? static_cast<float>(stageGraphics.frame->width) : 170;
        if (mouse->inRect(cx - w / 2, top - 22, w, 22 + 180))
            hovered = first + slot;
    }
    _updateGui();
    _updateFade();
    return 0;
}

void TPictures::drawCard(int index, float cx, float top) const
{
    const collection::Entry &entry = entries[static_cast<std::size_t>(index)];
    const PictureScore *score = currentProfile ? currentProfile->GetPictureScore(entry.name, false) : nullptr;
    const bool won = score && score->isPassed;
    SetPlainState(alpha);
    const float frameY = top + 100;
    DrawImage(stageGraphics.frame, cx, frameY);
    if (index == hovered) {
        SetBlend(4);
        SetAlpha(0.4f * alpha);
        DrawImage(stageGraphics.frame, cx, frameY);
        SetPlainState(alpha);
    }
    DrawImage(stageGraphics.namePlate, cx, top);
    SetFont(cardFont);
    String title = entry.title;
    while (title.size() > 3 && TextWidth(title) > 160)
        title = title.substr(0, title.size() - 4) + u"...";
    shadowedText(title, cx - static_cast<float>(TextWidth(title) / 2), top - static_cast<float>(TextHeight(title) / 2),
                 alpha, 255, 255, 255);
    const puzzle::Picture &p = entry.picture;
    if (won && p.rows > 0 && p.cols > 0) {
        // The finished picture, as the stage screen shows a won level.
        const float frameW = stageGraphics.frame ? static_cast<float>(stageGraphics.frame->width) : 170;
        const float frameH = stageGraphics.frame ? static_cast<float>(stageGraphics.frame->height) : 150;
        const float cell = std::min((frameW - 16) / static_cast<float>(p.cols), (frameH - 16) / static_cast<float>(p.rows));
        const float left = std::trunc(cx - cell * static_cast<float>(p.cols) * 0.5f) + cell / 2;
        const float first = std::trunc(frameY - cell * static_cast<float>(p.rows) * 0.5f) + cell / 2;
        const int element = SceneElement(sceneOf(index));
        SetScale(cell / 64, cell / 64);
        for (int r = 0; r < p.rows; ++r)
            for (int c = 0; c < p.cols; ++c)
                if (const int value = p.at(r, c)) {
                    DrawTileBody(value, left + static_cast<float>(c) * cell, first + static_cast<float>(r) * cell);
                    DrawTileCover(element, left + static_cast<float>(c) * cell, first + static_cast<float>(r) * cell);
                }
        SetScale(1, 1);
        SetColor(255, 255, 255);
    } else {
        // Not won yet: its size, not its picture.
        SetFont(titleFont);
        const String size = IntToString(p.rows) + u"x" + IntToString(p.cols);
        shadowedText(size, cx - static_cast<float>(TextWidth(size) / 2), frameY - static_cast<float>(TextHeight(size) / 2),
                     alpha, 251, 231, 166);
    }
    SetFont(smallFont);
    String line = texts[NOT_WON];
    if (won && score->bestSeconds >= 0)
        line = texts[BEST_TIME] + u" " + twoDigits(score->bestSeconds / 60) + u":" + twoDigits(score->bestSeconds % 60)
            + u"  " + texts[MISTAKES] + u" " + IntToString(std::max(0, score->fewestMistakes));
    shadowedText(line, cx - static_cast<float>(TextWidth(line) / 2), frameY + 84, alpha, 247, 239, 217);
    if (won) {
        SetPlainState(alpha);
        SetScale(0.5f, 0.5f);
        DrawImage(stageGraphics.status[score->fewestMistakes == 0 ? 2 : 1], cx + 70, frameY - 60);
        SetScale(1, 1);
    }
}

int TPictures::draw()
{
    SetPlainState(1);
    if (intro)
        intro->DrawScene();
    SetPlainState(alpha);
    SetFont(titleFont);
    const String &title = texts[TITLE];
    shadowedText(title, 512 - static_cast<float>(TextWidth(title) / 2), 40, alpha, 255, 255, 255);
    const int first = page * PER_PAGE;
    for (int slot = 0; slot < PER_PAGE && first + slot < static_cast<int>(entries.size()); ++slot) {
        float cx = 0, top = 0;
        cardPosition(slot, cx, top);
        drawCard(first + slot, cx, top);
    }
    SetFont(smallFont);
    if (entries.empty()) {
        for (int k = 0; k < 2; ++k) {
            const String &line = texts[static_cast<std::size_t>(EMPTY_1 + k)];
            shadowedText(line, 512 - static_cast<float>(TextWidth(line) / 2), 300 + 30 * static_cast<float>(k), alpha,
                         255, 255, 255);
        }
    }
    const int pages = std::max(1, (static_cast<int>(entries.size()) + PER_PAGE - 1) / PER_PAGE);
    if (pages > 1) {
        const String text = texts[PAGE] + u" " + IntToString(page + 1) + u"/" + IntToString(pages);
        shadowedText(text, 512 - static_cast<float>(TextWidth(text) / 2), 96, alpha, 247, 239, 217);
    }
    // What opening the folder brought, one line each, cut to the screen.
    const int shown = std::min<int>(MESSAGES_SHOWN, static_cast<int>(messages.size()));
    for (int k = 0; k < shown; ++k) {
        String line = FromUtf8(messages[static_cast<std::size_t>(k)]);
        String more;
        if (k == shown - 1 && static_cast<int>(messages.size()) > shown)
            more = u" (+" + IntToString(static_cast<int>(messages.size()) - shown) + u")";
        while (line.size() > 4 && TextWidth(line + more) > 980)
            line = line.substr(0, line.size() - 4) + u"...";
        line += more;
        shadowedText(line, 22, 594 + 22 * static_cast<float>(k), alpha, 255, 220, 180);
    }
    SetPlainState(alpha);
    _drawGui();
    _drawFade();
    SetPlainState(1);
    return 0;
}

bool TPictures::play(int index)
{
    if (index < 0 || index >= static_cast<int>(entries.size()) || !mainGame)
        return false;
    const collection::Entry &entry = entries[static_cast<std::size_t>(index)];
    std::shared_ptr<TLevel> level = LoadLevel(entry.path);
    const int scene = sceneOf(index);
    if (!mainGame->SetOwnPicture(std::move(level), entry.name, entry.title, scene)) {
        messages.push_back(ToUtf8(entry.name) + ": " + ToUtf8(texts[REFUSED]));
        return false;
    }
    lastPlayed = entry.name;
    return true;
}

int TPictures::replay()
{
    entries = collection::list();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == lastPlayed && play(static_cast<int>(i)))
            return 2;
    return 9;
}

void TPictures::openFolder()
{
    const String folder = collection::folder();
    if (PathKind(folder) == 0)
        CreateDir(folder, true);
    // The file manager would open behind a full-screen game.
    if (screenHooks.isFullScreen && screenHooks.isFullScreen() && screenHooks.switchScreen)
        screenHooks.switchScreen();
    if (!OpenFolder(folder))
        messages.push_back(ToUtf8(texts[FOLDER_NOT_OPENED]) + " " + ToUtf8(folder));
}

int TPictures::mainloop()
{
    prepare();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        const bool left = KeyHits(KEY_LEFT) != 0;
        const bool right = KeyHits(KEY_RIGHT) != 0;
        const bool escape = KeyHits(KEY_ESCAPE) != 0;
        if (fade != 0 || dFade != 0 || alpha != 1)
            continue;
        const auto clicked = [this](const char16_t *id) { return gui && gui->clickedItem(id); };
        const int pages = std::max(1, (static_cast<int>(entries.size()) + PER_PAGE - 1) / PER_PAGE);
        if ((clicked(u"prev") || left) && page > 0)
            --page;
        if ((clicked(u"next") || right) && page + 1 < pages)
            ++page;
        if (clicked(u"Folder"))
            openFolder();
        if (clicked(u"Back") || escape) {
            wynik = 4;
            dFade = 1;
        } else if (hovered >= 0 && mouse->leftPressed) {
            globalSnd->click();
            if (play(hovered)) {
                wynik = 2;
                dFade = 1;
            }
        }
    } while (!isFadedOut());
    ClearKeys();
    ClearMouse();
    return wynik;
}
