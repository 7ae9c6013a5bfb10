/*
 * Provides the settings panel that slides in over another screen, and keeps the game's display,
 * sound, cursor, detail and language settings. mainloop records the calling screen, which prepare
 * uses to choose the buttons shown: the in-play ones, or those shown over the main menu. runPanel
 * then drives update, answer and draw until the panel closes, and wynik returns the flow code
 * chosen. The settings persist through LoadSettings and SaveSettings in a file under the user
 * path, and OpenScreen turns fullscreen, ratio and detail into the open display. A new language
 * takes effect only at the next start. The sound hooks read the volumes through the global options
 * object.
 */
#include "app/TOptions.h"

#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "audio/SoundHooks.h"
#include "audio/TGlobalSnd.h"
#include "data/Language.h"
#include "data/TRCMFile.h"
#include "data/TTxtFile.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "play/TMainGame.h"
#include "progress/TKingdom.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"
#include "screen/TMouse.h"
#include "story/TCredits.h"

#include <algorithm>
#include <cassert>
#include <cmath>

std::unique_ptr<TOptions> options;

// The hooks capture no object, so they keep working if the global is replaced, but they must not
// be called before it is set.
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

namespace {

TImagePtr loadReported(const String &path)
{
    TImagePtr image = LoadImage(path);
    if (!image)
        Print(u"Missing picture: " + path);
    return image;
}

// An id the panel's gui lacks is ignored, so the same calls work whichever buttons its file
// defines.
void showWidget(TGui &gui, const char16_t *id, bool shown)
{
    if (TGuiObjectPtr widget = gui.GetObject(id))
        widget->SetState(shown ? 1 : 0, shown ? 1 : 0);
}

} // namespace

int TOptions::setup()
{
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/options.txt");
    txtMusic = GetTxtLine(texts, 1);
    txtSound = GetTxtLine(texts, 2);
    txtWindow = GetTxtLine(texts, 3);
    txtWidescreen = GetTxtLine(texts, 4);
    txtCustom = GetTxtLine(texts, 9);
    txtAreYouSure = GetTxtLine(texts, 11);
    txtDetail = GetTxtLine(texts, 12);
    txtLanguage = GetTxtLine(texts, 13);
    txtSymbols = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/controls.txt"), 1);
    font1 = GetFont(dataPath + u"gfx/fonts/font.ttf", 36);
    GetFont(dataPath + u"gfx/fonts/font.ttf", 24);
    panel = loadReported(dataPath + u"gfx/gui/options/panel.png");
    pasek = loadReported(dataPath + u"gfx/gui/options/pasek.png");
    bar = loadReported(dataPath + u"gfx/gui/options/bar.png");
    if (bar)
        CenterPivot(bar);
    // The panel hangs from its horizontal centre at y 680, so the draw at 512, 768 + dy raises it
    // from the bottom of the screen.
    if (panel)
        SetPivot(panel, static_cast<float>(ImageWidth(panel) / 2), 680);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/options.gui");
    // This runs after the gui exists, so the LANGUAGE button gets its text.
    showPendingLanguage();
    return 0;
}

namespace {

// The line of options.txt of a language: 14 its own name, 15 the note that it
// speaks from the next start.
String languageLine(const String &code, int n)
{
    // The file is loaded afresh on each call.
    return GetTxtLine(LoadTxtFile(dataPath + u"localized/" + code + u"/txt/options.txt"), n);
}

} // namespace

String TOptions::languageAtNextStart() const
{
    // An empty choice means the running language stays.
    return chosenLanguage.empty() ? language : chosenLanguage;
}

void TOptions::showPendingLanguage()
{
    const String code = languageAtNextStart();
    pendingName = languageLine(code, 14);
    // The note appears only when the next start would speak a different language.
    pendingNote = code == language ? String() : languageLine(code, 15);
    pendingFont = GetFont(localizedDataPath(dataPath, u"gfx/fonts/font.ttf", code), 24);
    // The name, note and font are kept even without a gui; only the button text needs one.
    if (!gui)
        return;
    if (TGuiObjectPtr button = gui->GetObject(u"LANGUAGE"))
        button->standardProps->txt = pendingName;
}

void TOptions::nextLanguage()
{
    const std::vector<String> codes = shippedLanguages(dataPath);
    if (codes.empty())
        return;
    const auto at = std::find(codes.begin(), codes.end(), languageAtNextStart());
    // Moves to the next shipped language and wraps to the first. For codes {a, b, c}, the pending
    // c gives a; a code not in the list also gives a.
    chosenLanguage = at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1);
    showPendingLanguage();
    // The choice is written at once, not when the panel closes.
    SaveSettings();
}

