// The play screen's developer keys, live only with the cheat flag: winning,
// skipping levels, hints and a full amulet, and the layout editor that moves
// and sizes the grid and writes it back into the level file.
#include "data/TRCMFile.h"
#include "play/PlayKeys.h"
#include "play/TAmuleth.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"

#include <algorithm>

void TMainGame::developerKeys()
{
    if (!cheats || !level)
        return;
    if (KeyHits(keyOf('W')) && (state == GAME_NORMAL || state == GAME_AMULETH))
        Win();
    // X crosses and 1 to 3 pick colours in play, so next and previous are N and P.
    if (KeyHits(keyOf('N')))
        GoNextLevel();
    if (KeyHits(keyOf('P')))
        GoPrevLevel();
    if (KeyHits(KEY_1 + 4) && currentProfile)
        ++currentProfile->hints;
    if (KeyHits(keyOf('M'))) {
        level->Amuleth = amulethMax;
        TAmuleth::targetFill = TAmuleth::fill = 1;
        TAmuleth::Activate();
    }
}

// The developer's layout editor: Shift and the arrows move the grid, U and J change the
// cell size, S writes size and position back into the level file.
void TMainGame::_updateMOVING()
{
    if (!cheats || !level)
        return;
    float dx = 0, dy = 0;
    // Shift with the arrows: the arrows alone move the cursor.
    const bool shift = KeyHeld(KEY_SHIFT);
    if (shift && KeyHeld(KEY_LEFT))
        dx -= 1;
    if (shift && KeyHeld(KEY_RIGHT))
        dx += 1;
    if (shift && KeyHeld(KEY_UP))
        dy -= 1;
    if (shift && KeyHeld(KEY_DOWN))
        dy += 1;
    if (dx != 0 || dy != 0)
        level->SetXYPosition(level->x + dx, level->y + dy);
    int size = level->Size;
    if (KeyHits(keyOf('U')))
        --size;
    if (KeyHits(keyOf('J')))
        ++size;
    size = std::clamp(size, 0, 11);
    if (size != level->Size) {
        level->InitSize(size);
        level->InitNumbersLines();
        level->CountPosition(1.0f);
        level->CountNumbersSize();
        level->CountAutoPosition();
    }
    if (KeyHits(keyOf('S')) && lastLevelFile) {
        lastLevelFile->setFloat(u"level::data::size", static_cast<float>(level->Size), 0);
        lastLevelFile->setFloat(u"level::data::position", level->x, 0);
        lastLevelFile->setFloat(u"level::data::position", level->y, 1);
        try {
            lastLevelFile->save(lastLevelPath);
            Print(u"Saved layout to " + lastLevelPath);
        } catch (const PlatformError &error) {
            Print(u"Couldn't save " + lastLevelPath);
        }
    }
}
