#pragma once

#include "gui/TDim.h"
#include "gui/TImg.h"
#include "gui/TRGB.h"
#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <memory>
#include <optional>

// One look of one widget: its picture, placement offsets, scale, colour and
// alpha, the same set for its text, script snippets and a pin target. The GUI
// reader fills one record per state (standard, over, click, unactive) and per
// property class; a widget blends between two records while it changes state.
// A value left unset (an empty optional, a null picture or font) makes the
// widget use its standard record's value.

// Widget states, as the `action` of a record.
constexpr int ACTION_STANDARD = 0;
constexpr int ACTION_OVER = 1;
constexpr int ACTION_CLICK = 2;
constexpr int ACTION_UNACTIVE = 3;

class TProperties {
public:
    // Fills this record from source without overriding what it already has:
    // state and flags always; value records, picture, font, text and alignment
    // only where unset here; url, fontUrl and stepP always. The id, addDim,
    // script snippets and pin target are never taken.
    void copyFromProperties(const TProperties &source);

    String id; // name of a property class; empty for widget records
    int action = ACTION_STANDARD;
    int visible = 0;
    int active = 0;
    // Placement: only x and y are used. Every record has its own, so a
    // property class never passes a position on.
    TDim dim;
    int dimAlign = 0; // against the pin target: 0 none, 1 left, 2 up, 3 down, 4 right
    std::optional<TDim> addDim; // offset of the placement and of the picture
    std::optional<TAlpha> alpha;
    std::optional<TShadow> shadow; // carried by copies; not drawn
    std::optional<TScale> scale;
    TImgPtr img;
    std::optional<TRGB> rgb;
    String txt;
    std::optional<TAlpha> tAlpha;
    std::optional<TShadow> tShadow;
    std::optional<TScale> tScale;
    std::optional<TRGB> tRgb;
    TImageFontPtr font;
    std::optional<TRGB> outRgb;     // one-pixel text outline; unset: none
    std::optional<TDim> textAddDim; // text offset from the widget's centre
    String onClick;                 // script snippets, stored only
    String onOver;
    String pinToString; // id of the widget this one is pinned to
    String url;
    String fontUrl;
    float stepP = 1.0f; // state transition speed per nominal frame
};

using TPropertiesPtr = std::shared_ptr<TProperties>;

TPropertiesPtr NewProperties();
// A new record filled from source by copyFromProperties; null for null.
TPropertiesPtr CopyProperties(const TPropertiesPtr &source);