bool TOptions::isOverMainMenu() const
{
    // With no caller, the panel counts as in play.
    return ekran != nullptr && ekran == mainMenu.get();
}

int TOptions::prepare()
{
    // The panel fades in from transparent and slides in from its offset.
    alpha = 0;
    dAlpha = 1;
    fade = dFade = 0;
    slideIn();
    holded = 0;
    wynik = 0;
    SaveAll();
    if (gui) {
        const bool inPlay = !isOverMainMenu();
        showWidget(*gui, u"MENU", inPlay);
        showWidget(*gui, u"Restart", inPlay);
        showWidget(*gui, u"OK", inPlay);
        // OK and OK2 are never shown together.
        showWidget(*gui, u"OK2", !inPlay);
    }
    globalSnd->playMySound(u"show");
    return 0;
}

int TOptions::mainloop(TEkran *caller)
{
    // The caller is set before prepare, which reads it through isOverMainMenu.
    ekran = caller;
    prepare();
    runPanel();
    // wynik stays 0 on a plain close; it becomes 1 after the menu or kingdom leaves, and 105 for
    // restart.
    SaveAll();
    return wynik;
}

void TOptions::answer()
{
    // A close returns at once, so any other click in the same frame is not handled.
    if (clicked(u"OK") || clicked(u"OK2") || KeyHits(KEY_ESCAPE)) {
        slideOut();
        return;
    }
    // Fades the panel out and hands 105 back to the caller.
    if (clicked(u"REstart")) {
        dFade = 1;
        wynik = 105;
    }
    if (clicked(u"Kingdom"))
        GoKingdom();
    if (clicked(u"credits"))
        goCredits();
    if (clicked(u"MENU"))
        goMenu();
    // The ratio only matters in fullscreen: OpenScreen sets it back to 0 in a window.
    if (clicked(u"ratio_off")) {
        ratio = 1;
        OpenScreen();
    } else if (clicked(u"ratio_on")) {
        ratio = 0;
        OpenScreen();
    }
    // Each button shows the state in use, so a click takes the other one; clear drops the click so
    // it does not reach anything else.
    if (clicked(u"custom_off")) {
        mouse->Custom();
        mouse->clear();
    } else if (clicked(u"custom_on")) {
        mouse->Normal();
        mouse->clear();
    }
    // The detail button shows the set in use; a click takes the other.
    if (clicked(u"detail_full"))
        setDetail(DETAIL_LIGHT);
    else if (clicked(u"detail_light"))
        setDetail(DETAIL_FULL);
    if (clicked(u"LANGUAGE"))
        nextLanguage();
    // Runs on every pass, whatever else was clicked.
    _updateSymbols();
    // Reopening the display may lay out the play screen's HUD again; clear drops the click that
    // caused it.
    if (clicked(u"FULLSCREEN_OFF")) {
        goFullscreen();
        mouse->clear();
    } else if (clicked(u"FULLSCREEN_ON")) {
        goWindowed();
        mouse->clear();
    }
}

int TOptions::update()
{
    CommonUpdate();
    _updateFade();
    _updateAlpha();
    _updateKeySliders();
    _updateGui();
    updateSlide();
    _updateSoundsSettings();
    if (!gui)
        return 0;
    // Visibility is worked out again every frame, so changes made by keys or by answer show at
    // once.
    const bool full = fullscreen != 0;
    showWidget(*gui, u"FULLSCREEN_ON", full);
    showWidget(*gui, u"FULLSCREEN_OFF", !full);
    const bool custom = mouse->isCustom == 1;
    showWidget(*gui, u"CUSTOM_ON", custom);
    showWidget(*gui, u"CUSTOM_OFF", !custom);
    // Neither ratio button shows in a window.
    showWidget(*gui, u"RATIO_ON", full && ratio == 1);
    showWidget(*gui, u"RATIO_OFF", full && ratio == 0);
    showWidget(*gui, u"DETAIL_FULL", detailLevel == DETAIL_FULL);
    showWidget(*gui, u"DETAIL_LIGHT", detailLevel == DETAIL_LIGHT);
    showWidget(*gui, u"SYMBOLS_ON", colorSymbols != 0);
    showWidget(*gui, u"SYMBOLS_OFF", colorSymbols == 0);
    const bool inPlay = !isOverMainMenu();
    showWidget(*gui, u"MENU", inPlay);
    showWidget(*gui, u"Restart", inPlay);
    showWidget(*gui, u"kingdom", inPlay);
    showWidget(*gui, u"credits", !inPlay);
    return 0;
}

