/*
 * Runs the profile picker panel and keeps the list of players on disk. loadProfiles reads
 * profiles.dat, an RCM file holding a count, numbered ids and the 1-based index of the active one.
 * When that file is missing or names no readable profile, it scans the profile folders instead,
 * and it creates a start profile when nothing is found. saveProfiles writes the list back together
 * with keptFolders, the ids whose profile failed to load, so those folders keep their names. The
 * panel draws a scrolling list from LIST_Y down to listBottom, with firstRow as the top row;
 * update handles the mouse, the wheel and the arrow keys, and answer dispatches the buttons.
 */
#include "progress/TProfileManager.h"

#include "audio/TGlobalSnd.h"
#include "data/TRCMFile.h"
#include "data/TTxtFile.h"
#include "gui/TEnterText.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/Pictures.h"
#include "screen/TMouse.h"

#include <algorithm>

// The one picker used by the flow; null until it is created.
std::unique_ptr<TProfileManager> profileManager;

namespace {

// The list of names: left edge of the pick rows, their width, and the first line.
constexpr int ROW_X = 310;
// With ROW_X, this gives the mouse hit area of each row, independent of the name's width.
constexpr int ROW_W = 410;
constexpr int LIST_Y = 200;
constexpr int TITLE_Y = 150;
// Room kept between the last row and the buttons.
constexpr float ROW_GAP = 8;

// For example, numbered("profiles::profile", 3) gives "profiles::profile3".
String numbered(const String &key, int n)
{
    return key + IntToString(n);
}

} // namespace

int TProfileManager::setup()
{
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/profileManager.txt");
    txtPlayer = Trim(GetTxtLine(texts, 1));
    txtPlayers = GetTxtLine(texts, 9);
    txtAreYouSureToDelete = GetTxtLine(texts, 10);
    panel = LoadReportedImage(dataPath + u"gfx/gui/options/panel.png");
    if (panel)
        SetPivot(panel, static_cast<float>(panel->width / 2), static_cast<float>(panel->height + 150));
    PickedImage = LoadReportedImage(dataPath + u"gfx/gui/profileManager/selected.png");
    if (PickedImage)
        SetPivot(PickedImage, static_cast<float>(PickedImage->width) * 0.5f, 4);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/profileManager.gui");
    // Up and down go through the names; left, right and Tab over the buttons.
    if (gui)
        gui->arrowsUpDown = 0;
    font1 = GetFont(dataPath + u"gfx/fonts/font.ttf", 44);
    font2 = GetFont(dataPath + u"gfx/fonts/font.ttf", 32);
    // The names stay above the highest button, wherever the layout puts it.
    listBottom = 454;
    if (gui)
        for (const char16_t *id : {u"OK", u"NEW", u"RENAME", u"DELETE"})
            if (const TGuiObjectPtr button = gui->FindObject(id))
                listBottom = std::min(listBottom, button->dim.y - ROW_GAP);
    return 0;
}

// ---- The list as data --------------------------------------------------------------------------

String TProfileManager::listPath() const
{
    return userPath + u"/Profiles/profiles.dat";
}

bool TProfileManager::addProfileOf(const String &id)
{
    // An empty id is never added.
    if (id.empty())
        return false;
    for (const auto &profile : profiles)
        if (profile->GetMyId() == id)
            return false;
    // An id that already failed to load is not tried again, so it is never loaded twice or entered
    // twice in keptFolders.
    if (std::find(keptFolders.begin(), keptFolders.end(), id) != keptFolders.end())
        return false;
    std::shared_ptr<TProfile> profile = LoadProfile(id);
    if (!profile) {
        // Remembered so that saveProfiles keeps its id in the list and isNameTaken refuses its
        // folder.
        keptFolders.push_back(id);
        return false;
    }
    profiles.push_back(profile);
    return true;
}

void TProfileManager::addProfilesFromFolders()
{
    const String root = userPath + u"/Profiles";
    for (const String &folder : ListFolder(root))
        if (PathKind(root + u"/" + folder + u"/profile.dat") == 1) {
            // A folder holding no readable profile is left alone and unlisted.
            const std::size_t kept = keptFolders.size();
            addProfileOf(folder);
            // Drops any id that addProfileOf just kept aside, so a scanned folder that fails to
            // load is not written into the list.
            keptFolders.resize(std::min(kept, keptFolders.size()));
        }
}

