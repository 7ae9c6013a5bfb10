/*
 * Draws and drives one widget. update runs three steps in order: _updateMoving plays the fly-in
 * along a cubic Bezier and fades it in. _updateOver decides from the mouse or key focus which
 * property records apply: actProps, the current look, and docProps, the look being eased toward.
 * _updatePer eases per toward dPer, giving stepPer, the weight of docProps. draw blends the two
 * records' pictures and texts by stepPer, and any value a record leaves unset falls back to
 * standardProps, then to a default.
 */
#include "gui/TGuiObject.h"

#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "platform/Platform.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"

#include <algorithm>
#include <cassert>

namespace {

// Defaults used when neither the record nor standardProps sets a scale or colour.
const TScale UNIT_SCALE{1, 1};
const TRGB WHITE{255, 255, 255, 1};

struct Point {
    float x, y;
};

// The value of the first record that has it.
template <class T>
const T *firstSet(const std::optional<T> &a, const std::optional<T> &b)
{
    // Points into whichever optional is set, a before b; null when neither is.
    return a ? &*a : b ? &*b : nullptr;
}

float xOf(const std::optional<TDim> &d)
{
    // A record with no offset counts as offset 0.
    return d ? d->x : 0.0f;
}

float yOf(const std::optional<TDim> &d)
{
    return d ? d->y : 0.0f;
}

} // namespace

// ---- Placement ---------------------------------------------------------------------

void TGuiObject::VectorMe(float dx, float dy, float t)
{
    // The first call remembers the resting centre, and later calls offset from it. t 1 is the rest
    // position. For example, startCX 100, dx -50, t 0.5 gives cx 75.
    if (!wasRemembered) {
        startCX = dim.cx;
        startCY = dim.cy;
        wasRemembered = 1;
    }
    dim.cx = startCX + dx * (1 - t);
    dim.cy = startCY + dy * (1 - t);
}

void TGuiObject::SetState(int isVisible, int isActive)
{
    visible = isVisible;
    active = isActive;
}

void TGuiObject::_InitPosByAlign()
{
    const TGuiObjectPtr parent = pinTo.lock();
    // Without a parent the position is left as it is.
    if (!parent)
        return;
    const TDim add = standardProps->addDim.value_or(TDim());
    const TDim &p = parent->dim;
    // 1 places the widget on the parent's left edge, vertically centred; 2 top centre; 3 bottom
    // centre; 4 right edge, vertically centred; other values change nothing. The widget's own size
    // is used, so it centres only once dim.w and dim.h hold it. Case 2: parent x 100, w 200,
    // widget w 50 gives x 175 plus add.x.
    switch (standardProps->dimAlign) {
    case 1:
        dim.x = p.x + add.x;
        dim.y = p.y + p.h / 2 - dim.h / 2 + add.y;
        break;
    case 2:
        dim.x = p.x + p.w / 2 - dim.w / 2 + add.x;
        dim.y = p.y + add.y;
        break;
    case 3:
        dim.x = p.x + p.w / 2 - dim.w / 2 + add.x;
        dim.y = p.y + p.h - dim.h + add.y;
        break;
    case 4:
        dim.x = p.x + p.w - dim.w + add.x;
        dim.y = p.y + p.h / 2 - dim.h / 2 + add.y;
        break;
    default:
        break;
    }
}

void TGuiObject::_InitPosition()
{
    const TProperties &s = *standardProps;
    // An alignment replaces the absolute position entirely.
    if (s.dimAlign != 0) {
        _InitPosByAlign();
        return;
    }
    dim.x = s.dim.x + xOf(s.addDim);
    dim.y = s.dim.y + yOf(s.addDim);
    if (const TGuiObjectPtr parent = pinTo.lock()) {
        const TProperties &ps = *parent->standardProps;
        // The offset comes from the parent's described position (standard dim plus addDim), not
        // from its current dim.
        dim.x += ps.dim.x + xOf(ps.addDim);
        dim.y += ps.dim.y + yOf(ps.addDim);
    }
}

void TGuiObject::_InitDimByImg()
{
    dim.w = ImgWidth(standardProps->img);
    dim.h = ImgHeight(standardProps->img);
}

