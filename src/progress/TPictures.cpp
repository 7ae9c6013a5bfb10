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
#include "rules/ImportRefusal.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TMouse.h"
#include "story/TIntro.h"

#include <algorithm>
#include <cmath>
#include <optional>

std::unique_ptr<TPictures> pictures;

namespace {

constexpr float FIRST_COLUMN = 242;
constexpr float COLUMN_STEP = 180;
constexpr float FIRST_ROW = 130;
constexpr float ROW_STEP = 250;
constexpr int COLUMNS = 4;
constexpr int MESSAGES_SHOWN = 3;
constexpr float TITLE_WIDTH = 160;  // on the name plate
constexpr float FRAME_BORDER = 8;   // of the card's frame, on each side
constexpr float CREDIT_LINE = 16;   // one line of a card's author or copyright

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
    IMPORTING,
    OF,
    BY,
    COPYRIGHT_MARK,
    LINES_END, // one past the last line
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

// `text` as the game's face can draw it. A name in a script the face lacks
// (`猫.png`) keeps its letters in the level, for a face that has them, but is
// shown as `instead` (the level's own name), or with '?' for each such letter.
String drawable(const String &text, const TImageFontPtr &font, const String &instead = String())
{
    const auto drawn = [&](char16_t c) { return c < 0x20 || FontHasCharacter(font, c); };
    if (!font || std::all_of(text.begin(), text.end(), drawn))
        return text;
    if (!instead.empty())
        return instead;
    String shown = text;
    std::replace_if(shown.begin(), shown.end(), [&](char16_t c) { return !drawn(c); }, u'?');
    return shown;
}

// A unit that belongs to the character before it: the second half of a
// surrogate pair, or an accent put on its letter.
bool isTrailingUnit(char16_t c)
{
    const bool lowSurrogate = c >= 0xDC00 && c <= 0xDFFF;
    const bool combiningMark = c >= 0x0300 && c <= 0x036F;
    return lowSurrogate || combiningMark;
}

// `text` within `width` pixels of the current font, cut where a whole character
// ends (a letter keeps its accents) and marked "..." where cut.
String fitted(const String &text, float width)
{
    if (static_cast<float>(TextWidth(text)) <= width)
        return text;
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!isTrailingUnit(text[i]))
            ends.push_back(i);
    const auto cutAt = [&](std::size_t end) {
        String cut = text.substr(0, end);
        while (!cut.empty() && cut.back() == u' ')
            cut.pop_back();
        return cut + u"...";
    };
    // The longest cut that fits: widths only grow with the text, and a
    // search keeps a long name cheap to draw every frame.
    std::size_t low = 0, high = ends.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (static_cast<float>(TextWidth(cutAt(ends[mid - 1]))) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low == 0 ? String(u"...") : cutAt(ends[low - 1]);
}

// Who made a picture and whose it is, a line each as its card shows them; none
// for a picture that does not say. A copyright given with its own mark keeps it.
std::vector<String> creditLines(const collection::Entry &entry, const String &by, const String &mark,
                                const TImageFontPtr &font)
{
    std::vector<String> lines;
    if (!entry.author.empty())
        lines.push_back(by + u" " + drawable(entry.author, font));
    if (!entry.copyright.empty()) {
        const String shown = drawable(entry.copyright, font);
        const String start = ToLower(shown.substr(0, 9));
        const bool marked = start.starts_with(u"\u00a9") || start.starts_with(u"(c)") || start.starts_with(u"copyright");
        lines.push_back(marked ? shown : mark + u" " + shown);
    }
    return lines;
}

// The one place a refusal is worded for the player.
std::string refusalLine(const collection::Report &report, const String &refused, const TTxtFile &reasons,
                        const TImageFontPtr &font)
{
    const std::string file = ToUtf8(drawable(report.file.substr(report.file.find_last_of(u'/') + 1), font));
    const bool coded = report.refusal.code != puzzle::RefusalCode::None;
    return file + ": " + ToUtf8(refused) + " " + (coded ? ToUtf8(puzzle::localizedText(report.refusal, reasons)) : report.summary);
}

} // namespace

