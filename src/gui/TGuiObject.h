#pragma once

#include "gui/TDim.h"
#include "gui/TProperties.h"

#include <memory>
#include <vector>

// One widget of a layout: a picture and/or a text with a standard look and
// optional looks for the states over, click and unactive. Every frame it reads
// the mouse, decides its state, moves a transition value toward that state and
// draws itself blending the current look into the target look. It can be
// pinned and aligned to another widget, placed by code, slid by an offset and
// flown in along a curve. Screens read its `over` and `clicked` flags through
// the layout.
class TGuiObject : public std::enable_shared_from_this<TGuiObject> {
public:
    // Slide offset: (dx, dy) away from home at t = 0, home at t = 1. Moves the
    // centre (and so the drawing) only, never the hit rectangle.
    void VectorMe(float dx, float dy, float t);
    void SetState(int isVisible, int isActive);
    // Size from the standard picture, else from the standard text.
    void InitDim();
    // Placement (against the pin target when pinned), then the centre.
    void InitObject();
    // The standard placement x, truncated.
    int GetX() const;
    // Same value as GetX: nothing needs the y.
    int GetY() const;
    void SetMyPosition(float x, float y);
    // A fly-in along a cubic curve from (x1, y1) to (x2, y2), offsets from the
    // layout position, starting delay ms of game time from now.
    void MoveMeFromTo(int fromX, int fromY, int toX, int toY, int ctrlX1, int ctrlY1, int ctrlX2,
                      int ctrlY2, float speed, int delay);
    // Pins this widget to parent (null does nothing) and places it there.
    void PinMeTo(const std::shared_ptr<TGuiObject> &parent);
    // The first state record with that action, or null.
    TPropertiesPtr GetPropertiesByAction(int action) const;
    TPropertiesPtr GetPropertiesByActionString(const String &name) const;

    void draw();
    void update();
    // A button the keys can focus: shown, answering, with a size and a look
    // for the mouse over or on it.
    bool isFocusable() const;

    TPropertiesPtr standardProps;
    TPropertiesPtr actProps; // current look: the blend starts here
    TPropertiesPtr docProps; // target look; null when no blend runs
    std::vector<TPropertiesPtr> properties; // the state records
    TDim dim;                               // the hit rectangle and its centre
    float per = 0, dPer = 0, stepPer = 0;
    float stepDelta = 1.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    String id; // upper case
    int visible = 1;
    int active = 1;
    float alpha = 1.0f;
    std::vector<std::weak_ptr<TGuiObject>> objects; // widgets pinned to this one
    std::weak_ptr<TGuiObject> pinTo;
    int over = 0;
    int focused = 0; // has the keys' focus: looks as under the mouse
    int clicked = 0;
    int holded = 0;
    int lastAction = 0;
    float VX = 0, VY = 0; // drawing offset of the fly-in
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float p = 0, dp = 0;
    float mSpeed = 0;
    int isMoving = 0; // 0, or the game-clock time at which the fly-in starts
    int wasRemembered = 0;
    float startCX = 0, startCY = 0;

    // The scale at which text in the current font fits its button's picture
    // with a margin on each side: 1 when it fits, less to shrink a longer
    // translation. Texts without a picture behind them are never shrunk.
    float textFit(const String &text) const;
    // The same with the widget's own font, for checks of a layout's texts.
    float textFitInOwnFont() const;
    // Room a text keeps from each side of its button's picture.
    static constexpr float TEXT_MARGIN = 10;

private:
    void _InitPosByAlign();
    void _InitPosition();
    void _InitDimByImg();
    void _InitDimByTxt();

    float CountXStep() const;
    float CountYStep() const;
    void _drawOnlyProps(const TProperties &a);
    void _drawNormalImages(const TProperties &a, const TProperties &d);
    void _drawImageStep(const TProperties &a, const TProperties &d);
    void _drawFocusLight();
    void _drawImage();

    void _drawMyText(const String &text, float x, float y) const;
    void _drawTextShadow(const TProperties &r, const String &text, float x, float y, float factor);
    void _drawTextPropsOutline(const TProperties &r, float offsetX, float offsetY);
    void _drawTextProps(const TProperties &r);
    void _drawNormalTexts(const TProperties &a, const TProperties &d);
    void _drawTextStep(const TProperties &a, const TProperties &d);
    void _drawText();

    void _updateOver();
    void _updatePer();
    void _updateMoving();
};

using TGuiObjectPtr = std::shared_ptr<TGuiObject>;
