#pragma once

#include "platform/Platform.h"

#include <memory>

class TParticlePackage;

// What the actors of the clearing share and nothing else sees: their particle
// packages and the small steps every actor takes to load, draw and sound.
// Defined in IntroScene.cpp, beside the packages.
namespace introscene {

// The package in `holder`, made with room for `size` particles on first use.
TParticlePackage *package(std::unique_ptr<TParticlePackage> &holder, int size);

TParticlePackage *portalPackage();
TParticlePackage *fireballPackage();
TParticlePackage *magePackage();
TParticlePackage *cauldronPackage();

// A picture of gfx/gui/intro/; a missing one is reported and comes back null.
TImagePtr loadScenePicture(const String &name);
void playSound(const char16_t *id);
int now();
// White, the blend and alpha given, no scale or turn.
void sceneState(float alpha, int blend);

} // namespace introscene
