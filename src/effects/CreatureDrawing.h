#pragma once

#include "platform/Platform.h"

#include <vector>

// What the creature kinds share: their pictures loaded with a centred handle, a
// picture drawn in one go with every state it needs, and a random pick from the
// lists their users hand them. Internal to the effects folder.
namespace creatures {

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A picture of the data folder, its handle at its centre; null when missing.
TImagePtr loadCentred(const String &path, int flags = IMAGE_DEFAULT_FLAGS);

// An entry of a list drawn with RandomInt; a fallback for an empty list, which
// the game's data never has but a hand-made one might.
template <typename T> T pick(const std::vector<T> &items, T fallback)
{
    if (items.empty())
        return fallback;
    return items[static_cast<std::size_t>(RandomInt(0, static_cast<int>(items.size()) - 1))];
}

// Draws image white, at alpha, scale and rotation, in blend; nothing when null.
void drawPicture(const TImagePtr &image, float x, float y, float alpha, float scale, float rotation,
                 int blend);

} // namespace creatures