void TGuiObject::_InitDimByTxt()
{
    // Without a font of its own the text is measured in whatever font is
    // current while the layout is read.
    if (standardProps->font)
        SetFont(standardProps->font);
    // TextWidth measures in the current font.
    dim.w = static_cast<float>(TextWidth(standardProps->txt));
    dim.h = static_cast<float>(TextHeight(standardProps->txt));
}

void TGuiObject::InitDim()
{
    // A width already set is kept, so a widget is sized only once.
    if (dim.w != 0)
        return;
    // A picture that could not be loaded has no size: the text sizes the widget
    // then, so a button whose picture is lost can still be pressed.
    const TImgPtr &img = standardProps->img;
    if (img && ImgWidth(img) > 0 && ImgHeight(img) > 0)
        _InitDimByImg();
    else if (!standardProps->txt.empty())
        _InitDimByTxt();
    else if (img)
        _InitDimByImg();
}

void TGuiObject::InitObject()
{
    _InitPosition();
    // The centre is right only if dim.w and dim.h already hold the size, since InitObject does not
    // size the widget.
    dim.cx = dim.x + dim.w / 2;
    dim.cy = dim.y + dim.h / 2;
}

int TGuiObject::GetX() const
{
    return TruncInt(standardProps->dim.x);
}

int TGuiObject::GetY() const
{
    return GetX();
}

void TGuiObject::SetMyPosition(float x, float y)
{
    // Writing standardProps too makes the position survive InitObject, which rereads it.
    standardProps->dim.x = x;
    standardProps->dim.y = y;
    dim.x = x;
    dim.y = y;
    InitObject();
}

void TGuiObject::MoveMeFromTo(int fromX, int fromY, int toX, int toY, int ctrlX1, int ctrlY1,
                              int ctrlX2, int ctrlY2, float speed, int delay)
{
    x1 = static_cast<float>(fromX);
    y1 = static_cast<float>(fromY);
    x2 = static_cast<float>(toX);
    y2 = static_cast<float>(toY);
    mx1 = static_cast<float>(ctrlX1);
    my1 = static_cast<float>(ctrlY1);
    mx2 = static_cast<float>(ctrlX2);
    my2 = static_cast<float>(ctrlY2);
    mSpeed = speed;
    // 0 means "no fly-in", so a start at game time 0 is moved to 1 ms.
    isMoving = std::max(1, GameMilliSecs() + delay);
    // The flight starts at the from point with p at 0. alpha 0 hides the widget until its start
    // time.
    VX = x1;
    VY = y1;
    p = 0;
    dp = 1;
    alpha = 0;
}

void TGuiObject::PinMeTo(const TGuiObjectPtr &parent)
{
    if (!parent)
        return;
    pinTo = parent;
    parent->objects.push_back(weak_from_this());
    InitObject();
}

TPropertiesPtr TGuiObject::GetPropertiesByAction(int action) const
{
    // The first record with that action, or null. A layout without an over or click look makes the
    // widget unfocusable.
    for (const TPropertiesPtr &record : properties)
        if (record->action == action)
            return record;
    return nullptr;
}

TPropertiesPtr TGuiObject::GetPropertiesByActionString(const String &) const
{
    return nullptr;
}

// ---- Picture ---------------------------------------------------------------------------

float TGuiObject::CountXStep() const
{
    // The offset difference between target and current look, weighted by stepPer. For example, act
    // x 0, doc x 10, stepPer 0.5 gives 5.
    return (xOf(docProps->addDim) - xOf(actProps->addDim)) * stepPer;
}

float TGuiObject::CountYStep() const
{
    return (yOf(docProps->addDim) - yOf(actProps->addDim)) * stepPer;
}

void TGuiObject::_drawOnlyProps(const TProperties &a)
{
    const TProperties &s = *standardProps;
    // Scale, alpha and colour each fall back separately: record, then standard, then default. The
    // widget's own scale and alpha multiply in.
    const TScale *scale = firstSet(a.scale, s.scale);
    const TScale sc = scale ? *scale : UNIT_SCALE;
    SetScale(sc.sx * scaleX, sc.sy * scaleY);
    const TAlpha *look = firstSet(a.alpha, s.alpha);
    SetAlpha((look ? look->a : 1.0f) * alpha);
    const TRGB *colour = firstSet(a.rgb, s.rgb);
    SetColorRGB(colour ? *colour : WHITE);
    // An unactive look that only recolours keeps the standard picture.
    DrawImg(a.img ? a.img : s.img, dim.cx + xOf(a.addDim) + VX, dim.cy + yOf(a.addDim) + VY);
}

