#pragma once

#include "platform/Strings.h"

#include <array>

// The names of the campaign's levels, shown on the level cards and in the level
// summary: levelNames[stage][level - 1] for stages 0..3 and levels 1..20.
constexpr int STAGE_COUNT = 4;
constexpr int LEVELS_PER_STAGE = 20;
extern std::array<std::array<String, LEVELS_PER_STAGE>, STAGE_COUNT> levelNames;

// Reads dataFolder + "localized/#LANG#/txt/LevelNames.txt": the name of level l of
// stage s is line s x 20 + l. A missing line gives the text files' marker.
void LoadLevelNames(const String &dataFolder);
