/*
 * Runs a screen's widget layout: CreateGui builds one and reads its description. Each frame,
 * update clears the recorded over, clicked and held widgets, moves the keyboard focus, and lets
 * every widget update itself, keeping the last one found under the mouse or clicked. draw then
 * paints the widgets in list order. The focus is a widget pointer kept across frames and checked
 * against the widget list before it is used. Arrows move it through nearestFocusable and Tab
 * through stepFocus; Enter becomes a click on the focused widget only once the focus is shown.
 */
#include "gui/TGui.h"

#include "data/TTxtFile.h"
#include "gui/GuiSoundHooks.h"
#include "platform/Platform.h"
#include "screen/Globals.h"
#include "screen/KeyNav.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace {
constexpr int KEY_L = 76;
}

// MyUrl keeps the path still holding "#LANG#", so a reload substitutes whatever language is
// current then.
TGuiPtr CreateGui(const String &path)
{
    auto gui = std::make_shared<TGui>();
    gui->MyUrl = path;
    gui->LoadMe(path);
    return gui;
}

int TGui::Clear()
{
    objects.clear();
    propClasses.clear();
    over.reset();
    click.reset();
    holded.reset();
    focus.reset();
    focusShown = 0;
    // Emptying the set means an id still missing after a reload is reported once more.
    reportedMissing.clear();
    return 0;
}

int TGui::setGuiAlpha(float a)
{
    for (const TGuiObjectPtr &object : objects)
        object->alpha = a;
    return 0;
}

int TGui::setLuaUpdate(int flag)
{
    mustUpdateLua = flag;
    return 0;
}

int TGui::printObjects() const
{
    for (const TGuiObjectPtr &object : objects)
        Print(u"ob.id = " + object->id);
    return 0;
}

int TGui::show()
{
    visible = 1;
    return 0;
}

int TGui::hide()
{
    visible = 0;
    return 0;
}

TGuiObjectPtr TGui::FindObject(const String &objectId) const
{
    for (const TGuiObjectPtr &object : objects)
        if (EqualsNoCase(object->id, objectId))
            return object;
    return nullptr;
}

TGuiObjectPtr TGui::GetObject(const String &objectId)
{
    TGuiObjectPtr object = FindObject(objectId);
    // insert(...).second is true only the first time this upper-cased id is seen, so each missing
    // id prints one error however often a screen asks for it. Upper-casing matches FindObject's
    // case-blind lookup.
    if (!object && reportedMissing.insert(ToUpper(objectId)).second)
        GuiError(u"Couldn't find object '" + objectId + u"' in '" + myPath + u"'!");
    return object;
}

TPropertiesPtr TGui::GetPropertiesClass(const String &name) const
{
    for (const TPropertiesPtr &propClass : propClasses)
        if (EqualsNoCase(propClass->id, name))
            return propClass;
    return nullptr;
}

int TGui::LoadMe(const String &path)
{
    const String resolved = Replace(path, u"#LANG#", language);
    String text;
    try {
        // A UTF-8 byte-order mark lets a layout hold letters beyond Latin-1.
        text = LoadText(resolved);
    } catch (const PlatformError &) {
        // The screen still runs: its widgets are missing and say so when looked up.
        GuiError(u"Couldn't read GUI description '" + resolved + u"'!");
        return 0;
    }
    // These are set only after a successful read, so a failed read keeps the path and folder of
    // any description read before it.
    myPath = resolved;
    folder = FolderOf(resolved);
    // The token queue must be filled before readObjects consumes it.
    parseTokens(text);
    readObjects();
    return 0;
}

int TGui::update()
{
    if (!visible)
        return 0;
    // Cleared every frame so that clickedItem and overItem report only this frame's widgets.
    over.reset();
    click.reset();
    holded.reset();
    updateFocus();
    for (const TGuiObjectPtr &object : objects) {
        // Set before the widget's own update, which treats a focused widget as being under the
        // mouse.
        object->focused = focusShown && object == focus;
        object->update();
        if (object->over)
            over = object;
        if (object->clicked)
            click = object;
    }
    // Enter presses the focused button, once the keys have shown the focus;
    // before that it keeps the meaning the screen gives it.
    if (!click && focusShown && focusUsable() && KeyHits(KEY_ENTER)) {
        click = focus;
        // The widget itself also reports the click, as a mouse release would.
        focus->clicked = 1;
    }
    if (click) {
        assert(guiSounds.click && "the sound manager is created at start-up");
        // Plays at most once per frame, however many widgets report a click.
        guiSounds.click();
    }
    if (guiCheats && KeyHeld(KEY_LCONTROL) && KeyHits(KEY_L)) {
        // With the cheats flag on, Ctrl+L rereads the layout.
        Clear();
        LoadMe(MyUrl);
    }
    return 0;
}

bool EnterForScreen(const TGui *gui)
{
    // While a focused button owns Enter, the key is not read here at all, so the hit stays for the
    // layout's own update.
    if (gui && gui->visible && gui->ownsEnter())
        return false;
    return KeyHits(KEY_ENTER) != 0;
}

bool TGui::focusUsable() const
{
    // The focus must still be focusable and still be one of this layout's widgets.
    if (!focus || !focus->isFocusable())
        return false;
    for (const TGuiObjectPtr &object : objects)
        if (object == focus)
            return true;
    return false;
}