int TProfileManager::loadProfiles()
{
    // Lets saveProfiles write only once a load has been attempted; otherwise a save could replace
    // the list with an empty one.
    loadedOnce = 1;
    const String path = listPath();
    bool rebuild = PathKind(path) != 1;
    if (!rebuild) {
        TRCMFile file;
        try {
            file.Load(path);
        } catch (const PlatformError &) {
            FatalMessage(PlayerMessage::ProfilesUnreadable, path,
                         u"Couldn't load profiles data file: " + path);
        }
        // A 1-based position in the list; 0 or a position whose profile failed matches nothing,
        // and the first profile is chosen below.
        const int active = TruncInt(file.getFloat(u"profiles::actProfile"));
        // A count beyond the names the list holds is a damaged list: only names
        // that are there are looked up, however large the number.
        const TRCMGroup *names = file._grupa.getGroup(u"profiles");
        // For example, a count of 50 over a group holding 3 entries reads only up to 3.
        const int count = std::min(TruncInt(file.getFloat(u"profiles::i")),
                                   names ? static_cast<int>(names->_listaWpisow.size()) : 0);
        for (int k = 1; k <= count; ++k) {
            const String id = file.getString(numbered(u"profiles::profile", k));
            // k counts list positions, not loaded profiles, so names that failed before the active
            // one do not shift it.
            if (addProfileOf(id) && k == active)
                currentProfile = profiles.back();
        }
        // A list that names no readable profile is broken (cut short, emptied,
        // garbled): it is kept aside and the players found in their folders.
        if (profiles.empty()) {
            Print(u"The profiles list names no readable profile; kept as profiles.dat.bad: " + path);
            // Renamed so that the next save does not overwrite it.
            RenameFile(path, path + u".bad");
            rebuild = true;
        }
    }
    if (rebuild)
        addProfilesFromFolders();
    // After the folder scan there may still be nobody, so a fresh player is made.
    if (profiles.empty())
        CreateStartProfile();
    else if (!currentProfile)
        currentProfile = profiles.front();
    return 0;
}

int TProfileManager::saveProfiles()
{
    if (!loadedOnce)
        return 0;
    if (profiles.empty() && keptFolders.empty())
        return 0; // never an empty list over one that named players
    const auto file = NewRCMFile();
    int k = 1;
    int active = 0;
    for (const auto &profile : profiles) {
        const String id = profile->GetMyId();
        // An empty id is skipped without using up a number, so the numbered keys stay continuous.
        if (id.empty())
            continue;
        // Each profile's own file is saved along with the list.
        profile->save();
        if (profile == currentProfile)
            active = k;
        file->setString(numbered(u"profiles::profile", k++), id);
    }
    for (const String &id : keptFolders)
        file->setString(numbered(u"profiles::profile", k++), id);
    file->setFloat(u"profiles::actProfile", static_cast<float>(active));
    // For example, two profiles and one kept folder give 3.
    file->setFloat(u"profiles::i", static_cast<float>(k - 1));
    try {
        file->save(listPath());
    } catch (const PlatformError &) {
        FatalMessage(PlayerMessage::ProfilesUnwritable, listPath(),
                     u"Couldn't save profiles data file: " + listPath());
    }
    return 0;
}

bool TProfileManager::isNameTaken(const String &name, const TProfile *except) const
{
    // Names are compared by folder id, so two names that map to the same folder count as one.
    const String id = ProfileFolderId(CleanProfileName(name));
    for (const auto &profile : profiles)
        if (profile.get() != except && profile->GetMyId() == id)
            return true;
    // A kept folder always counts as taken, even for the profile passed as except.
    return std::find(keptFolders.begin(), keptFolders.end(), id) != keptFolders.end();
}

std::shared_ptr<TProfile> TProfileManager::CreateStartProfile()
{
    String name = CleanProfileName(txtPlayer);
    if (name.empty())
        name = u"PLAYER";
    // Never over the folder of a profile that could not be read.
    const String base = name;
    // For example, when PLAYER is taken the loop tries PLAYER2, then PLAYER3, and so on.
    for (int n = 2; isNameTaken(name); ++n)
        name = base + IntToString(n);
    return CreateNewProfile(name);
}

std::shared_ptr<TProfile> TProfileManager::CreateNewProfile(const String &name)
{
    auto profile = std::make_shared<TProfile>();
    profile->name = CleanProfileName(name);
    // The new profile becomes the current one and is written only by the next saveProfiles.
    profiles.push_back(profile);
    currentProfile = profile;
    return profile;
}

// ---- The panel ---------------------------------------------------------------------------------

