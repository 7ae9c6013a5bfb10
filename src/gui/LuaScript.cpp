#include "gui/LuaScript.h"

#include "platform/Platform.h"

#include <lua.hpp>

#include <cassert>
#include <cstdio>
#include <string>

namespace luahooks {

// One Lua state shared by every script; it lives while any script does.
class LuaState {
public:
    LuaState() : L(luaL_newstate())
    {
        assert(L && "Lua could not allocate its state");
        luaL_openlibs(L);
    }
    ~LuaState() { lua_close(L); }
    LuaState(const LuaState &) = delete;
    LuaState &operator=(const LuaState &) = delete;

    lua_State *const L;
};

} // namespace luahooks

namespace {

using luahooks::LuaState;

constexpr int HOOK_STEP = 10000; // instructions between two budget checks
long long budget = LUA_INSTRUCTION_BUDGET;
long long budgetLeft = 0;

std::shared_ptr<LuaState> sharedState()
{
    static std::weak_ptr<LuaState> current;
    std::shared_ptr<LuaState> state = current.lock();
    if (!state) {
        state = std::make_shared<LuaState>();
        current = state;
    }
    return state;
}

void countHook(lua_State *L, lua_Debug *)
{
    budgetLeft -= HOOK_STEP;
    if (budgetLeft > 0)
        return;
    // From now on every instruction fails, so a script cannot catch the stop
    // with pcall and loop on: the first instruction outside a pcall ends it.
    lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
    // lua_error jumps out of this function: nothing here may need a destructor.
    char message[96];
    std::snprintf(message, sizeof message, "script stopped: it ran for more than %lld instructions",
                  budget);
    lua_pushstring(L, message);
    lua_error(L);
}

// Calls the function below nargs arguments on the stack under the budget.
// Leaves nothing on the stack on success, the error message on failure.
int budgetedCall(lua_State *L, int nargs)
{
    budgetLeft = budget;
    lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_STEP);
    const int status = lua_pcall(L, nargs, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
    return status;
}

String errorMessage(lua_State *L)
{
    const char *text = lua_tostring(L, -1);
    return text ? FromUtf8(text) : String(u"(error object is not a string)");
}

// Source text as the bytes Lua reads: the loaders give one character per byte.
std::string bytesOf(const String &text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0xFF)
            return ToUtf8(text);
        bytes += static_cast<char>(c);
    }
    return bytes;
}

// __index of an environment: the super object first, then Lua's globals.
int environmentIndex(lua_State *L)
{
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(2));
    return 1;
}

void pushArg(lua_State *L, const LuaArg &arg)
{
    if (const int *i = std::get_if<int>(&arg)) {
        lua_pushnumber(L, *i);
    } else if (const double *d = std::get_if<double>(&arg)) {
        lua_pushnumber(L, *d);
    } else if (const String *s = std::get_if<String>(&arg)) {
        const std::string utf8 = ToUtf8(*s);
        lua_pushlstring(L, utf8.data(), utf8.size());
    } else {
        const auto &values = std::get<std::vector<double>>(arg);
        lua_createtable(L, static_cast<int>(values.size()), 0);
        for (std::size_t k = 0; k < values.size(); ++k) {
            lua_pushnumber(L, values[k]);
            lua_rawseti(L, -2, static_cast<int>(k + 1));
        }
    }
}

} // namespace

TLuaClass::TLuaClass(String source, String name)
    : source(std::move(source)), name(std::move(name)), state(sharedState()), chunkRef(LUA_NOREF)
{
}

TLuaClass::~TLuaClass()
{
    luaL_unref(state->L, LUA_REGISTRYINDEX, chunkRef);
}

bool TLuaClass::compile()
{
    if (compiled)
        return true;
    lua_State *L = state->L;
    const std::string bytes = bytesOf(source);
    std::string chunkName = "=";
    chunkName += ToUtf8(name);
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) != 0) {
        Print(u"Error loading script :\n" + errorMessage(L));
        lua_pop(L, 1);
        return false;
    }
    chunkRef = luaL_ref(L, LUA_REGISTRYINDEX);
    compiled = true;
    return true;
}

TLuaObject::~TLuaObject()
{
    if (luaClass)
        luaL_unref(luaClass->state->L, LUA_REGISTRYINDEX, envRef);
}

TLuaObjectPtr CreateLuaObject(const std::shared_ptr<TLuaClass> &luaClass)
{
    if (!luaClass || !luaClass->compile())
        return nullptr;
    lua_State *L = luaClass->state->L;
    const int top = lua_gettop(L);

    lua_newtable(L); // the environment
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "self");
    lua_newtable(L); // the placeholder super object
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "super");
    lua_newtable(L); // the environment's metatable
    lua_pushvalue(L, -2);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushcclosure(L, environmentIndex, 2);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -3);
    lua_pop(L, 1); // super

    TLuaObjectPtr object(new TLuaObject());
    object->luaClass = luaClass;
    object->envRef = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_rawgeti(L, LUA_REGISTRYINDEX, luaClass->chunkRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, object->envRef);
    lua_setfenv(L, -2);
    if (budgetedCall(L, 0) != 0)
        Print(u"ERROR\n" + errorMessage(L));
    lua_settop(L, top);
    return object;
}

bool TLuaObject::HasFunction(const String &function) const
{
    lua_State *L = luaClass->state->L;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, envRef);
    const std::string key = ToUtf8(function);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    const bool isFunction = lua_isfunction(L, -1);
    lua_settop(L, top);
    return isFunction;
}

bool TLuaObject::Invoke(const String &function, const std::vector<LuaArg> &args)
{
    lua_State *L = luaClass->state->L;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, envRef);
    const std::string key = ToUtf8(function);
    // Only the script's own names: a standard function is not one of its hooks.
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    bool ok = true;
    if (lua_isfunction(L, -1)) {
        for (const LuaArg &arg : args)
            pushArg(L, arg);
        if (budgetedCall(L, static_cast<int>(args.size())) != 0) {
            Print(u"ERROR\n" + errorMessage(L));
            ok = false;
        }
    }
    lua_settop(L, top);
    return ok;
}

long long SetLuaInstructionBudget(long long newBudget)
{
    const long long old = budget;
    budget = newBudget;
    return old;
}