void TGuiObject::_drawNormalImages(const TProperties &a, const TProperties &d)
{
    const TProperties &s = *standardProps;
    SetBlend(BLEND_ALPHA);
    auto look = [&](const TProperties &r, float factor) {
        const TScale *scale = firstSet(r.scale, s.scale);
        const TScale sc = scale ? *scale : UNIT_SCALE;
        SetScale(sc.sx * scaleX, sc.sy * scaleY);
        const TRGB *colour = firstSet(r.rgb, s.rgb);
        SetColorRGB(colour ? *colour : WHITE);
        const TAlpha *al = firstSet(r.alpha, s.alpha);
        SetAlpha((al ? al->a : 1.0f) * alpha * factor);
    };
    // The current look fades out only while the widget is held; otherwise it stays full under the
    // target. With stepPer 0.3 and held, the weights are 0.7 and 0.3. Record offsets are not
    // applied in this path.
    look(a, holded ? 1 - stepPer : 1.0f);
    DrawImg(a.img ? a.img : s.img, dim.cx + VX, dim.cy + VY);
    look(d, stepPer);
    DrawImg(d.img, dim.cx + VX, dim.cy + VY);
}

void TGuiObject::_drawImageStep(const TProperties &a, const TProperties &d)
{
    const TProperties &s = *standardProps;
    // One picture, the current look's, morphs toward the target: a value both records set is
    // interpolated, and one set by only one record is used as is.
    if (a.scale && d.scale) {
        SetScaleLerp(*a.scale, *d.scale, stepPer);
    } else {
        const TScale *scale = a.scale ? &*a.scale : d.scale ? &*d.scale : s.scale ? &*s.scale : nullptr;
        const TScale sc = scale ? *scale : UNIT_SCALE;
        SetScale(sc.sx * scaleX, sc.sy * scaleY);
    }
    if (a.rgb && d.rgb) {
        SetColorRGB(LerpRGB(*a.rgb, *d.rgb, stepPer));
    } else {
        const TRGB *colour = a.rgb ? &*a.rgb : d.rgb ? &*d.rgb : s.rgb ? &*s.rgb : &WHITE;
        SetColorRGB(*colour);
    }
    float look = 1;
    if (a.alpha && d.alpha)
        look = Lerp(a.alpha->a, d.alpha->a, stepPer);
    else if (const TAlpha *one = a.alpha ? &*a.alpha : d.alpha ? &*d.alpha : s.alpha ? &*s.alpha : nullptr)
        look = one->a;
    SetAlpha(look * alpha);
    DrawImg(a.img, dim.cx + CountXStep() + VX, dim.cy + CountYStep() + VY);
}

void TGuiObject::_drawImage()
{
    const TPropertiesPtr &a = actProps;
    const TPropertiesPtr &d = docProps;
    // No target gives a single look. A target with its own picture cross-fades. A target without
    // one morphs the current picture. With neither picture, nothing is drawn.
    if (!a || !d)
        _drawOnlyProps(a ? *a : *standardProps);
    else if (d->img)
        _drawNormalImages(*a, *d);
    else if (a->img)
        _drawImageStep(*a, *d);
}

// ---- Text --------------------------------------------------------------------------------

namespace {

Point textPoint(const TDim &dim, const TProperties &r)
{
    // The widget's centre plus the record's offset and its text offset.
    return {dim.cx + xOf(r.addDim) + xOf(r.textAddDim), dim.cy + yOf(r.addDim) + yOf(r.textAddDim)};
}

} // namespace

float TGuiObject::textFit(const String &text) const
{
    // Only widgets with a picture shrink their text. Room is the width less a margin on each side:
    // for example, room 100 and text 125 wide give 0.8.
    if (!standardProps || !standardProps->img)
        return 1;
    const float room = dim.w - 2 * TEXT_MARGIN;
    const int width = TextWidth(text);
    if (width <= 0 || room <= 0 || static_cast<float>(width) <= room)
        return 1;
    return room / static_cast<float>(width);
}

