#pragma once

// Version string shown in developer output.
const char *GameVersion();
