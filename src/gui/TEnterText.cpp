/*
 * A modal name-entry dialog drawn over the calling screen. setup loads its texts, GUI, fonts and
 * pictures. mainloop calls prepare, then repeats update, draw, flip and input handling until alpha
 * and dAlpha are both 0, and returns the typed name, or an empty string after a cancel. Typed
 * characters are filtered, upper-cased and capped at MAX_NAME. OK is refused while the name is
 * empty or matches another name from the profileNames hook.
 */
#include "gui/TEnterText.h"

#include "data/TTxtFile.h"
#include "gui/GuiSoundHooks.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"

#include <algorithm>

std::unique_ptr<TEnterText> enterText;

namespace {

// The cursor toggles every 500 ms, so one full on/off cycle takes a second.
constexpr int BLINK_MS = 500;

// The same name as far as the profile list is concerned.
bool sameName(const String &a, const String &b)
{
    // Surrounding spaces and letter case are ignored, so " ann" matches "ANN".
    return ToUpper(Trim(a)) == ToUpper(Trim(b));
}

} // namespace

// Supplies the existing profile names; while it is unset, no name counts as taken.
std::function<std::vector<String>()> TEnterText::profileNames;

int TEnterText::setup()
{
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/profileManager.txt");
    txtEnt = GetTxtLine(texts, 7);
    txtAlready = GetTxtLine(texts, 8);
    txtEd = GetTxtLine(texts, 11);
    gui = CreateGui(dataPath + u"localized/#LANG#/gui/enterText.gui");
    font = GetFont(dataPath + u"gfx/fonts/font.ttf", 36);
    font2 = GetFont(dataPath + u"gfx/fonts/font.ttf", 36);
    panel = LoadReportedImage(dataPath + u"gfx/gui/enterText/panel.png");
    CenterPivot(panel);
    cur = LoadReportedImage(dataPath + u"gfx/gui/entertext/cursor.png");
    forbiddenChars.clear();
    // Each forbidden character is stored as a one-character string, so isAllowed can compare
    // CharString(c) with it.
    for (const char16_t c : String(u"\"{}()[]+-= *!@#$%^&\\/?<>.,:;'"))
        forbiddenChars.push_back(String(1, c));
    return 0;
}

int TEnterText::_drawBack()
{
    if (ekran)
        ekran->draw();
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    DrawImage(panel, 512, 344);
    return 0;
}

int TEnterText::_drawMyText(const String &line, int x, int y, int r, int g, int b)
{
    SetColor(0, 0, 0);
    // A black copy at half alpha, 2 pixels down and right, is drawn first; the coloured text then
    // goes on top.
    SetAlpha(alpha * 0.5f);
    DrawText(line, static_cast<float>(x + 2), static_cast<float>(y + 2));
    SetColor(r, g, b);
    SetAlpha(alpha);
    DrawText(line, static_cast<float>(x), static_cast<float>(y));
    return 0;
}

int TEnterText::_drawEntry()
{
    SetAlpha(alpha);
    SetBlend(BLEND_ALPHA);
    SetColor(255, 255, 255);
    SetFont(font2);
    SetScale(1, 1);
    // An empty starting name means a new name is asked for; otherwise the edit prompt is shown.
    const String &prompt = StartWpis.empty() ? txtEnt : txtEd;
    _drawMyText(prompt, 512 - TextWidth(prompt) / 2, 200, 255, 255, 255);

    SetFont(font);
    const int width = TextWidth(entry);
    _drawMyText(entry, 500 - width / 2, 312, 255, 255, 255);
    if (switchOn == 1) {
        SetScale(1, 1);
        SetColor(255, 255, 255);
        // The cursor sits just after the text: at width 100 the text starts at 450 and the cursor
        // at 550.
        DrawImage(cur, static_cast<float>(500 - width / 2 + width), 317);
    }
    if (exists == 1) {
        SetFont(font2);
        _drawMyText(txtAlready, 520 - TextWidth(txtAlready) / 2, 250, 255, 0, 0);
    }
    return 0;
}

int TEnterText::draw()
{
    _drawBack();
    _drawFade();
    _drawGui();
    _drawEntry();
    return 0;
}

