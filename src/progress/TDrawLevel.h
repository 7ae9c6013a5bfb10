#pragma once

#include "platform/Platform.h"

#include <vector>

// How far apart the cards of the stage screen's strip stand, in pixels.
constexpr int CARD_SPACING = 190;

// One card of the stage screen's strip: the level's number or result mark on
// the card's back, and once the level has a record, its name and a miniature
// of its picture. A card fades towards the edges of the visible strip, lights
// up under the mouse or the keys' focus, and the current level's card sparkles.
class TDrawLevel {
public:
    // The card's opacity by how near it stands to the edges of the visible strip.
    float GetMyAlpha(float stripX) const;
    int DrawName(float stripX, float stripY) const;
    // The scale at which a name in the current font fits the name plate (1 when it fits).
    static float NameFit(const String &name);
    int DrawStatsBack(float stripX, float stripY) const;
    int DrawMini(float stripX, float stripY) const;
    // The cover the play screen gives this stage's tiles.
    int GetCoverInd() const;
    int DrawStatsIco(float stripX, float stripY) const;
    int draw(float stripX, float stripY);
    int Generate(float stripX, float stripY);
    // focused: the keys' focus is on this card, which then looks as under the mouse.
    int update(float stripX, float stripY, bool focused = false);
    int CountScale();

    int x = 0;
    int y = 0;
    float over = 0;
    float dOver = 0;
    int Level = 0;
    int LevelStatus = 0;
    int isRevealed = 0;
    int isCurrent = 0;
    int isUnlocked = 0;
    // The level's file gives a playable level: a card without one is never played.
    int isPlayable = 0;
    float MiniS = 0;
    int stage = 0;
};

TDrawLevel &NewDrawLevel(int stage, int level, std::vector<TDrawLevel> &list);
