// The pictures the stage screen's cards share, loaded once by its set-up.
#include "progress/StageGraphics.h"

#include "gui/TMyFont.h"
#include "progress/StageImages.h"
#include "screen/Globals.h"

// The one shared set of card pictures; LoadStageGraphics must run before any card's CountScale,
// which reads the frame's size.
StageGraphics stageGraphics;

// Each picture is centred on load, and a missing one stays null, which widthOf and heightOf then
// read as 0.
void LoadStageGraphics()
{
    stageGraphics.cardFont = GetFont(dataPath + u"gfx/fonts/font.ttf", 18);
    const String gfx = dataPath + u"gfx/gui/stages/";
    stageGraphics.cover = loadCentred(gfx + u"level-cover.png");
    stageGraphics.frame = loadCentred(gfx + u"level-image.png");
    stageGraphics.namePlate = loadCentred(gfx + u"level-name.png");
    // The files level-Status-0 to level-Status-2 fill status[0..2], which DrawStatsIco indexes by
    // LevelStatus clamped to that range.
    for (int k = 0; k < 3; ++k)
        stageGraphics.status[k] = loadCentred(gfx + u"level-Status-" + IntToString(k) + u".png");
}
