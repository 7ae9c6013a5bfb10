/*
 * Fills the global level-name table from one localized text file; the file's line numbers count
 * levels from 1, while the array counts them from 0.
 */
#include "puzzle/LevelNames.h"

#include "data/TTxtFile.h"

std::array<std::array<String, LEVELS_PER_STAGE>, STAGE_COUNT> levelNames;

void LoadLevelNames(const String &dataFolder)
{
    const TTxtFile file = LoadTxtFile(dataFolder + u"localized/#LANG#/txt/LevelNames.txt");
    for (int s = 0; s < STAGE_COUNT; ++s)
        for (int l = 1; l <= LEVELS_PER_STAGE; ++l)
            levelNames[s][l - 1] = GetTxtLine(file, s * LEVELS_PER_STAGE + l);
}
