#pragma once

#include "platform/Strings.h"

#include <memory>
#include <variant>
#include <vector>

// Lua 5.1 scripts a GUI description may carry. A script class holds a
// script's source and, once compiled, its chunk; a script instance runs the
// chunk once in an environment of its own (its globals), so that it defines
// its functions, and can then have them invoked by name. The environment holds
// `self` (the instance's own table) and `super` (a placeholder without fields);
// names it lacks are looked up on `super` and then among Lua's standard
// globals. No game object is visible to scripts.
//
// Every run is bounded by an instruction budget: a script that loops for ever
// is stopped with a report and the game goes on.

struct lua_State;

namespace luahooks {
class LuaState;
}

class TLuaClass {
public:
    explicit TLuaClass(String source, String name = u"script");
    ~TLuaClass();
    TLuaClass(const TLuaClass &) = delete;
    TLuaClass &operator=(const TLuaClass &) = delete;

    // Compiles the source once; false (reported) when it does not compile.
    bool compile();

    String source;
    String name; // shown in Lua's messages
    std::shared_ptr<luahooks::LuaState> state;
    int chunkRef;
    bool compiled = false;
};

// An argument of an invoked script function.
using LuaArg = std::variant<int, double, String, std::vector<double>>;

class TLuaObject {
public:
    ~TLuaObject();
    TLuaObject(const TLuaObject &) = delete;
    TLuaObject &operator=(const TLuaObject &) = delete;

    // Calls the script's global function `function` with args. Nothing happens
    // when the name is not a function. A run-time error (or running out of the
    // instruction budget) is reported; returns false then.
    bool Invoke(const String &function, const std::vector<LuaArg> &args = {});
    // True when the script defines a function of that name.
    bool HasFunction(const String &function) const;

    std::shared_ptr<TLuaClass> luaClass;
    int envRef;

private:
    friend std::shared_ptr<TLuaObject> CreateLuaObject(const std::shared_ptr<TLuaClass> &);
    TLuaObject() = default;
};

using TLuaObjectPtr = std::shared_ptr<TLuaObject>;

// Compiles the class if needed, makes the environment and runs the chunk in
// it. Null (reported) when the script does not compile; an instance whose
// chunk failed half way is still returned, with what it defined so far.
TLuaObjectPtr CreateLuaObject(const std::shared_ptr<TLuaClass> &luaClass);

// Lua VM instructions a single run (the chunk, or one invoked function) may
// take before it is stopped. Generous: real scripts use a tiny fraction.
constexpr long long LUA_INSTRUCTION_BUDGET = 200'000'000;
// Changes the budget (tests use a small one); returns the old value.
long long SetLuaInstructionBudget(long long budget);
