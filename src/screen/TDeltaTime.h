#pragma once

// Frame-time meter: measures the milliseconds between frames and turns them
// into `delta`, the frame length in nominal frames, so every animation runs at
// the same speed whatever the frame rate. Also counts frames per second.
class TDeltaTime {
public:
    static TDeltaTime Create(float fps);

    void Update();
    int FPSc() const { return CurrFps; }
    float CurrDelta() const;
    void SetFPS(float fps);

    int OldTime = 0;
    int ElapsedTime = 0;
    float dFps = 0;
    float dDelta = 0;
    int CurrFps = 0;
    int FPSCounter = 0;
    int CurrTime = 0;
    int CheckTime = 0;
};

// Advances the meter, sets `delta` and processes window events.
void FrameTick();

// The pausable game clock: stands still while the game is in the background,
// so timed effects never jump after a pause.
int GameMilliSecs();
void AdvanceGameTime();
void PauseGameTime();
void ResumeGameTime();
void ResetGameTime();