float TGuiObject::textFitInOwnFont() const
{
    if (!standardProps || standardProps->txt.empty())
        return 1;
    // textFit measures in the current font, so the widget's font is swapped in and the previous
    // one restored.
    const TImageFontPtr before = GetFont();
    if (standardProps->font)
        SetFont(standardProps->font);
    const float fit = textFit(standardProps->txt);
    SetFont(before);
    return fit;
}

void TGuiObject::_drawMyText(const String &text, float x, float y) const
{
    const int halfW = TextWidth(text) / 2;
    const int halfH = TextHeight(text) / 2;
    const float fit = textFit(text);
    // The half sizes are measured at full size and scaled by fit, so shrunken text stays centred.
    // For example, fit 0.8 and halfW 60 start it 48 left of x.
    if (fit == 1) {
        DrawText(text, x - static_cast<float>(halfW) + VX, y - static_cast<float>(halfH) + VY);
        return;
    }
    // A translation longer than its button shrinks about the button's centre.
    float sx = 1, sy = 1;
    GetScale(sx, sy);
    SetScale(sx * fit, sy * fit);
    DrawText(text, x - static_cast<float>(halfW) * fit + VX, y - static_cast<float>(halfH) * fit + VY);
    // The scale is restored so later draws are not shrunk.
    SetScale(sx, sy);
}

void TGuiObject::_drawTextShadow(const TProperties &r, const String &text, float x, float y,
                                 float factor)
{
    if (!r.tShadow)
        return;
    // Black, with alpha = factor × shadow alpha × widget alpha, offset by the shadow's x and y.
    // Callers draw it before the text so the text covers it.
    SetColor(0, 0, 0);
    SetAlpha(factor * r.tShadow->a * alpha);
    _drawMyText(text, x + r.tShadow->x, y + r.tShadow->y);
}

void TGuiObject::_drawTextPropsOutline(const TProperties &r, float offsetX, float offsetY)
{
    const TProperties &s = *standardProps;
    const String &text = r.txt.empty() ? s.txt : r.txt;
    if (!r.outRgb || text.empty())
        return;
    const TScale *scale = firstSet(r.tScale, s.tScale);
    const TScale sc = scale ? *scale : UNIT_SCALE;
    SetScale(sc.sx * scaleX, sc.sy * scaleY);
    const TAlpha *look = firstSet(r.tAlpha, s.tAlpha);
    SetAlpha((look ? look->a : 1.0f) * alpha);
    SetColorRGB(*r.outRgb);
    if (const TImageFontPtr &font = r.font ? r.font : s.font)
        SetFont(font);
    const Point at = textPoint(dim, r);
    // Four copies at diagonal 1-pixel offsets form the outline. _drawText draws it before the main
    // text so the text lies on top.
    for (const Point off : {Point{-1, -1}, Point{1, -1}, Point{-1, 1}, Point{1, 1}})
        _drawMyText(text, at.x + offsetX + off.x, at.y + offsetY + off.y);
}

void TGuiObject::_drawTextProps(const TProperties &r)
{
    const TProperties &s = *standardProps;
    // An unactive look that only recolours keeps the standard text.
    const String &text = r.txt.empty() ? s.txt : r.txt;
    if (text.empty())
        return;
    const TScale *scale = firstSet(r.tScale, s.tScale);
    const TScale sc = scale ? *scale : UNIT_SCALE;
    SetScale(sc.sx * scaleX, sc.sy * scaleY);
    const TImageFontPtr &font = r.font ? r.font : s.font;
    if (font)
        SetFont(font);
    const Point at = textPoint(dim, r);
    _drawTextShadow(r, text, at.x, at.y, 1);
    const TAlpha *look = firstSet(r.tAlpha, s.tAlpha);
    SetAlpha((look ? look->a : 1.0f) * alpha);
    if (const TRGB *colour = firstSet(r.tRgb, s.tRgb))
        SetColorRGB(*colour);
    _drawMyText(text, at.x, at.y);
}