int TPictures::setup()
{
    titleFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 40);
    cardFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 18);
    smallFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 16);
    creditFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 14);
    gui = CreateGui(dataPath + u"localized/" + language + u"/gui/pictures.gui");
    // Left and Right go over the cards; Up, Down and Tab over the buttons.
    if (gui)
        gui->arrowsLeftRight = 0;
    const TTxtFile file = LoadTxtFile(dataPath + u"localized/#LANG#/txt/pictures.txt");
    texts.assign(LINES_END, String());
    for (int line = TITLE; line < LINES_END; ++line)
        texts[static_cast<std::size_t>(line)] = GetTxtLine(file, line);
    refusalTexts = puzzle::loadRefusalTexts();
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
    cardFocusShown = false;
    messages.clear();
    added.clear();
    collection::Listing listing = collection::list();
    entries = std::move(listing.entries);
    for (const collection::Report &refused : listing.refused)
        report(refused);
    // What a run begun in an earlier visit finished meanwhile; a new run for
    // the pictures dropped since, unless that one is still going on.
    takeImported();
    if (!importer.isRunning())
        startImport();
    page = std::clamp(page, 0, pageCount() - 1);
    if (intro) {
        intro->setup();
        intro->InitNormal();
    }
    globalSnd->playMyMusic(u"intro");
    draw();
    _prepareDelta();
}

int TPictures::pageCount() const
{
    return std::max(1, (static_cast<int>(entries.size()) + PER_PAGE - 1) / PER_PAGE);
}

void TPictures::report(const collection::Report &report)
{
    const std::string file = ToUtf8(report.file.substr(report.file.find_last_of(u'/') + 1));
    Print(FromUtf8(file + ": " + (report.stored ? "added: " : "refused: ") + report.summary));
    if (!report.stored) {
        messages.push_back(refusalLine(report, texts[REFUSED], refusalTexts, smallFont));
        return;
    }
    const String shownFile = report.file.substr(report.file.find_last_of(u'/') + 1);
    added += (added.empty() ? "" : ", ") + ToUtf8(drawable(shownFile, smallFont, report.name));
    // Its card among the others, in the order of their names, unless the
    // listing of this visit has it already.
    const auto isListed = [&](const collection::Entry &e) { return e.name == report.name; };
    if (std::any_of(entries.begin(), entries.end(), isListed))
        return;
    if (std::optional<collection::Entry> entry = collection::entryOf(report.name + u".rql")) {
        const auto at = std::lower_bound(entries.begin(), entries.end(), entry->name,
                                         [](const collection::Entry &e, const String &name) { return e.name < name; });
        const int index = static_cast<int>(at - entries.begin());
        entries.insert(at, std::move(*entry));
        if (cardFocusShown && focusCard >= index)
            ++focusCard;
    }
}

void TPictures::startImport()
{
    collection::Dropped dropped = collection::findDropped(entries);
    for (const collection::Report &refused : dropped.remembered)
        report(refused);
    DroppedImporter::ImportOne one = importOne;
    if (!one)
        one = [palette = colorTable](const String &file) { return collection::importDropped(file, palette); };
    importer.start(std::move(dropped.pending), std::move(one));
}

void TPictures::takeImported()
{
    for (const collection::Report &finished : importer.takeFinished())
        report(finished);
}

void TPictures::moveCardFocus(int step)
{
    const int n = static_cast<int>(entries.size());
    if (n == 0)
        return;
    if (gui)
        gui->focusShown = 0;
    if (!cardFocusShown) {
        // The first press shows the focus on the page's first card.
        cardFocusShown = true;
        focusCard = std::min(page * PER_PAGE, n - 1);
        return;
    }
    focusCard = std::clamp(focusCard + step, 0, n - 1);
    page = focusCard / PER_PAGE;
}

