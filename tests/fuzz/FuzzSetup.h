#pragma once

#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: the data folder "Game/" lives in memory, so a
// reader takes its input from a table rather than the disk and a target runs at
// tens of thousands of inputs a second; the headless back end stands in for the
// window; the console goes to /dev/null (one line per input would be most of the
// work); and an ending of the program, which a broken required file may rightly
// cause, comes back as an exception the target catches.
namespace fuzz {

// The data folder's files, keyed by their path below "Game/". The per-user folder
// is "Game/home" here, so profiles and settings live in memory too.
MemoryFolder &files();

// Once per process: back end, console, memory folder, the game's globals.
void start();

// Stores the input as the file at `path` (below "Game/") and returns the path the
// game reads it by.
String put(const std::string &path, const std::uint8_t *data, std::size_t size);

// Empties the per-user folder, so each input starts from a fresh player.
void clearUserFolder();

// Thrown in place of ending the program.
struct ProgramEnded {};

// Forgets what the back end recorded (drawing, messages), which would otherwise
// grow with every input.
void forgetRecords();

// Moves the game clock on, so what emits on the clock (water flows, sparkles,
// bubbles) runs as it does in play.
void advanceClock(int millis);

// Stops the run as a finding when a saved file read back lost or changed
// something: `what` names it on the error output.
void expectSame(bool same, const char *what);

// Runs a reader; an ending of the program is an accepted outcome.
template <class Reader> void guarded(Reader &&reader)
{
    try {
        reader();
    } catch (const ProgramEnded &) {
    }
    forgetRecords();
}

} // namespace fuzz
