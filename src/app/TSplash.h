#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <vector>

// Up to five branding pictures shown once at start-up, each fading in and out
// through black; a click fades the current one out at once.
class TSplash : public TEkran {
public:
    int setup() override;
    int update() override;
    int draw() override;
    int mainloop();

    std::vector<TImagePtr> images;
    int actN = 0;          // the picture shown
    int timeFrame = 3000;  // ms a picture stays before it fades out
    int nextFrame = 0;     // clock time at which the current picture fades out
};

extern std::unique_ptr<TSplash> splash;