void TGuiObject::_drawNormalTexts(const TProperties &a, const TProperties &d)
{
    const TProperties &s = *standardProps;
    auto pass = [&](const TProperties &r, const String &text, Point at, float factor) {
        const TScale *scale = firstSet(r.tScale, s.tScale);
        const TScale sc = scale ? *scale : UNIT_SCALE;
        SetScale(sc.sx * scaleX, sc.sy * scaleY);
        const TImageFontPtr &font = r.font ? r.font : s.font;
        if (font)
            SetFont(font);
        _drawTextShadow(r, text, at.x, at.y, factor);
        const TAlpha *look = firstSet(r.tAlpha, s.tAlpha);
        SetAlpha((look ? look->a : 1.0f) * alpha * factor);
        if (const TRGB *colour = firstSet(r.tRgb, s.tRgb))
            SetColorRGB(*colour);
        _drawMyText(text, at.x, at.y);
    };
    // The current text fades out as 1 − stepPer and the target's fades in as stepPer.
    if (!a.txt.empty())
        pass(a, a.txt, textPoint(dim, a), 1 - stepPer);
    if (!d.txt.empty())
        pass(d, d.txt, textPoint(dim, d), stepPer);
    else if (!a.txt.empty())
        pass(d, a.txt, textPoint(dim, a), stepPer);
}

void TGuiObject::_drawTextStep(const TProperties &a, const TProperties &d)
{
    const TProperties &s = *standardProps;
    const float stepX = CountXStep();
    const float stepY = CountYStep();
    // The outline is drawn first and follows the step offset, so it stays under the morphing text.
    _drawTextPropsOutline(a, stepX, stepY);

    if (a.tScale && d.tScale) {
        SetScaleLerp(*a.tScale, *d.tScale, stepPer);
    } else {
        const TScale *scale = a.tScale ? &*a.tScale : d.tScale ? &*d.tScale : s.tScale ? &*s.tScale : nullptr;
        const TScale sc = scale ? *scale : UNIT_SCALE;
        SetScale(sc.sx * scaleX, sc.sy * scaleY);
    }
    const TImageFontPtr &font = a.font ? a.font : s.font;
    if (font)
        SetFont(font);

    // The shadow stays where the record puts its text; only the text itself morphs.
    const float standardAlpha = s.tAlpha ? s.tAlpha->a : 1.0f;
    auto shadow = [&](const TProperties &r, float factor) {
        const Point at = textPoint(dim, r);
        _drawTextShadow(r, a.txt, at.x, at.y, factor);
    };
    if (!a.tAlpha && !d.tAlpha)
        shadow(s, standardAlpha * alpha);
    else if (a.tAlpha && d.tAlpha)
        shadow(a, Lerp(a.tAlpha->a, d.tAlpha->a, stepPer) * alpha);
    else
        shadow(a.tAlpha ? a : d, 1);

    if (a.tRgb && d.tRgb)
        SetColorRGB(LerpRGB(*a.tRgb, *d.tRgb, stepPer));
    else if (const TRGB *colour = a.tRgb ? &*a.tRgb : d.tRgb ? &*d.tRgb : s.tRgb ? &*s.tRgb : nullptr)
        SetColorRGB(*colour);

    float look = standardAlpha;
    if (a.tAlpha && d.tAlpha)
        look = Lerp(a.tAlpha->a, d.tAlpha->a, stepPer);
    else if (a.tAlpha || d.tAlpha)
        look = (a.tAlpha ? a.tAlpha : d.tAlpha)->a;
    SetAlpha(look * alpha);
    if (font)
        SetFont(font);
    const Point at = textPoint(dim, a);
    _drawMyText(a.txt, at.x + stepX, at.y + stepY);
}

void TGuiObject::_drawText()
{
    const TPropertiesPtr &a = actProps;
    const TPropertiesPtr &d = docProps;
    if (!a || !d) {
        const TProperties &r = a ? *a : *standardProps;
        _drawTextPropsOutline(r, 0, 0);
        _drawTextProps(r);
    } else if (!d->txt.empty() || d->font) {
        _drawNormalTexts(*a, *d);
    } else if (!a->txt.empty()) {
        _drawTextStep(*a, *d);
    }
}

void TGuiObject::draw()
{
    if (!visible)
        return;
    // Rotation and blend are reset because earlier draws may leave them changed.
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    _drawImage();
    if (focused)
        _drawFocusLight();
    // White before the text because the text passes set a colour only when a record has one.
    SetColor(255, 255, 255);
    _drawText();
}

