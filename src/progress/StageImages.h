#pragma once

#include "platform/Platform.h"
#include "screen/Pictures.h"

// Picture helpers the stage screen's parts share: its pictures, its cards and
// the rune of a finished stage. Internal to progress.

// A picture of the data folder with its handle in its middle (null and reported
// when missing).
inline TImagePtr loadCentred(const String &path)
{
    TImagePtr image = LoadReportedImage(path);
    CenterPivot(image);
    return image;
}

// A picture's size in pixels, 0 for a missing one.
inline float widthOf(const TImagePtr &image)
{
    return image ? static_cast<float>(image->width) : 0.0f;
}

inline float heightOf(const TImagePtr &image)
{
    return image ? static_cast<float>(image->height) : 0.0f;
}