float TProfileManager::lineHeight() const
{
    // Leaves font2 selected, so callers set their own font afterwards.
    SetFont(font2);
    return static_cast<float>(TextHeight(u"A"));
}

int TProfileManager::rowsInView() const
{
    const float line = lineHeight();
    // Guards the division below when the font gives no height.
    if (line <= 0)
        return 1;
    // For example, listBottom 454, LIST_Y 200 and a line height of 40 give 254 / 40, which is 6
    // rows.
    return std::max(1, static_cast<int>((listBottom - LIST_Y) / line));
}

void TProfileManager::scrollBy(int rows)
{
    // The highest first row that still fills the view; for example, 10 profiles and 6 rows give 4.
    const int last = std::max(0, static_cast<int>(profiles.size()) - rowsInView());
    firstRow = std::clamp(firstRow + rows, 0, last);
}

void TProfileManager::scrollToActive()
{
    for (std::size_t k = 0; k < profiles.size(); ++k)
        if (profiles[k] == currentProfile) {
            const int row = static_cast<int>(k);
            if (row < firstRow)
                firstRow = row;
            else if (row >= firstRow + rowsInView())
                firstRow = row - rowsInView() + 1;
        }
    // Re-clamps the scroll position even when the current profile is not in the list.
    scrollBy(0);
}

int TProfileManager::_drawBack()
{
    drawBehind();
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha);
    SetRotation(0);
    SetScale(1, 1);
    return 0;
}