void TGuiObject::_drawFocusLight()
{
    // The over look is made for a pointer that shows where it is; on the keys
    // nothing else does, so the focused button is lit besides.
    const TPropertiesPtr &look = actProps && actProps->img ? actProps : standardProps;
    if (!look || !look->img)
        return;
    // The light blend adds a warm tint over the picture; alpha blending is restored afterwards for
    // the text.
    SetBlend(BLEND_LIGHT);
    SetColor(255, 226, 160);
    SetAlpha(alpha * 0.45f);
    DrawImg(look->img, dim.cx + xOf(look->addDim) + VX, dim.cy + yOf(look->addDim) + VY);
    SetBlend(BLEND_ALPHA);
}

// ---- Behaviour ----------------------------------------------------------------------------

void TGuiObject::_updateOver()
{
    assert(mouse && "the mouse is created at start-up");
    if (!active) {
        // An inactive widget is never over, held or clicked. When the layout gives no unactive
        // look, actProps is null and the standard look is drawn.
        over = clicked = holded = 0;
        actProps = GetPropertiesByAction(ACTION_UNACTIVE);
        return;
    }
    // Back from inactive: the unactive look ends with it, wherever the mouse is.
    if (!actProps || actProps->action == ACTION_UNACTIVE)
        actProps = standardProps;
    clicked = 0;
    // Once pressed, the widget stays held until the button is released. The click is then reported
    // for one frame and the look eases back to standard.
    if (holded) {
        // The click counts on release, wherever the mouse then is.
        if (!mouse->leftHolded) {
            holded = 0;
            clicked = 1;
            docProps = standardProps;
            dPer = 0;
        }
        return;
    }
    over = 0;
    // A widget with no size (no picture, no text) is never under the mouse.
    const bool hasSize = dim.w != 0 && dim.h != 0;
    // A focused widget counts as under the mouse, so the key focus gets the over look wherever the
    // pointer is.
    if (focused || (hasSize && mouse->inRect(dim.x, dim.y, dim.w, dim.h))) {
        over = 1;
        // docProps is null when there is no over look; the widget then draws a single look.
        docProps = GetPropertiesByAction(ACTION_OVER);
        dPer = 1;
    } else {
        actProps = standardProps;
        dPer = 0;
    }
    // A press starts only over the widget; the click look then replaces the over look as the
    // target.
    if (over && mouse->leftHolded) {
        holded = 1;
        docProps = GetPropertiesByAction(ACTION_CLICK);
        dPer = 1;
    }
}

bool TGuiObject::isFocusable() const
{
    // Not while it flies in: it is not there yet.
    return visible && active && !isMoving && alpha > 0.5f && dim.w != 0 && dim.h != 0 &&
           (GetPropertiesByAction(ACTION_OVER) || GetPropertiesByAction(ACTION_CLICK));
}

void TGuiObject::_updatePer()
{
    // per moves toward dPer by stepDelta each frame, and stepPer follows Sin(90 × per).
    MoveToward(per, dPer, stepDelta);
    stepPer = Sin(90 * per);
    // Once eased fully back, the target is dropped so that drawing uses the single look.
    if (dPer == 0 && per == 0)
        docProps = nullptr;
}

void TGuiObject::_updateMoving()
{
    if (!isMoving)
        return;
    // The widget stays invisible until its start time.
    alpha = 0;
    if (GameMilliSecs() < isMoving)
        return;
    MoveToward(p, dp, mSpeed);
    // Reaching the end sets isMoving to 0, which ends the flight and lets the keys focus the
    // widget.
    if (p == dp)
        isMoving = 0;
    alpha = Sin(90 * p);
    // VX and VY are added to every drawing position but not to dim, so the hit rectangle does not
    // follow the flight.
    VX = CubicBezier(x1, mx1, mx2, x2, p);
    VY = CubicBezier(y1, my1, my2, y2, p);
}

void TGuiObject::update()
{
    // Moving runs first so that alpha is current, and over runs before per so that per eases
    // toward this frame's target.
    _updateMoving();
    _updateOver();
    _updatePer();
}
