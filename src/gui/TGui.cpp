#include "gui/TGui.h"

#include "data/TTxtFile.h"
#include "platform/Platform.h"
#include "screen/Globals.h"

#include <cassert>

GuiSoundHooks guiSounds;

namespace {
constexpr int KEY_L = 76;
}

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
    myPath = resolved;
    folder = FolderOf(resolved);
    parseTokens(text);
    readObjects();
    return 0;
}

int TGui::update()
{
    if (!visible)
        return 0;
    over.reset();
    click.reset();
    holded.reset();
    for (const TGuiObjectPtr &object : objects) {
        object->update();
        if (object->over)
            over = object;
        if (object->clicked)
            click = object;
    }
    if (click) {
        assert(guiSounds.click && "the sound manager is created at start-up");
        guiSounds.click();
    }
    if (guiCheats && KeyHeld(KEY_LCONTROL) && KeyHits(KEY_L)) {
        Clear();
        LoadMe(MyUrl);
    }
    return 0;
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
        object->dim.x += dx;
        object->dim.cx += dx;
        object->dim.y += dy;
        object->dim.cy += dy;
    }
    return 0;
}