int TOptions::_updateSoundsSettings()
{
    // Sliders respond only while the panel is fully slid in.
    if (showPer != 1)
        return 0;
    // holded is 1 while the music slider is dragged and 2 for the sound slider.
    if (holded == 1 || holded == 2) {
        const float mx = std::clamp(static_cast<float>(mouse->GetX()), SLIDER_LEFT,
                                    SLIDER_LEFT + SLIDER_LENGTH);
        odl = SLIDER_LEFT + SLIDER_LENGTH - mx;
        // The mouse x is clamped to the track. At SLIDER_LEFT, odl equals SLIDER_LENGTH and the
        // volume is 0; at the right end it is 9; halfway along it is 4.5.
        const float volume = std::clamp((1 - odl / SLIDER_LENGTH) * 9, 0.0f, 9.0f);
        (holded == 1 ? musicVol : soundVol) = volume;
        // A drag goes on outside the rows until the button is released.
        if (!mouse->leftHolded)
            holded = 0;
    } else if (mouse->leftHolded) {
        // A press must start inside a 60-px-high strip at the slider's row to begin a drag.
        if (mouse->inRect(SLIDER_LEFT, MUSIC_ROW, SLIDER_LENGTH, 60))
            holded = 1;
        if (mouse->inRect(SLIDER_LEFT, SOUND_ROW, SLIDER_LENGTH, 60))
            holded = 2;
    }
    return 0;
}

void TOptions::_updateKeySliders()
{
    if (!gui)
        return;
    // Leaving key control, or the panel not being fully in, hands the arrows back to the buttons.
    if (!UsingKeys() || showPer != 1) {
        keySlider = 0;
        gui->keyNav = 1;
        return;
    }
    if (!keySlider) {
        // Up from the top row of buttons reaches the sliders above them.
        if (gui->focusShown && !gui->nearestFocusable(0, -1) && KeyHits(KEY_UP)) {
            // Entry lands on the sound slider, the lower of the two, with the gui's arrow
            // navigation switched off.
            keySlider = 2;
            gui->keyNav = 0;
        }
        return;
    }
    // Right counts as +1 and left as -1, and both held together cancel.
    const int step = KeyRepeats(KEY_RIGHT) - KeyRepeats(KEY_LEFT);
    if (step) {
        float &volume = keySlider == 1 ? musicVol : soundVol;
        // The steps the slider shows: whole numbers up to its end.
        volume = std::clamp(std::round(volume) + (step > 0 ? 1.0f : -1.0f), 0.0f, 9.0f);
        // Pushes the music volume to the sound manager.
        SetVolumes();
    }
    const int dy = KeyRepeats(KEY_DOWN) - KeyRepeats(KEY_UP);
    // Up always reaches music, Down from music goes to sound, and Down from sound (or Tab) leaves
    // the sliders.
    if (dy < 0) {
        keySlider = 1;
    } else if (dy > 0 && keySlider == 1) {
        keySlider = 2;
    } else if (dy > 0 || KeyHits(KEY_TAB)) {
        // Down again (or Tab): back to the buttons, from the top one.
        keySlider = 0;
        gui->keyNav = 1;
        // Clearing the focus first makes stepFocus start from the first focusable button.
        gui->focus.reset();
        gui->stepFocus(1);
    }
}

int TOptions::draw()
{
    _drawBack();
    _drawPanel();
    _drawSettings();
    _drawGui();
    _drawFade();
    return 0;
}

int TOptions::_drawBack()
{
    // Paints the calling screen under the panel.
    drawBehind();
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    SetAlpha(alpha);
    SetRotation(0);
    SetScale(1, 1);
    return 0;
}

int TOptions::_drawMyText(const String &text, float x, float y, int r, int g, int b)
{
    SetColor(0, 0, 0);
    // A black copy offset 2 px at half alpha gives every label its shadow.
    SetAlpha(alpha * 0.5f);
    DrawText(text, x + 2, y + 2);
    SetColor(r, g, b);
    SetAlpha(alpha);
    DrawText(text, x, y);
    return 0;
}