int TPictures::update()
{
    CommonUpdate();
    MoveToward(alpha, dAlpha, aSpeed);
    takeImported();
    // One focus at a time: the buttons' once the keys moved there.
    if (!UsingKeys() || (gui && gui->focusShown))
        cardFocusShown = false;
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
    const PictureScore *score = currentProfile ? currentProfile->GetPictureScore(entry.name, entry.hash, false) : nullptr;
    const bool won = score && score->isPassed;
    SetPlainState(alpha);
    const float frameY = top + 100;
    DrawImage(stageGraphics.frame, cx, frameY);
    if (index == hovered || (cardFocusShown && index == focusCard)) {
        SetBlend(4);
        SetAlpha(0.4f * alpha);
        DrawImage(stageGraphics.frame, cx, frameY);
        SetPlainState(alpha);
    }
    DrawImage(stageGraphics.namePlate, cx, top);
    SetFont(cardFont);
    const String title = fitted(drawable(entry.title, cardFont, entry.name), TITLE_WIDTH);
    shadowedText(title, cx - static_cast<float>(TextWidth(title) / 2), top - static_cast<float>(TextHeight(title) / 2),
                 alpha, 255, 255, 255);
    // Who made a community puzzle, along the foot of the frame; the picture
    // or its size keeps the space above.
    const float frameW = stageGraphics.frame ? static_cast<float>(stageGraphics.frame->width) : 170;
    const float frameH = stageGraphics.frame ? static_cast<float>(stageGraphics.frame->height) : 150;
    const std::vector<String> credits = creditLines(entry, texts[BY], texts[COPYRIGHT_MARK], creditFont);
    const float creditsHeight = credits.empty() ? 0 : CREDIT_LINE * static_cast<float>(credits.size()) + 4;
    const float areaW = frameW - 2 * FRAME_BORDER;
    const float areaH = frameH - 2 * FRAME_BORDER - creditsHeight;
    const float areaY = frameY - creditsHeight / 2;
    const puzzle::Picture &p = entry.picture;
    if (won && p.rows > 0 && p.cols > 0) {
        // The finished picture, as the stage screen shows a won level.
        const float cell = std::min(areaW / static_cast<float>(p.cols), areaH / static_cast<float>(p.rows));
        const float left = std::trunc(cx - cell * static_cast<float>(p.cols) * 0.5f) + cell / 2;
        const float first = std::trunc(areaY - cell * static_cast<float>(p.rows) * 0.5f) + cell / 2;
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
        shadowedText(size, cx - static_cast<float>(TextWidth(size) / 2), areaY - static_cast<float>(TextHeight(size) / 2),
                     alpha, 251, 231, 166);
    }
    SetFont(creditFont);
    for (std::size_t k = 0; k < credits.size(); ++k) {
        const String line = fitted(credits[k], areaW - 4);
        const float y = frameY + frameH / 2 - FRAME_BORDER - creditsHeight + 2 + CREDIT_LINE * static_cast<float>(k);
        shadowedText(line, cx - static_cast<float>(TextWidth(line) / 2), y, alpha, 247, 239, 217);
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
    // The clearing alone: the stage screen's mage, cauldron and runes belong to the story.
    if (intro)
        intro->_DrawBackground();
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
    // The file being imported, then what opening the folder brought, one line
    // each, cut to the screen.
    std::vector<std::string> lines;
    const DroppedImporter::Progress progress = importer.progress();
    if (progress.number > 0)
        lines.push_back(ToUtf8(texts[IMPORTING]) + " " + std::to_string(progress.number) + " " + ToUtf8(texts[OF]) + " "
                        + std::to_string(progress.count) + ": " + ToUtf8(drawable(progress.file, smallFont)));
    if (!added.empty())
        lines.push_back(ToUtf8(texts[ADDED]) + " " + added);
    lines.insert(lines.end(), messages.begin(), messages.end());
    const int shown = std::min<int>(MESSAGES_SHOWN, static_cast<int>(lines.size()));
    for (int k = 0; k < shown; ++k) {
        String line = FromUtf8(lines[static_cast<std::size_t>(k)]);
        String more;
        if (k == shown - 1 && static_cast<int>(lines.size()) > shown)
            more = u" (+" + IntToString(static_cast<int>(lines.size()) - shown) + u")";
        line = fitted(line, static_cast<float>(980 - TextWidth(more))) + more;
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
    if (!mainGame->SetOwnPicture(std::move(level), entry.name, drawable(entry.title, cardFont, entry.name), scene)) {
        messages.push_back(ToUtf8(entry.name) + ": " + ToUtf8(texts[REFUSED]));
        return false;
    }
    lastPlayed = entry.name;
    return true;
}

int TPictures::replay()
{
    entries = collection::list().entries;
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
        const bool enter = EnterForScreen(gui.get());
        const bool escape = KeyHits(KEY_ESCAPE) != 0;
        if (fade != 0 || dFade != 0 || alpha != 1)
            continue;
        const auto clicked = [this](const char16_t *id) { return gui && gui->clickedItem(id); };
        const int pages = pageCount();
        if (clicked(u"prev") && page > 0)
            --page;
        if (clicked(u"next") && page + 1 < pages)
            ++page;
        if (left || right)
            moveCardFocus(right ? 1 : -1);
        if (clicked(u"Folder"))
            openFolder();
        const int chosen = enter && cardFocusShown ? focusCard : mouse->leftPressed ? hovered : -1;
        if (clicked(u"Back") || escape) {
            wynik = 4;
            dFade = 1;
        } else if (chosen >= 0) {
            globalSnd->click();
            if (play(chosen)) {
                wynik = 2;
                dFade = 1;
            }
        }
    } while (!isFadedOut());
    ClearKeys();
    ClearMouse();
    return wynik;
}
