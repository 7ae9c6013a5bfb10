/*
 * Takes the process from start to the first screen. RunGame moves to the data root, StartGame
 * creates the globals and runs StartUp, and Control::mainloop then takes over. StartUp needs the
 * globals to exist: it creates the user folders, loads settings and the chosen language, sets up
 * the screen, and shows the splash and loading screens. The import command calls InitUserFolders
 * and DataRootFolder on their own.
 */
#include "app/StartUp.h"

#include "app/Control.h"
#include "app/Globals.h"
#include "app/TLoadingScreen.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "app/TSplash.h"
#include "data/Language.h"
#include "play/TMainGame.h"
#include "progress/TProfileManager.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

// The argument is ignored: every request gets the user data home.
String SpecialFolderPath(int)
{
    return UserDataHome();
}

bool GrantFolderAccess(const String &)
{
    return true;
}

int InitUserFolders()
{
    const String vendor = SpecialFolderPath(26) + u"/brackenmoor";
    // A plain create is tried first. If it fails, a second call with true is tried, and only when
    // that also fails does the game end with a message.
    if (PathKind(vendor) == 0 && !CreateDir(vendor, false)) {
        // The data home itself may be missing on a fresh account: make it once.
        if (!CreateDir(vendor, true))
            FatalMessage(PlayerMessage::UserFolderUnwritable, vendor,
                         u"Couldn't initialize data folder: " + vendor);
    }
    userPath = SpecialFolderPath(26) + u"/brackenmoor/" + gameName;
    if (PathKind(userPath) == 0)
        CreateDir(userPath, false);
    for (const String name : {u"/Data", u"/Profiles"}) {
        if (PathKind(userPath + name) == 0)
            CreateDir(userPath + name, false);
        GrantFolderAccess(userPath + name);
    }
    // Backslashes become slashes, so every path built from userPath uses one separator.
    userPath = Replace(userPath, u"\\", u"/");
    return 0;
}

int SetWindowIcon()
{
    const String path = dataPath + u"gfx/icon.png";
    if (TPixmapPtr icon = LoadPixmap(path))
        SetWindowIconPixmap(*icon);
    else
        Print(u"Missing picture: " + path);
    return 0;
}

int SaveAll()
{
    options->SaveSettings();
    profileManager->saveProfiles();
    return 0;
}

int StartUp()
{
    InitUserFolders();
    SeedRandom(ClockMillis());
    options->LoadSettings();
    // A language the player chose on the options panel wins over the system's.
    if (!options->chosenLanguage.empty() && options->chosenLanguage != language)
        applyLanguage(startLanguage(dataPath, options->chosenLanguage));
    options->initScreen();
    splash->setup();
    SetWindowIcon();
    FlipFrame(0);
    // The splash runs only when splash.txt is absent from the working folder.
    if (PathKind(u"splash.txt") == 0)
        splash->mainloop();
    mouse->cur = LoadReportedImage(dataPath + u"gfx/mouse.png");
    loadingScreen->Setup();
    loadingScreen->Mainloop();
    return 0;
}

String DataRootFolder()
{
    const String beside = ExecutableFolder();
    // The program's own folder is used when it holds Game/, and the share folder beside bin
    // otherwise. If neither holds Game/, the program folder is returned anyway.
    if (PathKind(beside + u"/Game") == 2)
        return beside;
    // An installed game: the program in <prefix>/bin, its data in <prefix>/share/orrendale.
    const String installed = RealPath(beside + u"/../share/orrendale");
    if (PathKind(installed + u"/Game") == 2)
        return installed;
    return beside;
}

void StartGame()
{
    try {
        InitGlobals();
    } catch (const PlatformError &error) {
        FatalMessage(PlayerMessage::CannotStart,
                     dataPath + u"localized/" + language + u"/txt/name.txt",
                     u"Couldn't start the game: " + FromUtf8(error.what()));
    }
    StartUp();
}

void RunGame()
{
    ChangeDir(DataRootFolder());
    StartGame();
    Control::mainloop();
}
