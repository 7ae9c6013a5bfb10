/*
 * Loads a track on demand; isLoaded becomes 1 even if loading fails.
 */
#include "audio/TMusicData.h"


int TMusicData::loadMe()
{
    if (PathKind(url) == 1) {
        snd = LoadSound(url, loop);
        isLoaded = 1;
    }
    return 0;
}
