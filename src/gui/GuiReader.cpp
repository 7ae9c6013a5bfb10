// The description reader of TGui: tokenizer, contents state machine,
// declarations and the property keywords.
#include "data/StringSplit.h"
#include "data/TTxtFile.h"
#include "gui/GuiPath.h"
#include "gui/TDim.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "gui/TRGB.h"
#include "platform/Platform.h"

namespace {

// Blocks nested deeper than this are refused: real layouts use two levels,
// and the reader recurses once per level.
constexpr int MAX_BLOCK_DEPTH = 64;

// Item k of a value list as a float, fallback when the list is shorter.
float itemFloat(const std::vector<String> &items, std::size_t k, float fallback)
{
    // Missing items take the fallback, so rectangleOf("10 20") gives x 10, y 20 and a zero width
    // and height.
    return k < items.size() ? ToFloat(items[k]) : fallback;
}

// Reads the item as an int, then widens it to float for the callers.
float itemInt(const std::vector<String> &items, std::size_t k, int fallback)
{
    return static_cast<float>(k < items.size() ? ToInt(items[k]) : fallback);
}

TDim rectangleOf(const String &value)
{
    const std::vector<String> items = SplitString(value, u" ");
    return CreateDim4(itemFloat(items, 0, 0), itemFloat(items, 1, 0), itemFloat(items, 2, 0),
                      itemFloat(items, 3, 0));
}

// Missing channels read as 255, so "255 0" gives red 255, green 0 and blue 255; the fourth
// argument is always 1.
TRGB colourOf(const String &value)
{
    const std::vector<String> items = SplitString(value, u" ");
    return CreateRGB(itemInt(items, 0, 255), itemInt(items, 1, 255), itemInt(items, 2, 255), 1);
}

// With fewer than two numbers the scale is left as it was, so one lone number changes nothing.
void setScale(std::optional<TScale> &scale, const String &value)
{
    const std::vector<String> items = SplitString(value, u" ");
    if (items.size() >= 2)
        scale = CreateScale(ToFloat(items[0]), ToFloat(items[1]));
}

// Case is ignored; any word but the four gives 0.
int alignOf(const String &value)
{
    const String word = ToUpper(value);
    if (word == u"LEFT")
        return 1;
    if (word == u"UP")
        return 2;
    if (word == u"DOWN")
        return 3;
    if (word == u"RIGHT")
        return 4;
    return 0;
}

} // namespace

// Reports and goes on: nothing here stops the reader.
void GuiError(const String &message)
{
    Print(u"ERROR: " + message);
}

String StripQuotes(const String &text)
{
    return Replace(text, u"\"", u"");
}

// Compared as written, but readEntrys upper-cases names, so state names in a layout match in any
// case. Any other word, a misspelt one included, is the standard state.
int ActionFromString(const String &word)
{
    if (word == u"OVER")
        return ACTION_OVER;
    if (word == u"CLICK")
        return ACTION_CLICK;
    if (word == u"UNACTIVE")
        return ACTION_UNACTIVE;
    return ACTION_STANDARD;
}

// ---- Tokens --------------------------------------------------------------------------

int TGui::AddToken()
{
    // Inside quotes nothing is cut and txt keeps growing, which lets a quoted value span spaces,
    // ";" and line ends. A token takes the line number that is current when it ends.
    const String trimmed = Trim(txt);
    if (trimmed.empty() || quote == 1)
        return 0;
    tokens.push_back(TGuiTOken{line, trimmed});
    txt.clear();
    return 0;
}

// Spaces, line ends and ";" separate tokens. '"' toggles quoting and is never kept, so `a = "10
// 20";` gives the three tokens a, = and 10 20. Line ends inside quotes are dropped but still
// counted.
int TGui::parseTokens(const String &text)
{
    tokens.clear();
    line = 1;
    txt.clear();
    quote = 0;
    for (char16_t c : text) {
        switch (c) {
        case u' ':
            if (quote == 1)
                txt += c;
            else
                AddToken();
            break;
        case u'\n':
            AddToken();
            ++line;
            break;
        case u';':
            AddToken();
            break;
        case u'"':
            quote = 1 - quote;
            break;
        default:
            txt += c;
            break;
        }
    }
    // The last token may end without a separator.
    AddToken();
    return 0;
}

// ---- Contents --------------------------------------------------------------------------

