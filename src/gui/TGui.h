#pragma once

#include "gui/LuaScript.h"
#include "gui/TGuiObject.h"
#include "gui/TProperties.h"
#include "platform/Strings.h"

#include <deque>
#include <memory>
#include <set>
#include <vector>

// A screen's widget layout, read from a ".gui" description: widgets (OBJECT),
// named reusable looks (PROPCLASS) and a script (LUASCRIPT). The layout updates
// and draws its widgets every frame; screens find a widget by id and ask which
// widget was clicked or is under the mouse.
//
// The description language: tokens separated by blanks, line breaks and ";"
// (TAB and CR belong to a token and are trimmed off its ends); a double quote
// switches quoting on and off, inside which blanks belong to the token and
// line breaks and ";" vanish. Contents in braces are entries `NAME = value`
// and blocks `NAME { ... }`. Reader problems are printed as "ERROR: " lines
// and reading goes on; nothing stops the game.

// One token of a description and the line it ended on.
class TGuiTOken {
public:
    int line = 0;
    String txt;
};

// `NAME = value`: the name upper-cased, the value as written.
class TGuiEntry {
public:
    virtual ~TGuiEntry() = default;
    String name;
    String value;
};

using TGuiEntryList = std::vector<std::unique_ptr<TGuiEntry>>;

// `NAME { contents }`.
class TGuiBlock : public TGuiEntry {
public:
    TGuiEntryList entrys;
};

class TGui {
public:
    // Drops every widget and property class; the script stays.
    int Clear();
    int setGuiAlpha(float a);
    int setLuaUpdate(int flag);
    // "ob.id = " + id for every widget (a diagnostic).
    int printObjects() const;
    int show();
    int hide();

    // The first widget whose id matches ignoring case. A missing one is
    // reported once per id ("ERROR: " line) and gives null: screens call this
    // with ids their layout should hold and do nothing when it does not.
    TGuiObjectPtr GetObject(const String &id);
    // The same without a report, for widgets a layout may leave out.
    TGuiObjectPtr FindObject(const String &id) const;
    // The first property class whose name matches ignoring case, or null.
    TPropertiesPtr GetPropertiesClass(const String &name) const;

    // Reads a description (path may hold "#LANG#") and adds its contents to
    // this layout. Paths inside it are relative to its folder.
    int LoadMe(const String &path);

    // Mouse state of every widget; records the widget under the mouse and the
    // one clicked in this frame (the later in the list wins). While the keys
    // are in use, the arrows and Tab move a focus over the buttons and Enter
    // presses the focused one.
    int update();
    // Moves the focus as an arrow would: dx, dy of -1, 0 or 1. The first press
    // only shows the focus where it was (or on the first button).
    void moveFocus(int dx, int dy);
    // The button an arrow would move the shown focus to; null at the edge.
    TGuiObjectPtr nearestFocusable(int dx, int dy) const;
    // The next or previous button in the layout's order (Tab, Shift+Tab).
    void stepFocus(int step);
    // Gives the focus to a widget (by id; nothing when there is none), shown
    // when the keys are in use.
    void setFocus(const String &id);
    // A button shows the keys' focus and takes Enter.
    bool ownsEnter() const { return keyNav && focusShown && focusUsable(); }
    int draw();
    // 1 when the last update recorded a clicked widget with this id (any case).
    int clickedItem(const String &id) const;
    int overItem(const String &id) const;
    // Slide offset of every widget (see TGuiObject::VectorMe).
    int VectorMe(float dx, float dy, float t);
    // Moves every widget's hit rectangle and centre.
    int MoveObjects(float dx, float dy);

    // The tokenizer and the contents reader, exposed for the reader's tests.
    int parseTokens(const String &text);
    // Entries and blocks up to the "}" that closes the current block; null when
    // the tokens run out first (or a syntax error ends the block).
    std::unique_ptr<TGuiEntryList> readEntrys(int depth = 0);

    std::vector<TGuiObjectPtr> objects; // drawing order
    std::vector<TPropertiesPtr> propClasses;
    TGuiObjectPtr over;
    TGuiObjectPtr click;
    TGuiObjectPtr holded;
    TGuiObjectPtr focus;
    // The keys move the focus over this layout (the play screen's buttons rest
    // as the keys play the grid); arrows (horizontal, vertical) that the screen
    // answers itself are left to it.
    int keyNav = 1;
    int arrowsLeftRight = 1, arrowsUpDown = 1;
    // The focus is shown: the keys moved it since the mouse was last used.
    int focusShown = 0;
    int visible = 1;
    String id;
    std::deque<TGuiTOken> tokens;
    String txt;
    int line = 0;
    int quote = 0;
    String myPath; // the description last read, "#LANG#" replaced
    String MyUrl;  // what the layout was created from, for reloading
    int mustUpdateLua = 0;
    TLuaObjectPtr luaObject;

private:
    void updateFocus();
    bool focusUsable() const;
    // Shows the focus; an Enter hit from before it showed is not for it.
    void showFocus();
    int lastFrame = -1; // KeyNavFrame of the last update
    int AddToken();
    int readObjects();
    int addObject();
    int addPropClass();
    int addScript();
    std::vector<TPropertiesPtr> ReadProperties(const TGuiEntryList &contents);
    TPropertiesPtr ReadPropertiesOnly(const TGuiEntryList &contents);
    void applyProperty(TProperties &props, const String &name, const String &value);
    int addPropertiesClassToList(std::vector<TPropertiesPtr> &list, const TGuiEntry &entry,
                                 int action);
    int CheckStandardData(TProperties &standard);
    int GiveObjectData(const TPropertiesPtr &standard, std::vector<TPropertiesPtr> states,
                       const String &objectId);
    int CheckObjectsDims();
    int CheckObjectsPins();
    // A path named in the description, taken relative to its folder.
    String resolve(const String &path) const;
    String resolveText(const String &value) const;

    String folder;                  // of the description being read
    std::set<String> reportedMissing; // ids GetObject has reported
};

using TGuiPtr = std::shared_ptr<TGui>;

// An Enter hit for the screen's own use (its default button), read only while
// no button of its layout shows the keys' focus: then Enter is the focused
// button's, however late in the frame it arrives.
bool EnterForScreen(const TGui *gui);

// A new layout read from path (usually dataPath + "localized/#LANG#/gui/x.gui").
TGuiPtr CreateGui(const String &path);

// Prints "ERROR: " + message on the standard output.
void GuiError(const String &message);
// text without its double quotes.
String StripQuotes(const String &text);
// 1 "OVER", 2 "CLICK", 3 "UNACTIVE", otherwise 0 (case-sensitive).
int ActionFromString(const String &word);
