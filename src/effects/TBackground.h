#pragma once

#include "platform/Platform.h"
#include "screen/SceneCache.h"

#include <array>
#include <memory>

// The scene behind the play screen, one per stage element and level parity:
// the common base of the eight animated scenes (effects/StageScenes.h).
class TBackground {
public:
    virtual ~TBackground() = default;

    // The back picture plainly at (0, 0) (its handle puts its left edge at -171).
    void DrawBackground() const;
    void DrawFirstPlan() const;
    // The whole scene, back to front: its scenery, then what moves in front.
    void draw()
    {
        drawScenery();
        drawFront();
    }
    virtual void drawScenery() {}
    // Small quick things at the very front (leaves, fireflies, streams of
    // sparks): drawn every frame over a cached picture of the scenery, so they
    // keep the full rate while the scenery is repainted at sceneryHertz.
    virtual void drawFront() {}
    // How often a cached picture of the scenery is repainted in the light set:
    // the scene rate where fish swim or drops fall in it, DRIFT_HERTZ where it
    // only drifts (clouds, smoke), a few soft pixels between repaints.
    virtual int sceneryHertz() const { return SceneCache::SCENE_HERTZ; }
    static constexpr int DRIFT_HERTZ = 10;
    // Called whenever a level starts on this scene; loads the pictures once.
    virtual void Load() {}
    virtual void Free() {}

    TImagePtr Back;
    TImagePtr FirstPlan;
    int isLoaded = 0;
};

// The eight scenes, by their number 1..8 (index 0 unused): 1, 2 air; 3, 4 earth;
// 5, 6 fire; 7, 8 water.
extern std::array<std::unique_ptr<TBackground>, 9> backgrounds;
// The scene of a campaign level: stage 0 water, 1 air, 2 fire, 3 earth, odd
// levels on the element's first scene. Stages outside 0..3 count as the nearest.
int StageScene(int stage, int level);
// The stage element of a scene, as tile covers count them: 0 air, 1 earth,
// 2 fire, 3 water.
int SceneElement(int scene);
// Creates the eight scenes (at start-up; they live for the whole run).
void CreateBackgrounds();