std::unique_ptr<TGuiEntryList> TGui::readEntrys(int depth)
{
    // State 0 takes a name (upper-cased), state 1 wants "=" or "{", and state 2 takes the next
    // token verbatim as the value. A "}" ends the list in any state and drops a half-read entry,
    // so "}" can never be a value.
    auto list = std::make_unique<TGuiEntryList>();
    int state = 0;
    String pending;
    while (!tokens.empty()) {
        const TGuiTOken token = tokens.front();
        tokens.pop_front();
        if (token.txt == u"}")
            return list;
        switch (state) {
        case 0:
            pending = ToUpper(token.txt);
            state = 1;
            break;
        case 1:
            if (token.txt == u"=") {
                state = 2;
            } else if (token.txt == u"{") {
                // Depth counts from the caller's level, so with the limit of 64 a block opened at
                // depth 63 is refused.
                if (depth + 1 >= MAX_BLOCK_DEPTH) {
                    GuiError(u"Blocks nested too deep in line " + IntToString(token.line) + u"!");
                    return nullptr;
                }
                auto block = std::make_unique<TGuiBlock>();
                block->name = pending;
                std::unique_ptr<TGuiEntryList> contents = readEntrys(depth + 1);
                // A failed inner list fails every level above it.
                if (!contents) {
                    GuiError(u"Not enough tokens in line " + IntToString(token.line) + u"!");
                    return nullptr;
                }
                block->entrys = std::move(*contents);
                list->push_back(std::move(block));
                state = 0;
            } else {
                GuiError(u"Expected '=' or '{' but " + token.txt + u" found in line " +
                         IntToString(token.line) + u"!");
                return nullptr;
            }
            break;
        default: {
            auto entry = std::make_unique<TGuiEntry>();
            // `POSITION = "10 20 30 40"` becomes an entry named POSITION with the value 10 20 30
            // 40.
            entry->name = pending;
            entry->value = token.txt;
            list->push_back(std::move(entry));
            state = 0;
            break;
        }
        }
    }
    // Tokens ran out before the closing "}", so every list, the outermost one too, must be closed;
    // the caller reports it.
    return nullptr;
}

// ---- Declarations --------------------------------------------------------------------

int TGui::readObjects()
{
    // Each declaration consumes its own tokens; any other token is passed over one at a time.
    while (!tokens.empty()) {
        const String keyword = ToUpper(tokens.front().txt);
        tokens.pop_front();
        if (keyword == u"OBJECT")
            addObject();
        else if (keyword == u"PROPCLASS")
            addPropClass();
        else if (keyword == u"LUASCRIPT")
            addScript();
    }
    // Every widget is placed before any pin is resolved, so a pin may name a
    // widget declared further down.
    CheckObjectsDims();
    CheckObjectsPins();
    return 0;
}

int TGui::addObject()
{
    // Needs the id, the brace and at least one more token.
    if (tokens.size() <= 2) {
        GuiError(u"Not enough tokens in object declaration!");
        return 0;
    }
    // Ids are upper-cased, matching the upper-cased PINTO lookup in CheckObjectsPins.
    const String objectId = ToUpper(tokens.front().txt);
    tokens.pop_front();
    tokens.pop_front(); // the "{", taken on trust
    const std::unique_ptr<TGuiEntryList> contents = readEntrys();
    if (!contents) {
        GuiError(u"No data for object '" + objectId + u"'!");
        return 0;
    }
    // The first record holds the plain entries and becomes the standard look; the rest are state
    // records.
    std::vector<TPropertiesPtr> records = ReadProperties(*contents);
    const TPropertiesPtr standard = records.front();
    // Defaults are filled in before the record goes to the object.
    CheckStandardData(*standard);
    records.erase(records.begin());
    GiveObjectData(standard, std::move(records), objectId);
    return 0;
}

int TGui::addPropClass()
{
    if (tokens.size() <= 2)
        return 0;
    // The class name is kept as written, unlike object ids.
    const String name = tokens.front().txt;
    tokens.pop_front();
    tokens.pop_front();
    const std::unique_ptr<TGuiEntryList> contents = readEntrys();
    if (!contents)
        return 0;
    // Only the record of plain entries is kept; state blocks and action entries inside a class are
    // read but dropped.
    const TPropertiesPtr standard = ReadProperties(*contents).front();
    standard->id = name;
    propClasses.push_back(standard);
    return 0;
}