int TOptions::_drawPanel()
{
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    // The slide offset moves every part of the panel together.
    const float dy = CountY();
    DrawImage(panel, 512, 768 + dy);
    SetFont(font1);
    // A slider row held by the keys has its label drawn in gold, 255, 214, 120.
    auto centred = [&](const String &text, float y, bool lit) {
        _drawMyText(text, static_cast<float>(512 - TextWidth(text) / 2), y + dy, 255,
                    lit ? 214 : 255, lit ? 120 : 255);
    };
    auto rightAligned = [&](const String &text, float y) {
        _drawMyText(text, static_cast<float>(520 - TextWidth(text)), y + dy, 255, 255, 255);
    };
    centred(txtMusic, 100, keySlider == 1);
    centred(txtSound, 185, keySlider == 2);
    // The widescreen label appears only in fullscreen, like the ratio buttons.
    if (fullscreen)
        rightAligned(txtWidescreen, 270);
    rightAligned(txtCustom, 330);
    rightAligned(txtWindow, 385);
    rightAligned(txtDetail, 440);
    rightAligned(txtSymbols, 495);
    rightAligned(txtLanguage, 550);
    if (!pendingNote.empty()) {
        // In the chosen language's own font: ours may lack its letters.
        SetFont(pendingFont);
        _drawMyText(pendingNote, static_cast<float>(512 - TextWidth(pendingNote) / 2), 600 + dy,
                    251, 231, 166);
    }
    return 0;
}

int TOptions::_drawSettings()
{
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetRotation(0);
    SetScale(1, 1);
    SetBlend(BLEND_ALPHA);
    const float dy = CountY();
    DrawImage(pasek, 241, 150 + dy);
    DrawImage(pasek, 241, 230 + dy);
    const float musicX = SLIDER_LEFT + CountMusicVol() * SLIDER_LENGTH;
    const float soundX = SLIDER_LEFT + CountSoundVol() * SLIDER_LENGTH;
    DrawImage(bar, musicX, 162 + dy);
    DrawImage(bar, soundX, 242 + dy);
    if (keySlider) {
        // The keys' focus: the knob lit as a hovered button is.
        SetBlend(BLEND_LIGHT);
        SetAlpha(alpha * 0.6f);
        // A second copy of the knob in light blend, over the first, shows the key focus.
        DrawImage(bar, keySlider == 1 ? musicX : soundX, (keySlider == 1 ? 162 : 242) + dy);
        SetBlend(BLEND_ALPHA);
    }
    return 0;
}

int TOptions::goMenu()
{
    // 1 is the popup's yes; any other answer leaves the panel open.
    if (AskPopUp(this, txtAreYouSure) == 1) {
        dFade = 1;
        wynik = 1;
    }
    return 0;
}

int TOptions::GoKingdom()
{
    // The screen is black before the kingdom opens. If the kingdom does not ask to leave, the
    // level music returns and the panel fades back in.
    fadeTo(1);
    if (kingdom->mainloop() == 1) {
        // Black already: the panel's loop ends with this frame.
        wynik = 1;
        return 0;
    }
    globalSnd->playLevelMusic();
    fadeTo(0);
    return 0;
}

int TOptions::goCredits()
{
    credits->mainLoop(this);
    return 0;
}

String TOptions::settingsPath() const
{
    // Kept in the user's folder, apart from the game data.
    return userPath + u"/data/settings.txt";
}

