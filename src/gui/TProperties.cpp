/*
 * Merges widget state records. copyFromProperties lays a source record onto this one, always
 * taking the state and a few fields but most looks only where this record has none. CopyProperties
 * applies it to a fresh, empty record, so a copy takes every carried value; colours pass through
 * CopyRGB and so come with alpha 0.
 */
#include "gui/TProperties.h"

namespace {

template <class T>
void takeIfUnset(std::optional<T> &mine, const std::optional<T> &theirs)
{
    // A value this record already has is never replaced, and an unset source value changes
    // nothing.
    if (!mine && theirs)
        mine = *theirs;
}

} // namespace

void TProperties::copyFromProperties(const TProperties &source)
{
    action = source.action;
    visible = source.visible;
    active = source.active;

    takeIfUnset(alpha, source.alpha);
    takeIfUnset(shadow, source.shadow);
    takeIfUnset(scale, source.scale);
    if (!rgb)
        rgb = CopyRGB(source.rgb);
    takeIfUnset(tAlpha, source.tAlpha);
    takeIfUnset(tShadow, source.tShadow);
    takeIfUnset(tScale, source.tScale);
    if (!tRgb)
        tRgb = CopyRGB(source.tRgb);
    if (!outRgb)
        outRgb = CopyRGB(source.outRgb);
    if (!textAddDim)
        textAddDim = CopyDim(source.textAddDim);

    if (!img)
        img = source.img;
    if (!font)
        font = source.font;
    if (txt.empty())
        txt = source.txt;
    // dimAlign 0 counts as unset, so an explicit "none" is always replaced by the source's
    // alignment.
    if (dimAlign == 0)
        dimAlign = source.dimAlign;

    // Unlike the looks above, these three are overwritten even when this record has them.
    url = source.url;
    fontUrl = source.fontUrl;
    stepP = source.stepP;
}

TPropertiesPtr NewProperties()
{
    return std::make_shared<TProperties>();
}

TPropertiesPtr CopyProperties(const TPropertiesPtr &source)
{
    if (!source)
        return nullptr;
    TPropertiesPtr copy = NewProperties();
    copy->copyFromProperties(*source);
    return copy;
}