void TGui::setFocus(const String &objectId)
{
    if (TGuiObjectPtr object = FindObject(objectId))
        focus = object;
}

void TGui::showFocus()
{
    if (!focusShown)
        KeyHits(KEY_ENTER);
    focusShown = 1;
}

void TGui::updateFocus()
{
    const int frame = KeyNavFrame();
    // More than one navigation frame since the last update means the layout was not updated for a
    // while. For example, lastFrame 10 and frame 12 gives 11 < 12, so the focus is hidden. Frame
    // 11 keeps it.
    const bool away = lastFrame + 1 < frame;
    lastFrame = frame;
    if (!keyNav || !UsingKeys() || away) {
        focusShown = 0;
        // When only "away" applies, navigation goes on, so the next arrow or Tab shows the focus
        // again.
        if (!keyNav || !UsingKeys())
            return;
    }
    // A toggle pressed gives way to its twin in the same place (On for Off):
    // the focus stays where it was.
    if (focus && !focus->visible)
        for (const TGuiObjectPtr &object : objects)
            if (object != focus && object->visible && std::fabs(object->dim.cx - focus->dim.cx) < 1 &&
                std::fabs(object->dim.cy - focus->dim.cy) < 1) {
                focus = object;
                break;
            }
    if (arrowsLeftRight) {
        // Only the sign is used, so the focus moves at most one step per axis per frame.
        const int dx = KeyRepeats(KEY_RIGHT) - KeyRepeats(KEY_LEFT);
        if (dx)
            moveFocus(dx > 0 ? 1 : -1, 0);
    }
    if (arrowsUpDown) {
        const int dy = KeyRepeats(KEY_DOWN) - KeyRepeats(KEY_UP);
        if (dy)
            moveFocus(0, dy > 0 ? 1 : -1);
    }
    // Each Tab a step, backwards with Shift down when it was pressed.
    const int back = KeyShiftedHits(KEY_TAB);
    const int tabs = KeyHits(KEY_TAB);
    // The first `back` hits step backwards. For example, 3 Tab hits with 1 shifted give one step
    // back, then two forward.
    for (int k = 0; k < tabs; ++k)
        stepFocus(k < back ? -1 : 1);
}

void TGui::stepFocus(int step)
{
    std::vector<TGuiObjectPtr> buttons;
    // at ends as the focus's index among the focusable buttons, or -1 when the focus is not one of
    // them.
    int at = -1;
    for (const TGuiObjectPtr &object : objects)
        if (object->isFocusable()) {
            if (object == focus)
                at = static_cast<int>(buttons.size());
            buttons.push_back(object);
        }
    if (buttons.empty())
        return;
    const int n = static_cast<int>(buttons.size());
    if (at < 0)
        focus = buttons[step > 0 ? 0 : n - 1];
    else if (focusShown)
        focus = buttons[static_cast<std::size_t>(((at + step) % n + n) % n)];
    showFocus();
}

void TGui::moveFocus(int dx, int dy)
{
    // A lost or unusable focus restarts on the first focusable button.
    if (!focusUsable()) {
        focus.reset();
        stepFocus(1);
        return;
    }
    if (!focusShown) {
        showFocus();
        return;
    }
    if (TGuiObjectPtr next = nearestFocusable(dx, dy))
        focus = next;
}

TGuiObjectPtr TGui::nearestFocusable(int dx, int dy) const
{
    if (!focusUsable())
        return nullptr;
    // The nearest button that way, with sideways distance counting double so
    // that a row or column is followed before a jump across.
    TGuiObjectPtr best;
    float bestScore = std::numeric_limits<float>::max();
    for (const TGuiObjectPtr &object : objects) {
        if (object == focus || !object->isFocusable())
            continue;
        // Centres are computed from x and w rather than read from cx.
        const float ax = object->dim.x + object->dim.w / 2 - (focus->dim.x + focus->dim.w / 2);
        const float ay = object->dim.y + object->dim.h / 2 - (focus->dim.y + focus->dim.h / 2);
        const float along = ax * static_cast<float>(dx) + ay * static_cast<float>(dy);
        const float across = std::fabs(dx != 0 ? ay : ax);
        // along is the distance ahead in the arrow's direction; anything less than 1 pixel ahead
        // is behind or level and is skipped.
        if (along < 1)
            continue;
        // Moving right: a button 100 ahead and 20 across scores 140, and one 60 ahead and 50
        // across scores 160, so the first is chosen.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = object;
        }
    }
    return best;
}

int TGui::draw()
{
    if (!visible)
        return 0;
    for (const TGuiObjectPtr &object : objects)
        object->draw();
    return 0;
}

int TGui::clickedItem(const String &objectId) const
{
    return click && EqualsNoCase(click->id, objectId);
}

int TGui::overItem(const String &objectId) const
{
    return over && EqualsNoCase(over->id, objectId);
}

int TGui::VectorMe(float dx, float dy, float t)
{
    for (const TGuiObjectPtr &object : objects)
        object->VectorMe(dx, dy, t);
    return 0;
}

int TGui::MoveObjects(float dx, float dy)
{
    for (const TGuiObjectPtr &object : objects) {
        // Only dim moves; standardProps is unchanged, so a later InitObject puts the widget back
        // at its described place.
        object->dim.x += dx;
        object->dim.cx += dx;
        object->dim.y += dy;
        object->dim.cy += dy;
    }
    return 0;
}
