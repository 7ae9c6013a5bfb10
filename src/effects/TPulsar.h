#pragma once

// A value sweeping linearly from 0 to 1 and back, speed per nominal frame;
// users shape it themselves (for example sin(180 x value)).
class TPulsar {
public:
    float Update();

    float p = 0;
    float dp = 0;
    float speed = 0;
};

// A pulsar starting at a random point of its sweep.
TPulsar CreatePulsar(float speed);
