/*
 * Sets up the environment every fuzz target shares, once per process, and gives the helpers
 * targets call around each input. start() installs the headless back end, points stdout at
 * /dev/null, mounts the in-memory table as "Game", and seeds the two files the globals read before
 * InitGlobals runs. The file-local headless pointer set there is what forgetRecords and
 * advanceClock use, so both must come after start(). put and clearUserFolder edit the table
 * directly, keyed below "Game/".
 */
#include "FuzzSetup.h"

#include "app/Globals.h"
#include "platform/HeadlessBackend.h"
#include "screen/Globals.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

MemoryFolder &files()
{
    static MemoryFolder table;
    return table;
}

namespace {
platform::HeadlessBackend *headless = nullptr;
}

void start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    auto backend = std::make_unique<platform::HeadlessBackend>(1024, 768);
    headless = backend.get();
    platform::install(std::move(backend));
    SetEndProgramHandler([] { throw ProgramEnded(); });
    MountMemoryFolder(u"Game", &files());
    files()["data/localize.txt"] = "en\n";
    files()["localized/en/txt/name.txt"] = "Orrendale\n";
    userPath = u"Game/home";
    InitGlobals();
    noSounds = 1; // the sound list has a target of its own
}

void forgetRecords()
{
    headless->clearDraws();
    headless->clearMessages();
}

void advanceClock(int millis)
{
    headless->advanceClock(millis);
}

void expectSame(bool same, const char *what)
{
    if (same)
        return;
    std::fprintf(stderr, "round trip changed %s\n", what);
    std::abort();
}

void clearUserFolder()
{
    // erase returns the element after the removed one, so the iterator moves on only when nothing
    // was erased.
    for (auto it = files().begin(); it != files().end();)
        it = it->first.starts_with("home/") ? files().erase(it) : std::next(it);
}

String put(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    files()[path].assign(reinterpret_cast<const char *>(data), size);
    return u"Game/" + FromUtf8(path);
}

} // namespace fuzz
