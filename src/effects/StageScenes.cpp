#include "effects/StageScenes.h"

#include "effects/TCreatures.h"

void CreateBackgrounds()
{
    ResetCreatures();
    TAir1Background::waterPackage->Clear();
    backgrounds[1] = std::make_unique<TAir1Background>();
    backgrounds[2] = std::make_unique<TAir2Background>();
    backgrounds[3] = std::make_unique<TEarth1Background>();
    backgrounds[4] = std::make_unique<TEarth2Background>();
    backgrounds[5] = std::make_unique<TFire1Background>();
    backgrounds[6] = std::make_unique<TFire2Background>();
    backgrounds[7] = std::make_unique<TWater1Background>();
    backgrounds[8] = std::make_unique<TWater2Background>();
}
