/*
 * Defines the shared screen state and the ways the program ends or warns the player. Fatal paths
 * print the internal wording, show a box, then run the replaceable end handler before ExitProgram.
 */
#include "screen/Globals.h"

#include "data/Language.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

const String dataPath = u"Game/";
const String gameName = u"Orrendale";
String userPath;
String windowTitle;

int guiCheats = 0;
int cheats = 0;
int noSplash = 0;
int noSounds = 0;

float delta = 0;
std::unique_ptr<TDeltaTime> deltaTime;
std::unique_ptr<TMouse> mouse;
int screenShiftX = 0;
int colorSymbols = 0;
std::function<bool()> wideLayoutSetting;

TImageFontPtr pausedFont;
String pausedText;

int where = 1;
String lastScreen;

// Sizes fall in steps of 4 from 64 to 20.
const int tileSizes[12] = {64, 60, 56, 52, 48, 44, 40, 36, 32, 28, 24, 20};

namespace {

void (*endHandler)() = nullptr;

} // namespace

bool isWideLayout()
{
    // False while no setting has been installed.
    return wideLayoutSetting && wideLayoutSetting();
}

void applyLanguage(const String &code)
{
    language = code;
    Print(u"Language: " + code);
    // The title is the first text a player sees, in the window's frame.
    windowTitle = Trim(LoadText(dataPath + u"localized/" + language + u"/txt/name.txt"));
    SetAppTitle(windowTitle);
}

void SetEndProgramHandler(void (*handler)())
{
    endHandler = handler;
}

// The handler runs before ExitProgram, so only a handler that does not return keeps the process
// alive.
void EndProgram()
{
    if (endHandler)
        endHandler();
    ExitProgram();
}

void FatalMessage(const String &message)
{
    Notify(message, 0);
    EndProgram();
}

// The developers' wording goes to the output before the player's box appears.
void FatalMessage(PlayerMessage id, const String &subject, const String &internal)
{
    Print(internal);
    Notify(playerMessageText(dataPath, id, subject), 0);
    EndProgram();
}

void noticeMessage(PlayerMessage id, const String &subject, const String &internal)
{
    Print(internal);
    Notify(playerMessageText(dataPath, id, subject), 0);
}
