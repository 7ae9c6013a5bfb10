#pragma once

// The screen-flow loop: runs the screen or campaign step named by the code in
// `where`, and stores the code it returns as the next one. Never returns.
namespace Control {
[[noreturn]] void mainloop();
// One pass of the loop: runs `where` and stores the result. Returns false when
// the code was not in the table (the program has then been ended).
bool step();
} // namespace Control
