/*
 * Loads HUD pictures from gfx/gui/mainGame/ under dataPath, optionally centring their pivot, and
 * loads the game's font at a given size, printing a note when it is missing.
 */
#include "play/HudAssets.h"

#include "gui/TMyFont.h"
#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"

namespace {

const String hudFolder = u"gfx/gui/mainGame/";

} // namespace

TImagePtr loadHud(const String &name, bool centred)
{
    TImagePtr image = LoadPuzzleImage(dataPath + hudFolder + name);
    if (image && centred)
        CenterPivot(image);
    return image;
}

TImageFontPtr loadHudFont(int size)
{
    TImageFontPtr font = LoadFont(languageFontPath(dataPath + u"gfx/fonts/font.ttf"), size);
    if (!font)
        Print(u"Missing font: " + dataPath + u"gfx/fonts/font.ttf");
    return font;
}
