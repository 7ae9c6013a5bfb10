#include "app/TOptions.h"

#include "audio/TGlobalSnd.h"
#include "data/TRCMFile.h"
#include "data/TTxtFile.h"
#include "gui/TPopUp.h"
#include "puzzle/TMainGame.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <cassert>

TOptions::TOptions()
{
    // Read from the global, not this object: the sound manager follows
    // whichever options the game holds.
    soundHooks.effectVolume = [] {
        assert(options && "the options are created at start-up");
        return options->CountSoundVol();
    };
    soundHooks.musicVolume = [] {
        assert(options && "the options are created at start-up");
        return options->CountMusicVol();
    };
}

int TOptions::setup()
{
    leaveQuestion = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/options.txt"), 11);
    return 0;
}

int TOptions::mainloop(TEkran *caller)
{
    return AskPopUp(caller, leaveQuestion) == 1 ? 1 : 0;
}

String TOptions::settingsPath() const
{
    return userPath + u"/data/settings.txt";
}

int TOptions::LoadSettings()
{
    const String path = settingsPath();
    if (PathKind(path) == 0)
        SaveSettings();
    if (PathKind(path) == 0)
        return 0;
    try {
        // A file that is there but holds no settings group (cut short, or
        // garbage) keeps the defaults instead of reading zeros for everything.
        auto file = LoadRCMFile(path);
        if (!file->_grupa.getGroup(u"settings")) {
            Print(u"Settings file holds no settings, using defaults: " + path);
            return 0;
        }
        fullscreen = TruncInt(file->getFloat(u"settings::fullscreen", 0));
        soundVol = file->getFloat(u"settings::soundVolume", 0);
        musicVol = file->getFloat(u"settings::musicVolume", 0);
        mouse->isCustom = TruncInt(file->getFloat(u"settings::customMouse", 0));
        ratio = TruncInt(file->getFloat(u"settings::ratio", 0));
        SetVolumes();
    } catch (const PlatformError &) {
        FatalMessage(u"Couldn't load settings file: " + path);
    }
    return 0;
}

int TOptions::SaveSettings()
{
    const String path = settingsPath();
    auto file = NewRCMFile();
    file->setFloat(u"settings::fullscreen", static_cast<float>(fullscreen), 0);
    file->setFloat(u"settings::customMouse", static_cast<float>(mouse->isCustom), 0);
    file->setFloat(u"settings::ratio", static_cast<float>(ratio), 0);
    file->setFloat(u"settings::soundVolume", static_cast<float>(TruncInt(soundVol)), 0);
    file->setFloat(u"settings::musicVolume", static_cast<float>(TruncInt(musicVol)), 0);
    try {
        file->save(path);
    } catch (const PlatformError &) {
        FatalMessage(u"Couldn't save settings file: " + path);
    }
    return 0;
}

int TOptions::initScreen()
{
    return OpenScreen();
}

int TOptions::OpenScreen()
{
    SelectDriver(0, 2);
    if (fullscreen) {
        if (!OpenDisplay(DesktopWidth(), DesktopHeight(), 32, 60, 0)) {
            SelectDriver(1, 2);
            if (!OpenDisplay(DesktopWidth(), DesktopHeight(), 32, 60, 0))
                FatalMessage(u"Couldn't initiate the graphics driver!");
        }
        if (ratio) {
            SetLetterbox(1366, 768, LETTERBOX_PLAIN);
            screenShiftX = 171;
        } else {
            SetLetterbox(1024, 768, LETTERBOX_BORDERED);
            screenShiftX = 0;
        }
    } else {
        ratio = 0;
        if (!OpenDisplay(1024, 768, 0, 60, 0)) {
            SelectDriver(1, 2);
            if (!OpenDisplay(1024, 768, 0, 60, 0))
                FatalMessage(u"Couldn't initiate the graphics driver!");
        }
        SetLetterbox(1024, 768, LETTERBOX_PLAIN);
        screenShiftX = 0;
    }
    // The play screen lays its HUD out for the layout the new mode brings.
    if (mainGame && mainGame->isShown)
        mainGame->_prepareGUI();
    return 0;
}

int TOptions::SwitchScreen()
{
    if (fullscreen)
        goWindowed();
    else
        goFullscreen();
    SaveSettings();
    return 0;
}

int TOptions::SetVolumes()
{
    globalSnd->setMusicVol(CountMusicVol());
    return 0;
}

int TOptions::goFullscreen()
{
    fullscreen = 1;
    return initScreen();
}

int TOptions::goWindowed()
{
    fullscreen = 0;
    return initScreen();
}

namespace {

// One step of a volume, kept within 0..10.
void stepVolume(float &volume, float step)
{
    volume = std::clamp(volume + step, 0.0f, 10.0f);
}

} // namespace

int TOptions::SoundVolDown()
{
    stepVolume(soundVol, -1);
    return SetVolumes();
}

int TOptions::SoundVolUp()
{
    stepVolume(soundVol, 1);
    return SetVolumes();
}

int TOptions::MusicVolDown()
{
    stepVolume(musicVol, -1);
    return SetVolumes();
}

int TOptions::MusicVolUp()
{
    stepVolume(musicVol, 1);
    return SetVolumes();
}
