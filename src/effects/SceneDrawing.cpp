/*
 * Helpers shared by the stage scenes. number and load turn numbers and paths under dataPath into
 * file names and pictures, loadLayer sets the pivot of full-width layers, and lightState and
 * drawPlain set the light or plain drawing state. airClouds and runLeaves load fixed or passed
 * settings into the cloud and leaf spawners, then update and draw them. flowPoints and
 * addFireFlies read point and route files. airClouds and addFireFlies write the shared TChmura and
 * TFireFly objects, so calling them changes what every scene using those objects shows next.
 */
#include "effects/SceneDrawing.h"

#include "effects/TChmuraKind.h"
#include "effects/TFireFlyKind.h"
#include "effects/TLiscKind.h"
#include "gui/TDim.h"
#include "puzzle/PuzzleImages.h"
#include "screen/Canvases.h"
#include "screen/Globals.h"
#include "screen/SoftLayer.h"

#include <string>

namespace scenery {

String number(int k)
{
    return FromUtf8(std::to_string(k));
}

TImagePtr load(const String &path)
{
    return LoadPuzzleImage(dataPath + path);
}

TImagePtr loadLayer(const String &path, float handleY)
{
    TImagePtr image = load(path);
    // Only a picture that loaded gets its pivot; a missing file comes back as null, unchanged.
    if (image)
        SetPivot(image, 171, handleY);
    return image;
}

void lightState(float alpha)
{
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_LIGHT);
    SetAlpha(alpha);
}

void drawPlain(const TImagePtr &image, float x, float y)
{
    if (!image)
        return;
    SetPlainState();
    DrawImage(image, x, y);
}

void airClouds()
{
    TChmura.colours = {{255, 255, 255, 1}, {255, 150, 255, 1}, {200, 200, 200, 1}, {200, 100, 200, 1}};
    TChmura.yMin = 0;
    TChmura.yMax = 300;
    TChmura.pictureMin = 0;
    TChmura.pictureMax = 4;
    TChmura.scaleMin = 1;
    TChmura.scaleMax = 2;
    // The clouds move before the soft layer draws them, so lowestEdge reflects this frame's
    // positions.
    TChmura.updateAll();
    // Soft shapes: at half resolution in the light detail set, stretched back
    // over the rows they reach.
    static SoftLayer soft(2);
    // Because the layer is static, one SoftLayer lasts the whole run and every call from either
    // air scene shares it.
    soft.draw([] { TChmura.drawAll(); }, 0, TChmura.lowestEdge());
}

void runLeaves(TLiscKind &kind, const LeafSettings &s)
{
    kind.xMin = s.xMin;
    kind.xMax = s.xMax;
    kind.yMin = s.yMin;
    kind.yMax = s.yMax;
    // Every scene gets the same spin range, and every leaf starts invisible (startAlpha 0); only
    // the LeafSettings fields vary.
    kind.spinMin = -0.5f;
    kind.spinMax = 0.5f;
    kind.axMin = s.axMin;
    kind.axMax = s.axMax;
    kind.ayMin = s.ayMin;
    kind.ayMax = s.ayMax;
    kind.startAlpha = 0;
    kind.pictures = s.pictures;
    kind.asMin = s.asMin;
    kind.asMax = s.asMax;
    kind.scaleMin = s.scaleMin;
    kind.scaleMax = s.scaleMax;
    kind.interval = s.interval;
    kind.updateAll();
    kind.drawAll();
}

std::vector<TDim> flowPoints(const String &name)
{
    return LoadDimsXY(dataPath + u"data/effects/" + name);
}

void addFireFlies(const String &prefix, int count)
{
    for (int k = 1; k <= count; ++k) {
        // Files are numbered from 1: prefix "ff-" with count 8 reads ff-1.txt through ff-8.txt.
        std::vector<TDim> route = LoadDims(dataPath + u"data/effects/ff/" + prefix + number(k) + u".txt");
        // Every firefly from these files gets the same numeric settings and the colour 255, 0, 0.
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
    }
}

} // namespace scenery
