#pragma once

// One spark of a firework, falling and fading with a trail. The kingdom fires
// them once everything is bought.
class TKingdomFireWork {
public:
    int Generate();
    int Update();
    int Draw();

    float x = 0, y = 0;
    float ax = 0, ay = 0;
    int r = 0, g = 0, b = 0;
    float alpha = 0;
    float scale = 0;
    float rot = 0;
    float speed = 0;
    float p = 0;
    int nextPart = 0;
    int isDead = 0;
};
