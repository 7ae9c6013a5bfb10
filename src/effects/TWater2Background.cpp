/*
 * Sets up the second water scene. Load restarts the visit on every call but loads the layers once.
 * drawScenery draws bubbles before fish, then the shafts 10 px higher than in the first scene, the
 * first-plan layer and, last, the points editor.
 */
#include "effects/TWater2Background.h"

#include "effects/RouteEditors.h"
#include "effects/SceneDrawing.h"
#include "effects/TBubbleKind.h"
#include "effects/TFishKind.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

using namespace scenery;

// RestartVisit overwrites pulsar speed 1 on every visit; bubble columns come every 1 to 2 seconds.
TWater2Background::TWater2Background() : TWaterBackground(1, 1000, 2000) {}

void TWater2Background::Load()
{
    nextShoal = GameMilliSecs() + 5000;
    RestartVisit();
    if (isLoaded)
        return;
    isLoaded = 1;
    TBubble.Setup();
    TFish.Setup();
    Back = loadLayer(u"gfx/backgrounds/background-8/back.jpg");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-8/first.png");
    loadShafts();
    bubbleDim = LoadDimsXY(dataPath + u"data/effects/bubles-2.txt");
}

void TWater2Background::DrawFishes()
{
    TFish.DrawAll();
    const int now = GameMilliSecs();
    if (now >= nextShoal) {
        nextShoal = now + RandomInt(8000, 10000);
        TFish.GenerateLawica2(2); // ten fish, lower down
    }
}

void TWater2Background::drawScenery()
{
    DrawBackground();
    DrawBubbles();
    DrawFishes();
    DrawHighLights(-10);
    DrawFirstPlan();
    PointsEditor.Update();
    PointsEditor.Draw();
}
