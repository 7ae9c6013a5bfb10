/*
 * Tests how a layout's LUASCRIPT line loads a script into an instance of its own, runs its start
 * function once per read, and reports compile, runtime, budget and missing-file failures while the
 * rest of the layout still loads. Also checks that Invoke passes its arguments, that each instance
 * keeps its own globals, and that click snippets are stored, not run.
 */
#include "GuiFixture.h"

#include "gui/LuaScript.h"
#include "screen/TMouse.h"

namespace {

class LuaScriptTest : public GuiFixture {
protected:
    // Scripts sit beside the layouts: the missing-file message shows a LUASCRIPT name resolved in
    // that same folder.
    void writeScript(const std::string &name, const std::string &source)
    {
        writeFile("Game/localized/en/gui/" + name, source);
    }
};

TEST_F(LuaScriptTest, StartRunsOnceWhenTheLayoutIsReadAndAgainOnReload)
{
    writeScript("hello.lua", "count = (count or 0) + 1\n"
                             "function start() print('start ' .. count .. ' ' .. string.upper('ok')) end\n");
    const TGuiPtr gui = load("LUASCRIPT hello.lua\nOBJECT a { TXT = x }\n");
    EXPECT_EQ(output, "start 1 OK\n");
    EXPECT_TRUE(gui->luaObject);
    EXPECT_TRUE(gui->FindObject(u"a"));

    testing::internal::CaptureStdout();
    gui->Clear();
    // The reload goes through the URL the first load used, so the same script file is read again.
    gui->LoadMe(gui->MyUrl);
    // A fresh instance: its globals start again.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "start 1 OK\n");
}

TEST_F(LuaScriptTest, ASecondScriptReplacesTheFirstAfterItsOwnStart)
{
    writeScript("one.lua", "mine = 'one'\nfunction start() print('one') end\nfunction who() print(mine) end\n");
    writeScript("two.lua", "function start() print('two', mine) end\nfunction who() print('two') end\n");
    // The second name is quoted: quoted and bare file names are both read.
    const TGuiPtr gui = load("LUASCRIPT one.lua\nLUASCRIPT \"two.lua\"\nOBJECT a { TXT = x }\n");
    // Each instance has its own globals: two does not see one's.
    EXPECT_EQ(output, "one\ntwo\tnil\n");
    testing::internal::CaptureStdout();
    gui->luaObject->Invoke(u"who");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "two\n");
}

