#include "effects/TCreatures.h"

#include "effects/RouteEditors.h"

void ResetCreatures()
{
    TBubble.Clear();
    TBubble.image = nullptr;
    TBubble.loaded = 0;
    TFish.Clear();
    TFish.images = {};
    TFish.loaded = 0;
    TWaterFall::dropImage = nullptr;
    TWaterFall::loaded = 0;
    TFireFly.Clear();
    TFireFly.image = nullptr;
    TFireFly.editRoute.clear();
    TFireFly.dragged = -1;
    PointsEditor.Clear();
    for (TLiscKind *kind : {&TLisc, &TLisc2, &TLisc3}) {
        kind->Clear();
        kind->nextLeaf = kind->nextGust = 0; // a new window's clock may start anywhere
    }
    TLiscKind::images = {};
    TLiscKind::loaded = 0;
    TChmura.Clear();
    TChmuraDark.Clear();
    TChmuraKind::images = {};
    TChmuraKind::loaded = 0;
}