int TProfileManager::_drawMyText(const String &text, int x, int y, int r, int g, int b)
{
    SetColor(0, 0, 0);
    SetAlpha(1);
    // Four diagonal copies in black give the text an outline.
    for (const int dx : {-1, 1})
        for (const int dy : {-1, 1})
            DrawText(text, static_cast<float>(x + dx), static_cast<float>(y + dy));
    SetColor(r, g, b);
    DrawText(text, static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int TProfileManager::_drawPanel()
{
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha);
    // The panel moves vertically with the slide offset from CountY.
    DrawImage(panel, 512, 768 + CountY());
    return 0;
}

int TProfileManager::_drawProfiles()
{
    const float y0 = CountY();
    SetFont(font1);
    _drawMyText(txtPlayers, 512 - TextWidth(txtPlayers) / 2, TruncInt(TITLE_Y + y0), 255, 255, 255);

    const float line = lineHeight();
    SetFont(font2);
    const int rows = rowsInView();
    const int end = std::min(static_cast<int>(profiles.size()), firstRow + rows);
    for (int k = firstRow; k < end; ++k) {
        const TProfile *profile = profiles[k].get();
        const String &name = profile->name;
        const int x = 512 - TextWidth(name) / 2;
        // Rows are placed by their position within the view, not by their index in the list.
        const int y = TruncInt(LIST_Y + static_cast<float>(k - firstRow) * line + y0);
        const bool isOver = profile == over;
        // The current player gets the highlight bar; hovering adds a light blend on top and
        // slightly dims the yellow text.
        if (profile == currentProfile.get()) {
            SetColor(255, 255, 255);
            SetBlend(BLEND_ALPHA);
            SetAlpha(alpha);
            DrawImage(PickedImage, 512, static_cast<float>(y));
            if (isOver) {
                SetBlend(BLEND_LIGHT);
                SetAlpha(0.25f * alpha);
                DrawImage(PickedImage, 512, static_cast<float>(y));
                SetBlend(BLEND_ALPHA);
            }
            _drawMyText(name, x, y, isOver ? 250 : 255, isOver ? 250 : 255, 0);
        } else if (isOver) {
            _drawMyText(name, x, y, 255, 255, 255);
        } else {
            // Players that are neither current nor hovered are drawn in grey.
            _drawMyText(name, x, y, 100, 100, 100);
        }
    }
    // Names beyond the view: a mark above or below says the list goes on.
    const String more = u"...";
    const int mx = 512 - TextWidth(more) / 2;
    if (firstRow > 0)
        _drawMyText(more, mx, TruncInt(LIST_Y - 0.6f * line + y0), 200, 200, 200);
    if (end < static_cast<int>(profiles.size()))
        _drawMyText(more, mx, TruncInt(LIST_Y + static_cast<float>(rows) * line - 0.45f * line + y0), 200, 200, 200);
    return 0;
}

int TProfileManager::draw()
{
    _drawBack();
    _drawPanel();
    _drawProfiles();
    SetAlpha(alpha);
    _drawGui();
    return 0;
}

int TProfileManager::_updateProfiles()
{
    if (gui)
        if (TGuiObjectPtr button = gui->GetObject(u"DELETE"))
            button->SetState(profiles.size() != 1, profiles.size() != 1);
    over = nullptr;
    // A deletion may have left firstRow past the end of the list.
    scrollBy(0); // the list may have shrunk
    // Input is taken only once the panel is fully shown.
    if (showPer < 1)
        return 0;
    // Wheel up shows earlier names; the up and down arrows pick the player
    // above or below, the list following.
    const int wheel = TruncInt(mouse->vz);
    scrollBy(-wheel);
    // Up and down net out, and at most one move is made per frame, whatever the repeat count.
    if (const int step = KeyRepeats(KEY_DOWN) - KeyRepeats(KEY_UP); step && !profiles.empty()) {
        // Stays 0 when the current profile is not in the list.
        int at = 0;
        for (std::size_t k = 0; k < profiles.size(); ++k)
            if (profiles[k] == currentProfile)
                at = static_cast<int>(k);
        const int to = std::clamp(at + (step > 0 ? 1 : -1), 0, static_cast<int>(profiles.size()) - 1);
        if (profiles[static_cast<std::size_t>(to)] != currentProfile) {
            currentProfile = profiles[static_cast<std::size_t>(to)];
            globalSnd->playMySound(u"click");
        }
        scrollToActive();
    }
    const float line = lineHeight();
    const int end = std::min(static_cast<int>(profiles.size()), firstRow + rowsInView());
    for (int k = firstRow; k < end; ++k) {
        // Lifted by 4 pixels to line up with the highlight bar's pivot.
        const float y = CountY() + LIST_Y + static_cast<float>(k - firstRow) * line - 4;
        if (mouse->inRect(ROW_X, y, ROW_W, line))
            over = profiles[k].get();
    }
    // Clicking the player who is already current does nothing.
    if (mouse->leftPressed && over && over != currentProfile.get()) {
        for (const auto &profile : profiles)
            if (profile.get() == over)
                currentProfile = profile;
        globalSnd->playMySound(u"click");
    }
    return 0;
}

int TProfileManager::update()
{
    CommonUpdate();
    _updateAlpha();
    updateSlide();
    _updateGui();
    _updateProfiles();
    return 0;
}

int TProfileManager::prepare()
{
    alpha = 0;
    dAlpha = 1;
    fade = 0;
    dFade = 0;
    slideIn();
    over = nullptr;
    scrollToActive();
    // Cleared so that a key still held from the calling screen does not act on the first frame.
    ClearKeys();
    globalSnd->playMySound(u"show");
    return 0;
}

int TProfileManager::mainloop(TEkran *caller)
{
    ekran = caller;
    prepare();
    _prepareDelta();
    runPanel();
    return 0;
}

void TProfileManager::answer()
{
    // Enter and Escape both confirm the current choice; no key cancels it.
    if (clicked(u"OK") || EnterForScreen(gui.get()) || KeyHits(KEY_ESCAPE))
        goOk();
    else if (clicked(u"NEW"))
        goNew();
    else if (clicked(u"DELETE"))
        goDelete();
    else if (clicked(u"RENAME"))
        goRename();
}

int TProfileManager::goOk()
{
    globalSnd->playMySound(u"moveDown");
    dShowPer = 0;
    // When the hook is set, leaving the panel saves right away.
    if (screenHooks.saveAll)
        screenHooks.saveAll();
    return 0;
}

int TProfileManager::goNew()
{
    const String name = CleanProfileName(enterText->mainloop(this, String()));
    // An empty or taken name is ignored without any message.
    if (!name.empty() && !isNameTaken(name)) {
        CreateNewProfile(name);
        scrollToActive();
    }
    return 0;
}

int TProfileManager::goRename()
{
    if (!currentProfile)
        return 0;
    const String name = CleanProfileName(enterText->mainloop(this, currentProfile->name));
    // The profile's own name does not count as taken, so keeping the same name is allowed.
    if (!name.empty() && !isNameTaken(name, currentProfile.get()))
        currentProfile->name = name;
    return 0;
}

int TProfileManager::goDelete()
{
    if (profiles.size() <= 1 || !currentProfile)
        return 0;
    if (!AskPopUp(this, txtAreYouSureToDelete))
        return 0;
    // The profile is removed from the list only, and it is not added to keptFolders, so the next
    // save leaves its id out.
    std::erase(profiles, currentProfile);
    // The list held at least two profiles, so a front one still exists.
    currentProfile = profiles.front();
    scrollToActive();
    return 0;
}