TEST_F(LuaScriptTest, ScriptFailuresAreReportedAndReadingGoesOn)
{
    struct Case {
        const char *what;
        const char *source;
        const char *printed;
        bool instance;
    };
    // Each case gives what is printed and whether an instance survives. A compile failure leaves
    // none; a failure in the chunk or in start keeps one, and after a chunk error start still
    // runs, printing after the error.
    const Case cases[] = {
        {"does not compile", "function start(",
         "Error loading script :\nbad.lua:1: <name> or '...' expected near '<eof>'\n", false},
        {"fails while its chunk runs", "function start() print('started') end\nerror('boom')\n",
         "ERROR\nbad.lua:2: boom\nstarted\n", true},
        {"fails in start", "function start() local t = nil; return t.x end\n",
         "ERROR\nbad.lua:1: attempt to index local 't' (a nil value)\n", true},
        {"has no start", "x = 1\n", "", true},
        {"start is not a function", "start = 5\n", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeScript("bad.lua", c.source);
        const TGuiPtr gui = load("LUASCRIPT bad.lua\nOBJECT a { TXT = x }\n");
        EXPECT_EQ(output, c.printed);
        EXPECT_EQ(static_cast<bool>(gui->luaObject), c.instance);
        EXPECT_TRUE(gui->FindObject(u"a"));
    }
}

TEST_F(LuaScriptTest, AScriptThatNeverEndsIsStopped)
{
    // A small budget keeps the loops short; the previous value is returned and put back at the end
    // for later tests.
    const long long old = SetLuaInstructionBudget(2'000'000);
    const char *sources[] = {
        "function start() while true do end end\n",
        "while true do end\n",
        // Catching the stop does not help: it comes again at once.
        "function start() while true do pcall(function() while true do end end) end end\n",
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        writeScript("loop.lua", source);
        const TGuiPtr gui = load("LUASCRIPT loop.lua\nOBJECT a { TXT = x }\n");
        // The same message whether the loop is in start, in the chunk itself, or behind pcall.
        EXPECT_EQ(output, "ERROR\nscript stopped: it ran for more than 2000000 instructions\n");
        EXPECT_TRUE(gui->FindObject(u"a"));
    }
    SetLuaInstructionBudget(old);
}

TEST_F(LuaScriptTest, AMissingScriptFileIsAGuiError)
{
    const TGuiPtr gui = load("LUASCRIPT none.lua\nOBJECT a { TXT = x }\n");
    EXPECT_EQ(output, "ERROR: Couldn't read script file 'Game/localized/en/gui/none.lua'!\n");
    EXPECT_FALSE(gui->luaObject);
    EXPECT_TRUE(gui->FindObject(u"a"));
}

TEST_F(LuaScriptTest, ALastScriptLineIsSkipped)
{
    writeScript("hello.lua", "function start() print('ran') end\n");
    // Among the last two tokens of the file: not honoured.
    const TGuiPtr gui = load("OBJECT a { TXT = x }\nLUASCRIPT hello.lua\n");
    EXPECT_EQ(output, "");
    EXPECT_FALSE(gui->luaObject);
}

TEST_F(LuaScriptTest, InvokedFunctionsGetTheirArguments)
{
    // Built directly from source, without a layout, so its functions can be called by name.
    auto script = CreateLuaObject(std::make_shared<TLuaClass>(
        u"function add(a, b, s, t) print(a + b, s, #t, t[3], self == _G, super.print) end\n"
        "function setGlobal() shared = 1 end\n"));
    ASSERT_TRUE(script);
    testing::internal::CaptureStdout();
    // The vector arrives as a table (#t is 3, t[3] is 7), the UTF-8 string unchanged, self is not
    // _G, and super.print is nil.
    EXPECT_TRUE(script->Invoke(u"add", {1, 2.5, String(u"zażółć"), std::vector<double>{1, 2, 7}}));
    script->Invoke(u"setGlobal");
    // Standard functions are not the script's own: invoking one does nothing.
    script->Invoke(u"print", {String(u"not printed")});
    // Only add printed: setGlobal prints nothing and print was not run.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "3.5\tzażółć\t3\t7\tfalse\tnil\n");
    EXPECT_TRUE(script->HasFunction(u"add"));
    EXPECT_FALSE(script->HasFunction(u"print"));
    // Assignments stay in the script's environment.
    auto other = CreateLuaObject(std::make_shared<TLuaClass>(u"function show() print(shared) end\n"));
    testing::internal::CaptureStdout();
    other->Invoke(u"show");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "nil\n");
}

TEST_F(LuaScriptTest, ClickSnippetsAreStoredNotRun)
{
    // The LUAONCLICK and LUAONOVER texts are read into the widget's standard properties.
    const TGuiPtr gui = load("OBJECT b {\n TXT = Button\n POSITION = \"100 100 0 0\"\n"
                             " LUAONCLICK = \"print('clicked')\"\n LUAONOVER = \"print('over')\"\n}\n");
    const TGuiObjectPtr b = gui->GetObject(u"b");
    EXPECT_EQ(b->standardProps->onClick, u"print('clicked')");
    testing::internal::CaptureStdout();
    mouse->x = b->dim.x + 1;
    mouse->y = b->dim.y + 1;
    // Held on one update and released on the next makes a click, yet the stored snippet prints
    // nothing.
    mouse->leftHolded = 1;
    gui->update();
    mouse->leftHolded = 0;
    gui->update();
    EXPECT_TRUE(gui->clickedItem(u"b"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
