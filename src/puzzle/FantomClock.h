#pragma once

#include "puzzle/PlayHost.h"

// The clock ghosts and their stars move by: the play host's pausable game clock
// (milliseconds) and its frame length (nominal frames), read alike by every kind
// of ghost.
namespace fantom {

inline int now()
{
    return playHost().gameMillis();
}

inline float frameDelta()
{
    return playHost().frameDelta();
}

} // namespace fantom
