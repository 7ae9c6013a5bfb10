#pragma once

// State the drawing layer's own sources share and nothing else sees: the one
// input state the back ends feed, the display mode Flip needs for its frame
// hold, and the resets that install() runs so a new back end starts clean.
namespace platform {

class Input;

namespace layer {

Input &input();

// True when the open display is full screen (the back end then holds 60 Hz by
// vertical sync); false for a window or when nothing is open.
bool isFullScreen();

// After a display opened: the virtual size becomes the real size and the
// viewport covers it, as a fresh window starts.
void resetView();

// Back to the state at start: render state, clear colour, line width, view.
void resetAllRenderState();
void resetLetterbox();

} // namespace layer
} // namespace platform