int TOptions::LoadSettings()
{
    const String path = settingsPath();
    // On the first start there is no file. 1920x1080 gives 1.78, so the wide layout; 1280x1024
    // gives 1.25, so the square one. The defaults are saved at once.
    if (PathKind(path) == 0) {
        // The first start picks the layout nearer the desktop's shape: the wide
        // one for 16:9 and 16:10 screens, the square one for 4:3 and 5:4.
        const int w = DesktopWidth(), h = DesktopHeight();
        if (w > 0 && h > 0)
            ratio = static_cast<float>(w) / static_cast<float>(h) >= 1.5f ? 1 : 0;
        SaveSettings();
    }
    // If the file still does not exist, the defaults stay in use.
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
        // Every value is stored as a float and truncated back to an int.
        fullscreen = TruncInt(file->getFloat(u"settings::fullscreen", 0));
        soundVol = file->getFloat(u"settings::soundVolume", 0);
        musicVol = file->getFloat(u"settings::musicVolume", 0);
        mouse->isCustom = TruncInt(file->getFloat(u"settings::customMouse", 0));
        ratio = TruncInt(file->getFloat(u"settings::ratio", 0));
        // Files from before the choice existed have no detail: chosen anew.
        const String stored = file->getString(u"settings::detail");
        const int chosen = stored.empty() ? -1 : TruncInt(file->getFloat(u"settings::detail"));
        // -1 leaves the choice to OpenScreen, which decides by renderer.
        detail = chosen == DETAIL_LIGHT || chosen == DETAIL_FULL ? chosen : -1;
        // A language no longer shipped is forgotten: the system's speaks instead.
        chosenLanguage = Trim(file->getString(u"settings::language"));
        if (!chosenLanguage.empty() && !isShippedLanguage(dataPath, chosenLanguage)) {
            Print(u"The settings name a language the game does not ship: " + chosenLanguage);
            chosenLanguage.clear();
        }
        // Any non-zero value reads as 1.
        colorSymbols = TruncInt(file->getFloat(u"settings::colorSymbols", 0)) != 0 ? 1 : 0;
        // Only the music volume is pushed; sound effects read theirs through the hook.
        SetVolumes();
    } catch (const PlatformError &) {
        FatalMessage(PlayerMessage::SettingsUnreadable, path, u"Couldn't load settings file: " + path);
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
    // Volumes are saved truncated: a dragged 4.5 comes back as 4.
    file->setFloat(u"settings::soundVolume", static_cast<float>(TruncInt(soundVol)), 0);
    file->setFloat(u"settings::musicVolume", static_cast<float>(TruncInt(musicVol)), 0);
    file->setFloat(u"settings::colorSymbols", static_cast<float>(colorSymbols), 0);
    // Once chosen, the set in use is kept: the frame watch may have lowered it.
    if (detail >= 0) {
        detail = detailLevel;
        file->setFloat(u"settings::detail", static_cast<float>(detail), 0);
    }
    // Left out when empty, so the next start speaks the running language.
    if (!chosenLanguage.empty())
        file->setString(u"settings::language", chosenLanguage, 0);
    try {
        file->save(path);
    } catch (const PlatformError &) {
        FatalMessage(PlayerMessage::SettingsUnwritable, path, u"Couldn't save settings file: " + path);
    }
    return 0;
}

int TOptions::initScreen()
{
    return OpenScreen();
}

int TOptions::OpenScreen()
{
    // If opening fails, the second driver choice is tried before the fatal message.
    SelectDriver(0, 2);
    if (fullscreen) {
        if (!OpenDisplay(DesktopWidth(), DesktopHeight(), 32, 60, 0)) {
            SelectDriver(1, 2);
            if (!OpenDisplay(DesktopWidth(), DesktopHeight(), 32, 60, 0))
                FatalMessage(PlayerMessage::NoDisplay, String(), u"Couldn't initiate the graphics driver!");
        }
        // The wide layout is 1366 px across; (1366 - 1024) / 2 = 171 px of margin on each side,
        // which becomes the shift of the 1024-wide picture.
        if (ratio) {
            SetLetterbox(1366, 768, LETTERBOX_PLAIN);
            screenShiftX = 171;
        } else {
            SetLetterbox(1024, 768, LETTERBOX_BORDERED);
            screenShiftX = 0;
        }
    } else {
        // A window is always 1024x768 in the square layout.
        ratio = 0;
        if (!OpenDisplay(1024, 768, 0, 60, 0)) {
            SelectDriver(1, 2);
            if (!OpenDisplay(1024, 768, 0, 60, 0))
                FatalMessage(PlayerMessage::NoDisplay, String(), u"Couldn't initiate the graphics driver!");
        }
        SetLetterbox(1024, 768, LETTERBOX_PLAIN);
        screenShiftX = 0;
    }
    // A software renderer fills every pixel on the processor: it starts with
    // the light detail set.
    if (detail < 0)
        detail = IsSoftwareRenderer() ? DETAIL_LIGHT : DETAIL_FULL;
    // The global level follows the stored choice on every reopen.
    detailLevel = detail;
    // The play screen lays its HUD out for the layout the new mode brings.
    if (mainGame && mainGame->isShown)
        mainGame->_prepareGUI();
    return 0;
}

// The button shows the setting; a click takes the other, saved at once.
void TOptions::_updateSymbols()
{
    if (clicked(u"symbols_off") || clicked(u"symbols_on")) {
        // The button shows the current state: clicking symbols_off turns the symbols on.
        colorSymbols = clicked(u"symbols_off") ? 1 : 0;
        SaveSettings();
    }
}

void TOptions::setDetail(int level)
{
    // Any value set here is stored, because SaveSettings writes detail whenever it is not
    // negative.
    detail = level;
    detailLevel = level;
    SaveSettings();
}

int TOptions::SwitchScreen()
{
    if (fullscreen)
        goWindowed();
    else
        goFullscreen();
    // Unlike the panel's buttons, this switch saves at once.
    SaveSettings();
    return 0;
}

int TOptions::SetVolumes()
{
    // Effects need no push: the sound hook reads CountSoundVol itself.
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
    // Returns SetVolumes' result, which is always 0.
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