int TGui::addScript()
{
    if (tokens.size() <= 2)
        return 0;
    // The quote-stripped name, not the resolved path, names the chunk in Lua's messages.
    const String named = StripQuotes(tokens.front().txt);
    tokens.pop_front();
    const String path = resolve(named);
    String source;
    try {
        // A path of any kind other than the accepted one is reported the same way as a failed
        // read.
        if (PathKind(path) != 1)
            throw PlatformError("missing");
        source = LoadBytesText(path);
    } catch (const PlatformError &) {
        GuiError(u"Couldn't read script file '" + path + u"'!");
        return 0;
    }
    // Null when the source does not compile; CreateLuaObject has already reported that.
    TLuaObjectPtr script = CreateLuaObject(std::make_shared<TLuaClass>(source, named));
    if (!script)
        return 0;
    // A later LUASCRIPT replaces the earlier one. "start" runs at once and does nothing if the
    // script defines no such function.
    luaObject = script;
    luaObject->Invoke(u"start");
    return 0;
}

// ---- Property records ------------------------------------------------------------------

std::vector<TPropertiesPtr> TGui::ReadProperties(const TGuiEntryList &contents)
{
    // `OVER { ALPHA = 0.5 }` adds a state record with action OVER, and `CLICK = pressed` adds a
    // copy of the class pressed with action CLICK. Both are added in the order they appear.
    std::vector<TPropertiesPtr> records{ReadPropertiesOnly(contents)};
    for (const std::unique_ptr<TGuiEntry> &item : contents) {
        if (const auto *block = dynamic_cast<const TGuiBlock *>(item.get())) {
            TPropertiesPtr state = ReadPropertiesOnly(block->entrys);
            // A block with a name other than OVER, CLICK or UNACTIVE still adds a record, with the
            // standard action.
            state->action = ActionFromString(block->name);
            records.push_back(state);
        } else if (const int action = ActionFromString(item->name); action != ACTION_STANDARD) {
            addPropertiesClassToList(records, *item, action);
        }
    }
    return records;
}

TPropertiesPtr TGui::ReadPropertiesOnly(const TGuiEntryList &contents)
{
    TPropertiesPtr props = NewProperties();
    // Blocks are skipped and entries apply in order. A later entry overwrites an earlier one of
    // the same name, and entries after a PROPCLASS are applied on top of the copied class.
    for (const std::unique_ptr<TGuiEntry> &item : contents)
        if (!dynamic_cast<const TGuiBlock *>(item.get()))
            applyProperty(*props, item->name, item->value);
    return props;
}

void TGui::applyProperty(TProperties &props, const String &name, const String &value)
{
    // Names arrive upper-cased from readEntrys; an unknown name is ignored.
    if (name == u"PROPCLASS") {
        if (const TPropertiesPtr propClass = GetPropertiesClass(value))
            props.copyFromProperties(*propClass);
    } else if (name == u"GFX") {
        // #LANG# is replaced by the current language before resolving, so "#LANG#/b.png" under
        // folder gui with language en loads gui/en/b.png.
        props.img = GetGfx(resolve(Replace(value, u"#LANG#", language)), IMAGE_DEFAULT_FLAGS);
        MidHandleImg(props.img);
    } else if (name == u"POSITION") {
        props.dim = rectangleOf(value);
    } else if (name == u"ADDDIM") {
        props.addDim = rectangleOf(value);
    } else if (name == u"TEXTADDDIM") {
        props.textAddDim = rectangleOf(value);
    } else if (name == u"RGB") {
        props.rgb = colourOf(value);
    } else if (name == u"TEXTRGB") {
        props.tRgb = colourOf(value);
    } else if (name == u"TEXTOUTLINE") {
        props.outRgb = colourOf(value);
    } else if (name == u"SCALE") {
        setScale(props.scale, value);
    } else if (name == u"TEXTSCALE") {
        setScale(props.tScale, value);
    } else if (name == u"ALPHA") {
        props.alpha = CreateAlpha(ToFloat(value));
    } else if (name == u"TEXTALPHA") {
        props.tAlpha = CreateAlpha(ToFloat(value));
    } else if (name == u"TEXTSHADOW") {
        const std::vector<String> items = SplitString(value, u" ");
        // An empty value, or one whose third number is zero ("2 3" or "2 3 0"), clears the shadow;
        // "2 3 0.5" sets one.
        const float a = itemFloat(items, 2, 0);
        if (items.empty() || a == 0)
            props.tShadow.reset();
        else
            props.tShadow = TShadow{itemInt(items, 0, 0), itemInt(items, 1, 0), a};
    } else if (name == u"TXT") {
        props.txt = resolveText(value);
    } else if (name == u"FONT") {
        const std::vector<String> items = SplitString(value, u"|");
        const String file = items.empty() ? String() : items[0];
        // "font.ttf|24" gives size 24 with the file resolved against the folder; without "|" the
        // size is 0.
        props.font = GetFont(resolve(file), items.size() > 1 ? ToInt(items[1]) : 0);
    } else if (name == u"ALIGN") {
        props.dimAlign = alignOf(value);
    } else if (name == u"PINTO") {
        // Kept as text, because it is looked up only after every object exists.
        props.pinToString = value;
    } else if (name == u"STEPDELTA") {
        props.stepP = ToFloat(value);
    } else if (name == u"LUAONCLICK") {
        props.onClick = value;
    } else if (name == u"LUAONOVER") {
        props.onOver = value;
    }
}

