#pragma once

#include "gui/TRGB.h"
#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <array>
#include <list>
#include <vector>

// Drifting clouds: the light sky of the air scenes and the kingdom, and the
// dark turning sky over the gate of the second fire scene; and the scrolling
// sky picture behind them.

struct TCloud {
    int n = 0;
    float x = 0, y = 0, a = 0, da = 0, sc = 0, ax = 0;
    float r = 0, rSpeed = 0; // dark clouds turn
    TRGB rgb;
};

// A cloud sky: always full, clouds drifting left and re-entering at the other
// side at their old height. The dark kind turns its clouds and draws them faint.
class TChmuraKind {
public:
    TChmuraKind(int dark, int most, std::vector<TRGB> colours);
    // Loads the five cloud pictures shared by both kinds (once).
    static void setup();
    void Clear() { list.clear(); }
    void updateAll();
    void drawAll();
    void reset(TCloud &cloud);
    // The lowest row a cloud reaches as drawn (unturned), 0 for none.
    float lowestEdge() const;

    std::vector<TRGB> colours;
    int pictureMin = 0, pictureMax = 4;
    int yMin = 0, yMax = 350;
    float scaleMin = 0.7f, scaleMax = 1;
    float alphaMin = 0.7f, alphaMax = 1;
    float direction = 0;
    std::list<TCloud> list;
    const int dark;
    const int most;

    static std::array<TImagePtr, 5> images;
    static int loaded;
};
extern TChmuraKind TChmura, TChmuraDark;

// Scrolls a sky picture behind the clouds left by 0.1 pixel a frame from
// offset; two copies side by side join without a gap since the picture
// repeats seamlessly.
void ScrollSky(const TImagePtr &sky, float &offset);
