#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

// The player's settings (full screen or window, wide layout, cursor, volumes),
// their file in the per-user folder, and the opening of the graphics window in
// the chosen mode. The options panel itself draws over the screen that opened it.
class TOptions : public TEkran {
public:
    // Gives the sound manager its view of the volumes (see SoundHooks).
    TOptions();
    // The panel over caller. Until the panel is built it only asks whether to
    // leave for the main menu: 1 yes, 0 back to the caller.
    int mainloop(TEkran *caller);
    int setup() override;
    int LoadSettings();
    int SaveSettings();
    int initScreen();
    int OpenScreen();
    int SwitchScreen();
    float CountSoundVol() const { return soundVol / 9.0f; }
    float CountMusicVol() const { return musicVol / 9.0f; }
    int SetVolumes();
    int goFullscreen();
    int goWindowed();
    int SoundVolDown();
    int SoundVolUp();
    int MusicVolDown();
    int MusicVolUp();

    // The settings file: userPath + "/data/settings.txt".
    String settingsPath() const;

    TEkran *ekran = nullptr;
    int fullscreen = 1;
    int ratio = 1;
    String leaveQuestion; // asked when a level is left for the menu
    float soundVol = 5.0f;
    float musicVol = 5.0f;
};
