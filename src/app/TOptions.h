#pragma once

#include "gui/TSlidingPanel.h"
#include "platform/Platform.h"

// The player's settings (full screen or window, wide layout, cursor, volumes),
// their file in the per-user folder, and the opening of the graphics window in
// the chosen mode. Also the options panel: a sheet sliding up over the screen
// that opened it, with the music and sound sliders, the display and cursor
// toggles, "credits" from the main menu, and from play the in-game menu
// ("menu", "restart", "kingdom").
class TOptions : public TSlidingPanel {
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
    int _updateSoundsSettings();
    // The volume sliders on the keys: Up from the top row of buttons reaches
    // them, Left and Right move the one focused, Down goes back.
    void _updateKeySliders();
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
    // The language the game starts in next: the one after the chosen (or the
    // current) one among those shipped. Saved at once; the texts already loaded
    // stay until the next start, which the panel says in the chosen language.
    void nextLanguage();
    // Names the language of the next start on its button, with the note below.
    void showPendingLanguage();
    // The language the next start speaks: the chosen one, else the current.
    String languageAtNextStart() const;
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

    int fullscreen = 1;
    int ratio = 1;
    // The detail set (screen/Canvases.h); -1 until chosen, at the first start
    // from the renderer the display opened with.
    int detail = -1;
    float soundVol = 5.0f; // 0..10; the sliders reach 9, the steps 10
    float musicVol = 5.0f;
    TImagePtr pasek, bar;
    TImageFontPtr font1;
    String txtMusic, txtSound, txtWindow, txtWidescreen, txtCustom, txtDetail;
    String txtSymbols;
    String txtAreYouSure; // asked when a level is left for the menu
    String txtLanguage;
    // The player's language from the settings, "" until one is chosen on the panel.
    String chosenLanguage;
    // The chosen language's own name and its note that it speaks from the next
    // start, in its own words and font.
    String pendingName, pendingNote;
    TImageFontPtr pendingFont;
    int holded = 0;     // slider being dragged: 0 none, 1 music, 2 sound
    float odl = 0;      // pointer's distance from the right end of the dragged slider
    int keySlider = 0;  // slider holding the keys' focus: 0 none, 1 music, 2 sound

protected:
    void answer() override;
};

extern std::unique_ptr<TOptions> options;