int TEnterText::_updateEntry()
{
    const int now = ClockMillis();
    // time holds the next toggle moment; each toggle pushes it 500 ms ahead.
    if (now > time) {
        time = now + BLINK_MS;
        switchOn = 1 - switchOn;
    }
    if (!gui)
        return 0;
    if (const TGuiObjectPtr cancel = gui->GetObject(u"cancel"))
        cancel->SetState(1, 1);
    const TGuiObjectPtr ok = gui->GetObject(u"ok");
    // OK gets state 0 while the name is taken; otherwise it gets 1 only when the name is not
    // empty.
    if (checkEntry1()) {
        if (ok)
            ok->SetState(0, 0);
        exists = 1;
    } else {
        exists = 0;
        const int usable = entry.empty() ? 0 : 1;
        if (ok)
            ok->SetState(usable, usable);
    }
    return 0;
}

int TEnterText::update()
{
    CommonUpdate();
    _updateAlpha();
    _updateFade();
    _updateGui();
    _updateEntry();
    return 0;
}

int TEnterText::prepare(TEkran *caller, const String &start, const String &, int)
{
    ekran = caller;
    entry = start;
    // Keeps the starting name, so that name is never reported as taken and the prompt can be
    // chosen from it.
    StartWpis = start;
    txtStart = txtEnt;
    // The dialog starts invisible; input is ignored until alpha and dAlpha both reach 1.
    dAlpha = 1;
    alpha = 0;
    dFade = 0;
    _exit = 0;
    exists = 0;
    // Keys typed anywhere earlier wait in the typed queue; an old Escape or
    // Enter must not answer this dialog.
    ClearKeys();
    guiSounds.play(u"show");
    return 0;
}

String TEnterText::mainloop(TEkran *caller, const String &start, const String &spare, int flag)
{
    prepare(caller, start, spare, flag);
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        _controlGUI();
        _controlKeyboard();
    } while (!(alpha == 0 && dAlpha == 0));
    // Clears keys and mouse so the closing Enter or click does not reach the calling screen.
    ClearKeys();
    ClearMouse();
    return entry;
}

int TEnterText::_controlGUI()
{
    // Buttons are ignored until alpha is exactly 1.
    if (alpha != 1 || !gui)
        return 0;
    if (gui->clickedItem(u"OK"))
        goOk();
    if (gui->clickedItem(u"CANCEL"))
        goCancel();
    return 0;
}

bool TEnterText::isAllowed(int character) const
{
    // Printable characters only: a name is written into the profile files and
    // names a folder, and must read back the same.
    if (character < 32 || character == 127 || (character >= 128 && character < 160) ||
        character > 0xFFFF || (character >= 0xD800 && character <= 0xDFFF))
        return false;
    const String typed = CharString(character);
    return std::find(forbiddenChars.begin(), forbiddenChars.end(), typed) == forbiddenChars.end();
}

int TEnterText::_controlKeyboard()
{
    // After a cancel, dAlpha is 0, so no further key is taken while the dialog closes.
    if (alpha != 1 || dAlpha != 1)
        return 0;
    // 0 means no key is waiting.
    const int c = NextTypedChar();
    switch (c) {
    case 0:
        break;
    case KEY_ENTER:
        // Enter on a focused button presses that button instead.
        if (!(gui && (gui->click || gui->ownsEnter())))
            goOk();
        break;
    case KEY_ESCAPE:
        goCancel();
        break;
    case KEY_BACKSPACE:
        if (!entry.empty())
            entry.pop_back();
        break;
    default:
        // The length cap counts UTF-16 units and is checked before the character is added.
        if (isAllowed(c) && static_cast<int>(entry.size()) < MAX_NAME)
            entry += ToUpper(CharString(c));
        break;
    }
    return 0;
}

int TEnterText::goOk()
{
    // A taken or empty name is refused and the dialog stays open.
    if (checkEntry1() || entry.empty())
        return 0;
    alpha = 0;
    dAlpha = 0;
    fade = 0;
    dFade = 0;
    return 0;
}

int TEnterText::goCancel()
{
    // The cleared entry makes mainloop return an empty string; alpha is left as it is.
    entry.clear();
    dAlpha = 0;
    dFade = 0;
    return 0;
}

int TEnterText::checkEntry1() const
{
    // 1 means taken. The starting name never counts, so a profile can be confirmed with its name
    // unchanged.
    if (entry == StartWpis || !profileNames)
        return 0;
    for (const String &name : profileNames())
        if (sameName(name, entry))
            return 1;
    return 0;
}

int TEnterText::checkEntry() const
{
    return checkEntry1();
}
