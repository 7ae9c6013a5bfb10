#pragma once

// A fireball that grows in place, waits, then flies along a cubic curve,
// shedding flames. Its arrival is reported one frame after it got there.
// The opening and the closing fireball each fly one; both shed their flames
// into the fireballs' one particle package.
struct FireballFlight {
    void init(float fromX, float fromY, float c1x, float c1y, float c2x, float c2y, float toX,
              float toY);
    // Starts growing now and flies after waitMs; nothing while done or active.
    void activate(int waitMs);
    // One frame; true in the frame after the arrival (then done).
    bool update();
    // 25 flames around the ball, lasting life ms.
    void sparks(int life) const;

    int active = 0, done = 0, arrived = 0;
    float size = 0, t = 0;
    int startTime = 0, nextSparkTime = 0;
    float x = 0, y = 0;
    float x0 = 0, y0 = 0, cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, x3 = 0, y3 = 0;
};
