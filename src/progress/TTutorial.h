#pragma once

class TEkran;

// The tutorial tips shown over the play screen and the kingdom. No tip exists
// yet: both calls do nothing.
inline void UpdateTutorialTip(TEkran &) {}
inline void DrawTutorialTip(TEkran &) {}
