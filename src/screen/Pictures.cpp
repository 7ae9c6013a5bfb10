/*
 * Loads a picture and, when loading gives null, prints one of two messages (chosen by PathKind)
 * with the path.
 */
#include "screen/Pictures.h"

TImagePtr LoadReportedImage(const String &path, int flags)
{
    TImagePtr image = LoadImage(path, flags);
    if (!image)
        Print((PathKind(path) == 1 ? u"Couldn't read picture: " : u"Missing picture: ") + path);
    return image;
}
