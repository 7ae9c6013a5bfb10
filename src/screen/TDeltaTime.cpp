/*
 * Measures frame time for the global delta and keeps a pausable game clock. FrameTick updates the
 * meter, turns its elapsed milliseconds into delta, reports the frame time and pumps events. The
 * game clock adds the clock's step since the last tick to gameTime. While paused it adds nothing,
 * and resuming moves lastTick on by the paused span so the pause is skipped.
 */
#include "screen/TDeltaTime.h"

#include "screen/DetailLevel.h"
#include "screen/Globals.h"

#include <cstdlib>

TDeltaTime TDeltaTime::Create(float fps)
{
    TDeltaTime meter;
    meter.SetFPS(fps);
    return meter;
}

void TDeltaTime::Update()
{
    CurrTime = ClockMillis();
    ElapsedTime = CurrTime - OldTime;
    OldTime = CurrTime;
    if (CurrTime > CheckTime) {
        CheckTime = CurrTime + 1000;
        CurrFps = FPSCounter;
        FPSCounter = 0;
    } else {
        ++FPSCounter;
    }
}

float TDeltaTime::CurrDelta() const
{
    // In nominal frames: at 60 fps dDelta is about 16.7, so a 33 ms frame gives a delta near 2;
    // with no rate set it gives 0.
    return dDelta > 0 ? static_cast<float>(ElapsedTime) / dDelta : 0.0f;
}

void TDeltaTime::SetFPS(float fps)
{
    dFps = fps;
    dDelta = 1000.0f / fps;
}

void FrameTick()
{
    deltaTime->Update();
    delta = deltaTime->CurrDelta();
    WatchFrameTime(deltaTime->ElapsedTime);
    PumpEvents();
}

namespace {
int gameTime = 0;
int gameTimeNow = 0;
int lastTick = 0;
int timeStep = 0;
int pauseStart = 0;
}

void AdvanceGameTime()
{
    if (pauseStart != 0)
        return;
    if (lastTick == 0)
        lastTick = ClockMillis();
    timeStep = std::abs(ClockMillis() - lastTick);
    gameTime += timeStep;
    lastTick = ClockMillis();
}

int GameMilliSecs()
{
    AdvanceGameTime();
    gameTimeNow = gameTime;
    return gameTimeNow;
}

void PauseGameTime()
{
    pauseStart = ClockMillis();
    // A clock reading of exactly 0 would look like "running"; the pause must hold.
    if (pauseStart == 0)
        pauseStart = 1;
}

void ResumeGameTime()
{
    if (pauseStart == 0)
        return;
    lastTick += ClockMillis() - pauseStart;
    pauseStart = 0;
}

void ResetGameTime()
{
    gameTime = gameTimeNow = lastTick = timeStep = pauseStart = 0;
}
