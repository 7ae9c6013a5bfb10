/*
 * Reads a list of addresses and a gui layout from the MoreGames data folder, then runs a panel
 * over a caller's screen whose buttons "game0" to "game5" open the matching address. setup clears
 * and reloads both. mainloop returns at once without the folder or the gui; otherwise it fades the
 * panel in, checks clicks each frame, and fades out on "back" or Escape.
 */
#include "story/TMoreGames.h"

#include "data/TTxtFile.h"
#include "gui/TGui.h"
#include "screen/Globals.h"

std::unique_ptr<TMoreGames> moreGames;

namespace {

String folder()
{
    return dataPath + u"MoreGames";
}

} // namespace

int TMoreGames::setup()
{
    links.clear();
    gui.reset();
    // Without the folder, links stays empty and gui stays null.
    if (PathKind(folder()) == 0)
        return 0;
    for (String line : LoadTxtFile(folder() + u"/urls.txt").txt) {
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        // Empty lines are kept so line i stays paired with button "game" + i. GoUrl ignores them.
        links.push_back(line);
    }
    gui = CreateGui(folder() + u"/moreGames.gui");
    return 0;
}

int TMoreGames::_drawBack()
{
    if (ekran)
        ekran->draw();
    return 0;
}

int TMoreGames::draw()
{
    _drawBack();
    _drawGui();
    return 0;
}

int TMoreGames::update()
{
    CommonUpdate();
    _updateAlpha();
    _updateGui();
    return 0;
}

int TMoreGames::prepare()
{
    alpha = 0;
    dAlpha = 1;
    draw();
    _prepareDelta();
    return 0;
}

int TMoreGames::mainloop(TEkran *caller)
{
    if (PathKind(folder()) == 0 || !gui)
        return 0;
    ekran = caller;
    prepare();
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        for (int i = 0; i < 6; ++i)
            if (gui->clickedItem(u"game" + IntToString(i)))
                GoUrl(i);
        if (gui->clickedItem(u"back") || KeyHits(KEY_ESCAPE))
            dAlpha = 0;
    } while (!(alpha == 0 && dAlpha == 0));
    ekran = nullptr;
    ClearKeys();
    ClearMouse();
    return 0;
}

int TMoreGames::GoUrl(int i)
{
    // An index beyond the list, or an empty address, does nothing.
    if (i < 0 || i >= static_cast<int>(links.size()) || links[static_cast<size_t>(i)].empty())
        return 0;
    const String &address = links[static_cast<size_t>(i)];
    // The browser would open behind a full-screen game.
    if (screenHooks.isFullScreen && screenHooks.isFullScreen() && screenHooks.switchScreen)
        screenHooks.switchScreen();
    // Only web addresses go to the system's opener, as one argument.
    if (!OpenURL(address))
        Print(u"Not opened: " + address);
    return 0;
}
