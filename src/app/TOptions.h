#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

// The player's settings (full screen or window, wide layout, cursor, volumes),
// their file in the per-user folder, and the opening of the graphics window in
// the chosen mode. Also the options panel: a sheet sliding up over the screen
// that opened it, with the music and sound sliders, the display and cursor
// toggles, "credits" from the main menu, and from play the in-game menu
// ("menu", "restart", "kingdom").
class TOptions : public TEkran {
public:
    // Gives the sound manager its view of the volumes (see SoundHooks).
    TOptions();
    // The panel over caller until it closes: 0 after a plain close, 1 to leave
    // for the main menu, 105 to restart the level.
    int mainloop(TEkran *caller);
    int setup() override;
    int Setup() { return setup(); }
    int draw() override;
    int update() override;
    int prepare();
    int _drawBack();
    int _drawMyText(const String &text, float x, float y, int r, int g, int b);
    int _drawPanel();
    int _drawSettings();
    int _updateShow();
    int _updateSoundsSettings();
    // How far below its open place the panel is drawn while it slides.
    float CountY() const;
    int GoKingdom();
    int goCredits();
    int goMenu();
    // Whether the panel was opened from the main menu (no in-game menu then).
    bool isOverMainMenu() const;
    int LoadSettings();
    int SaveSettings();
    int initScreen();
    int OpenScreen();
    int SwitchScreen();
    // The detail set chosen on the panel, or lowered by the frame watch; saved at once.
    void setDetail(int level);
    float CountSoundVol() const { return soundVol / 9.0f; }
    float CountMusicVol() const { return musicVol / 9.0f; }
    int SetVolumes();
    // The colour symbols row: its label, its On/Off buttons, its setting.
    void _updateSymbols();
    int goFullscreen();
    int goWindowed();
    int SoundVolDown();
    int SoundVolUp();
    int MusicVolDown();
    int MusicVolUp();

    // The settings file: userPath + "/data/settings.txt".
    String settingsPath() const;

    // Slider rows and range (design coordinates, before CountY).
    static constexpr float SLIDER_LEFT = 279, SLIDER_LENGTH = 464;
    static constexpr float MUSIC_ROW = 130, SOUND_ROW = 210;

    TEkran *ekran = nullptr;
    int fullscreen = 1;
    int ratio = 1;
    // The detail set (screen/Canvases.h); -1 until chosen, at the first start
    // from the renderer the display opened with.
    int detail = -1;
    float soundVol = 5.0f; // 0..10; the sliders reach 9, the steps 10
    float musicVol = 5.0f;
    TImagePtr panel, pasek, bar;
    TImageFontPtr font1;
    String txtMusic, txtSound, txtWindow, txtWidescreen, txtCustom, txtDetail;
    String txtSymbols;
    String txtAreYouSure; // asked when a level is left for the menu
    float showPer = 0;  // how far the panel has slid in, 0..1
    float dShowPer = 0; // target of showPer
    int holded = 0;     // slider being dragged: 0 none, 1 music, 2 sound
    float odl = 0;      // pointer's distance from the right end of the dragged slider
};
