#pragma once

#include "platform/Platform.h"

#include <array>
#include <list>
#include <vector>

// The fish of the water scenes: shoals sweeping across the scene along one
// shared wave, and the single large fish drifting slowly up behind the reef.
// Every fish leaves a bubble behind it now and then.

struct TFishOne {
    float x = 0, y = 0, startX = 0, startY = 0, r = 0, scale = 0, alpha = 0, p = 0;
    float dist = 0, speed = 0, MoveSgn = 0;
    int FuncType = 0;
    float H = 0;
    int n = 0;
    int NextBubble = 0;
    // The large fish: its wave track and its slow upward drift.
    int big = 0;
    std::vector<int> trasa;
    float ms = 0;

    // Swims on; 1 at the end of its swim.
    int update();
    void UpdateRot();
    float GetFunc(float t) const;
    void ResetBubble();
    void GenerateTrack();
    // The height at progress t (small fish).
    float heightAt(float t) const;
};

class TFishKind {
public:
    void Setup();
    void Clear() { list.clear(); }
    // The shoals.
    void DrawAll();
    // The large fish.
    void DrawAll2();
    void AddSecondFish();
    // Ten fish sharing one direction and one path shape, high up.
    void GenerateLawica();
    // Ten fish (five when full is 0), lower down.
    void GenerateLawica2(int full);

    std::list<TFishOne> list;
    std::array<TImagePtr, 2> images;
    int loaded = 0;
    float speedFactor = 0.3f;

private:
    void addShoal(int count, int yMin, int yMax);
    void drawOne(TFishOne &fish);
};
extern TFishKind TFish;
