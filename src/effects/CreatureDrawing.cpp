/*
 * Loads data-folder pictures with their pivot moved to the centre. Draws a picture after setting
 * colour, alpha, blend, scale and rotation itself, so the caller need not set any of them first.
 */
#include "effects/CreatureDrawing.h"

#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"

namespace creatures {

TImagePtr loadCentred(const String &path, int flags)
{
    TImagePtr image = LoadPuzzleImage(dataPath + path, flags);
    if (image)
        CenterPivot(image);
    return image;
}

void drawPicture(const TImagePtr &image, float x, float y, float alpha, float scale, float rotation,
                 int blend)
{
    if (!image)
        return;
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    SetBlend(blend);
    SetScale(scale, scale);
    SetRotation(rotation);
    DrawImage(image, x, y);
}

} // namespace creatures