int TGui::addPropertiesClassToList(std::vector<TPropertiesPtr> &list, const TGuiEntry &entry,
                                   int action)
{
    // A copy, so setting its action leaves the stored class untouched.
    const TPropertiesPtr copy = CopyProperties(GetPropertiesClass(entry.value));
    if (!copy) {
        GuiError(u"Couldn't find properties class '" + entry.value + u"'!");
        return 0;
    }
    copy->action = action;
    list.push_back(copy);
    return 0;
}

int TGui::CheckStandardData(TProperties &standard)
{
    // Only the standard record gets defaults; state records keep their unset fields.
    if (!standard.rgb)
        standard.rgb = CreateRGB(255, 255, 255, 1);
    if (!standard.scale)
        standard.scale = CreateScale(1, 1);
    if (!standard.alpha)
        standard.alpha = CreateAlpha(1);
    if (!standard.addDim)
        standard.addDim = CreateDim(0, 0);
    // Text defaults are set only when the standard record has text.
    if (!standard.txt.empty()) {
        if (!standard.tScale)
            standard.tScale = CreateScale(1, 1);
        if (!standard.tAlpha)
            standard.tAlpha = CreateAlpha(1);
        if (!standard.tRgb)
            standard.tRgb = CreateRGB(255, 255, 255, 1);
    }
    return 0;
}

int TGui::GiveObjectData(const TPropertiesPtr &standard, std::vector<TPropertiesPtr> states,
                         const String &objectId)
{
    auto object = std::make_shared<TGuiObject>();
    object->standardProps = standard;
    // Both start as the same record, so the object begins in its standard look.
    object->actProps = standard;
    object->stepDelta = standard->stepP;
    object->id = objectId;
    object->properties = std::move(states);
    object->InitDim();
    objects.push_back(object);
    return 0;
}

int TGui::CheckObjectsDims()
{
    // Runs once all declarations are read.
    for (const TGuiObjectPtr &object : objects)
        object->InitObject();
    return 0;
}

int TGui::CheckObjectsPins()
{
    for (const TGuiObjectPtr &object : objects) {
        const String &target = object->standardProps->pinToString;
        // Objects already pinned and those without PINTO are left alone.
        if (target.empty() || object->pinTo.lock())
            continue;
        object->PinMeTo(GetObject(ToUpper(target)));
    }
    return 0;
}

String TGui::resolve(const String &path) const
{
    // The frame name after "|" is not part of the path.
    const std::size_t bar = path.find(u'|');
    // With folder gui/main, "../a.png|2" gives gui/a.png|2.
    if (bar != String::npos)
        return ResolveGuiPath(folder, path.substr(0, bar)) + path.substr(bar);
    return ResolveGuiPath(folder, path);
}

String TGui::resolveText(const String &value) const
{
    // Only text in brackets longer than five characters is a reference, so "[a|1]" is shown as
    // written.
    if (!(value.size() > 5 && value.front() == u'[' && value.back() == u']'))
        return value;
    const String inside = value.substr(1, value.size() - 2);
    const std::size_t bar = inside.find(u'|');
    if (bar == String::npos)
        return GetTxtRef(value);
    // With folder gui, "[txt/menu.txt|3]" becomes "[gui/txt/menu.txt|3]"; a reference without "|"
    // goes on unchanged.
    return GetTxtRef(u"[" + ResolveGuiPath(folder, inside.substr(0, bar)) + inside.substr(bar) + u"]");
}
