/*
 * Runs the particle system. Emitters take a slot from a package, or make a detached particle, fill
 * in start and end values and stamp times on the game clock. Each frame TParticlePackage::draw
 * calls TParticle::draw, which turns the clock into progress per, glides every property and draws
 * the picture. When per reaches 1 the particle destroys itself: it tells its package the slot is
 * free, which can lower where GetMyFreeParticle starts searching, and hands the slot to a chained
 * subPart, whose delay becomes a start time at that moment. Pictures come from particleImages,
 * which LoadParticleImages fills from a list file.
 */
#include "effects/TParticle.h"

#include "gui/TRGB.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>

std::unique_ptr<TParticlePackage> globalParticles;

std::vector<TImgPtr> particleImages;

namespace {

// The glide parameter of one property: linear, or eased (fast start, gentle arrival).
float glide(float per, int eased)
{
    // At per 1 this gives Sin(90) = 1, the end value, and at per 0.5 it gives about 0.707, so
    // eased properties make most of their change early.
    return eased ? Sin(90.0f * per) : per;
}

float between(float from, float to, float t)
{
    return from + (to - from) * t;
}

std::vector<TParticlePtr> &poolOf(TParticlePackage &package, int blend)
{
    // Any blend other than BLEND_LIGHT maps to the alpha pool, so callers check the blend before
    // coming here.
    return blend == BLEND_LIGHT ? package.lightBlend_particles : package.alphaBlend_particles;
}

// A particle ready for its emitter's values: a fresh detached one, or the
// lowest free slot of the package wiped clean, so nothing of the slot's last
// use (the rise-hold-fall alpha, a picture, a chained follow-up, route or orbit
// values) carries over into an effect that does not set it.
TParticlePtr takeParticle(int detached, int blend, TParticlePackage *&package)
{
    // package is taken by reference, so a null one is replaced by the global package for the
    // caller too, which then stores it in p->package. This happens even for detached particles.
    if (!package)
        package = globalParticles.get();
    if (detached)
        return std::make_shared<TParticle>();
    if (!package || (blend != BLEND_ALPHA && blend != BLEND_LIGHT))
        return nullptr;
    TParticlePtr slot = package->GetMyFreeParticle(blend);
    if (!slot)
        return nullptr;
    // Wiping with a default TParticle also resets myPackageIndex, so the index is saved and put
    // back. isOnUse drops to 0 here, and the emitter's Reset sets it back to 1.
    const int index = slot->myPackageIndex;
    *slot = TParticle();
    slot->myPackageIndex = index;
    return slot;
}

void startTimes(TParticle &p, int detached, int delay, int life)
{
    // A detached particle gets no clock times yet. Its delay is parked in startTime, and its
    // parent's destroy turns that into now + delay, with endTime following from lifeTime.
    if (detached) {
        p.startTime = delay;
    } else {
        const int now = GameMilliSecs();
        p.startTime = now + delay;
        p.endTime = now + delay + life;
    }
    p.lifeTime = life;
}

} // namespace

// ---- Particle -------------------------------------------------------------------------

void TParticle::MoveInTime(float f)
{
    // For example, f 0.5 on a 2000 ms life moves both times 1000 ms later; the length of the life
    // stays the same.
    const int shift = static_cast<int>(f * static_cast<float>(lifeTime));
    startTime += shift;
    endTime += shift;
}

void TParticle::_updatePer()
{
    const int now = GameMilliSecs();
    // Past endTime, per is pinned to exactly 1, which is what update tests before destroying. At
    // exactly endTime the division below also gives 1.
    if (now > endTime || lifeTime <= 0) {
        // A particle without a life ends at its first visible frame instead of
        // dividing by nothing.
        per = 1.0f;
    } else if (now >= startTime) {
        // For example, start 1000, life 400 and now 1100 give per 0.25.
        per = static_cast<float>(now - startTime) / static_cast<float>(lifeTime);
    }
}

void TParticle::_updateAlpha()
{
    const float t = glide(per, isAlphaSin);
    // With isAlphaBack, eased t 0.1 is 40% of the way to a2, t 0.5 holds a2, and t 0.9 is back at
    // 40% on the way to a1. The phases follow t, not per, so easing moves where the hold begins.
    if (!isAlphaBack) {
        alpha = between(a1, a2, t);
    } else if (t < 0.25f) {
        alpha = between(a1, a2, t / 0.25f);
    } else if (t < 0.75f) {
        alpha = a2;
    } else {
        alpha = between(a1, a2, 1.0f - (t - 0.75f) / 0.25f);
    }
}

void TParticle::_updateScale()
{
    sx = between(sx1, sx2, glide(per, isScaleXSin));
    sy = between(sy1, sy2, glide(per, isScaleYSin));
}

void TParticle::_updateRotation()
{
    rotation = between(rot1, rot2, glide(per, isRotationSin));
}

void TParticle::_updateColor()
{
    const float t = glide(per, isColorSin);
    // Colour channels are cut toward zero when stored as ints.
    r = static_cast<int>(between(r1, r2, t));
    g = static_cast<int>(between(g1, g2, t));
    b = static_cast<int>(between(b1, b2, t));
}

void TParticle::_updatePosition()
{
    const float t = glide(per, isRouteSin);
    // This is a cubic Bézier with control points (mx1, my1) and (mx2, my2), computed in double. At
    // t 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8.
    if (isUsingBothPoints == 1) {
        const double u = 1.0 - t;
        const double td = t;
        x = static_cast<float>(u * u * u * x1 + u * u * 3.0 * mx1 * td + td * td * 3.0 * mx2 * u +
                               td * td * td * x2);
        y = static_cast<float>(u * u * u * y1 + u * u * 3.0 * my1 * td + td * td * 3.0 * my2 * u +
                               td * td * td * y2);
    } else if (isUsingBothPoints == -1) {
        x = between(x1, x2, t);
        y = between(y1, y2, t);
    } else {
        // Any value other than 1 and -1 lands here. This is (1-t)²·x1 + 2t(1-t)·mx1 + t²·x2
        // expanded, so at t 0.5, x is x1/4 + mx1/2 + x2/4.
        x = x1 + 2 * t * (mx1 - x1) + t * t * (x1 - 2 * mx1 + x2);
        y = y1 + 2 * t * (my1 - y1) + t * t * (y1 - 2 * my1 + y2);
    }
}

void TParticle::_updateDistance()
{
    width = between(w1, w2, glide(per, isDistWidthSin));
    height = between(h1, h2, glide(per, isDistHeightSin));
}

void TParticle::_updateRotPosRotation()
{
    posRotX = between(posRotX1, posRotX2, glide(per, isRouteRotRotationXSin));
    posRotY = between(posRotY1, posRotY2, glide(per, isRouteRotRotationYSin));
}

void TParticle::_updateRotationPosition()
{
    _updateDistance();
    _updateRotPosRotation();
    // x and y use separate angles. When the two angles match, the point lies on an ellipse with
    // radii width and height around (ox, oy).
    x = ox + Cos(posRotX) * width;
    y = oy + Sin(posRotY) * height;
}

void TParticle::update()
{
    // Until its start time a particle is hidden, keeps its values and still holds its slot.
    if (GameMilliSecs() < startTime) {
        visible = 0;
        return;
    }
    visible = 1;
    _updatePer();
    _updateAlpha();
    _updateScale();
    _updateRotation();
    _updateColor();
    // Any other PositioningType leaves x and y as they were.
    if (PositioningType == 0)
        _updatePosition();
    else if (PositioningType == 1)
        _updateRotationPosition();
    // destroy runs after the values are computed, so draw still shows the particle once at its end
    // values.
    if (per == 1.0f)
        destroy();
}

void TParticle::destroy()
{
    isOnUse = 0;
    // The package and index are read before the handover, because PutSubParticle overwrites the
    // pool entry that may be this object's last owner.
    TParticlePackage *const owner = package;
    const int index = myPackageIndex;
    if (owner)
        owner->slotFreed(blend, index);
    if (!subPart)
        return;
    // The follow-up starts now (after its own delay) in this particle's slot.
    // Handing it over may release this object, so nothing of it is touched after.
    TParticlePtr follower = std::move(subPart);
    follower->package = owner;
    // The detached follower's startTime held its delay. For example, a delay of 100 at clock 5000
    // gives a start of 5100 and an end of 5100 + lifeTime.
    follower->startTime = GameMilliSecs() + follower->startTime;
    follower->endTime = follower->startTime + follower->lifeTime;
    follower->Reset();
    // Without a package, this call prepares the follower but stores it nowhere.
    if (owner)
        owner->PutSubParticle(follower, index);
}

void TParticle::Reset()
{
    isOnUse = 1;
    per = 0;
}

void TParticle::SetAlphaAndScaleSin()
{
    isAlphaSin = 1;
    SetScaleSin();
}

void TParticle::SetAlphaScaleAndRotationSin()
{
    SetAlphaAndScaleSin();
    isRotationSin = 1;
}

void TParticle::SetScaleSin()
{
    isScaleXSin = 1;
    isScaleYSin = 1;
}

int TParticle::draw(float alphaFactor)
{
    // draw is also what advances a particle, so a slot not in use costs just this one test.
    if (!isOnUse)
        return 0;
    update();
    if (!visible)
        return 0;
    const float shown = alpha * alphaFactor;
    // Invisible quads cost fill and say nothing; the particle still counts as drawn.
    if (shown <= 0)
        return 1;
    const TImg *listPicture = nullptr;
    // An explicit image or img overrides the list index, so only the list path checks n.
    if (!image && !img) {
        if (n < 0 || n >= static_cast<int>(particleImages.size()) || !particleImages[n])
            return 1; // a picture the list does not have draws nothing
        listPicture = particleImages[n].get();
    }
    SetScale(sx, sy);
    SetAlpha(shown);
    SetRotation(rotation);
    SetBlend(blend);
    SetColor(r, g, b);
    if (image)
        DrawImage(image, x, y, 0);
    else if (img)
        img->draw(x, y);
    else
        listPicture->draw(x, y);
    return 1;
}

// ---- Package --------------------------------------------------------------------------

std::unique_ptr<TParticlePackage> NewParticlePackage(int count)
{
    auto package = std::make_unique<TParticlePackage>();
    package->Max_Particles = count;
    // Slots are made the first time they are needed: most packages never fill
    // (the menu would otherwise hold some 40,000 idle particles, 14 MB).
    for (auto *pool : {&package->lightBlend_particles, &package->alphaBlend_particles})
        pool->reserve(static_cast<std::size_t>(std::max(count, 0)));
    return package;
}

int TParticlePackage::draw()
{
    Counter = 0;
    for (auto *pool : {&alphaBlend_particles, &lightBlend_particles}) {
        // Indexing, with the size rechecked on each pass, stays valid when PutSubParticle grows a
        // pool during the loop.
        for (i = 0; i < static_cast<int>(pool->size()); ++i) {
            TParticle *particle = (*pool)[static_cast<std::size_t>(i)].get();
            if (!particle->isOnUse)
                continue;
            if (particle->subPart) {
                // Its follow-up replaces it in the slot when it ends this frame;
                // it is still drawn once at its end values.
                const TParticlePtr keep = (*pool)[static_cast<std::size_t>(i)];
                Counter += keep->draw(PackageAlpha);
            } else {
                Counter += particle->draw(PackageAlpha);
            }
        }
    }
    return 0;
}

void TParticlePackage::PutSubParticle(const TParticlePtr &particle, int index)
{
    // Blend modes outside the two pools and out-of-range indices are ignored, and the follow-up is
    // left unstored.
    if (!particle || (particle->blend != BLEND_ALPHA && particle->blend != BLEND_LIGHT))
        return;
    std::vector<TParticlePtr> &pool = poolOf(*this, particle->blend);
    if (index < 0 || index >= Max_Particles)
        return;
    // A follow-up of the other blend mode may land past the slots made so far.
    while (static_cast<int>(pool.size()) <= index) {
        auto idle = std::make_shared<TParticle>();
        idle->myPackageIndex = static_cast<int>(pool.size());
        pool.push_back(std::move(idle));
    }
    pool[static_cast<std::size_t>(index)] = particle;
    // The index is recorded so that a later destroy of this follower frees this same slot.
    particle->myPackageIndex = index;
}

TParticlePtr TParticlePackage::GetMyFreeParticle(int blend)
{
    std::vector<TParticlePtr> &pool = poolOf(*this, blend);
    int &first = blend == BLEND_LIGHT ? firstFreeLight : firstFreeAlpha;
    // The search starts at first rather than 0, since every slot below it is in use. Taking slot k
    // moves first to k + 1.
    for (int k = first; k < static_cast<int>(pool.size()); ++k) {
        const TParticlePtr &particle = pool[static_cast<std::size_t>(k)];
        if (!particle->isOnUse) {
            first = k + 1;
            particle->myPackageIndex = k;
            return particle;
        }
    }
    // With no free slot, a new one is appended unless the pool already holds Max_Particles. For
    // example, with 1500 made and all busy, the result is null. first ends one past the new slot.
    first = static_cast<int>(pool.size());
    if (first >= Max_Particles)
        return nullptr;
    auto particle = std::make_shared<TParticle>();
    particle->myPackageIndex = first++;
    pool.push_back(particle);
    return particle;
}

void TParticlePackage::slotFreed(int blend, int index)
{
    int &first = blend == BLEND_LIGHT ? firstFreeLight : firstFreeAlpha;
    if (index >= 0 && index < first)
        first = index;
}

void TParticlePackage::Clear()
{
    // Slots are only marked free. Their objects stay allocated and are wiped by takeParticle when
    // reused.
    for (auto *pool : {&alphaBlend_particles, &lightBlend_particles})
        for (const TParticlePtr &particle : *pool)
            particle->isOnUse = 0;
    firstFreeLight = firstFreeAlpha = 0;
}

void TParticlePackage::MoveInTime(float f)
{
    // Only particles in use are shifted; a free slot's times are overwritten when it is reused.
    for (auto *pool : {&alphaBlend_particles, &lightBlend_particles})
        for (const TParticlePtr &particle : *pool)
            if (particle->isOnUse)
                particle->MoveInTime(f);
}

int TParticlePackage::countInUse() const
{
    int used = 0;
    for (const auto *pool : {&alphaBlend_particles, &lightBlend_particles})
        for (const TParticlePtr &particle : *pool)
            used += particle->isOnUse;
    return used;
}

// ---- Picture list ---------------------------------------------------------------------

void LoadParticleImages(const String &path)
{
    String text;
    try {
        // Only a PlatformError from reading is caught. On it, the previous list is dropped as
        // well.
        text = LoadText(path);
    } catch (const PlatformError &) {
        // Without the list every particle draws nothing, and the game goes on.
        Print(u"ERROR: Couldn't read the particle picture list '" + path + u"'!");
        particleImages.clear();
        return;
    }
    // The list is built locally and moved in at the end, so particleImages changes only once the
    // whole file has been processed.
    std::vector<TImgPtr> pictures;
    auto add = [&pictures](const String &reference) {
        TImgPtr picture = GetGfx(reference, IMAGE_DEFAULT_FLAGS);
        // An atlas frame that is not described gives nothing; a picture that
        // draws nothing keeps its place so the indices after it stay right.
        if (!picture)
            picture = std::make_shared<TImg>();
        MidHandleImg(picture);
        pictures.push_back(std::move(picture));
    };
    // Blanks around a name (a CR of a list saved with CRLF, say) are not part of it.
    std::size_t start = 0;
    // Each newline ends one entry. An empty line is still added, as dataPath with an empty name,
    // so it keeps its index.
    for (std::size_t end = text.find(u'\n'); end != String::npos; end = text.find(u'\n', start)) {
        add(dataPath + Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    // A last line with no newline after it is added only if it has text, so a trailing newline
    // adds no entry.
    if (start < text.size() && !Trim(text.substr(start)).empty())
        add(dataPath + Trim(text.substr(start)));
    particleImages = std::move(pictures);
}

// ---- Emitters -------------------------------------------------------------------------

TParticlePtr EmitParticle(int detached, int n, int x1, int y1, int x2, int y2, int mx1, int my1,
                          int mx2, int my2, int r1, int g1, int b1, int r2, int g2, int b2,
                          float a1, float a2, float sx1, float sx2, float sy1, float sy2,
                          float rot1, float rot2, int blend, int delay, int life,
                          TParticlePackage *package, int isUsingBothPoints,
                          const TParticlePtr &subPart, int isAlphaSin, int isScaleXSin,
                          int isScaleYSin, int isRotationSin, int isRouteSin, int isColorSin)
{
    TParticlePtr p = takeParticle(detached, blend, package);
    // Without a slot the emit returns null at once, and the effect simply lacks this particle.
    if (!p)
        return nullptr;
    p->n = n;
    p->x1 = static_cast<float>(x1);
    p->y1 = static_cast<float>(y1);
    p->x2 = static_cast<float>(x2);
    p->y2 = static_cast<float>(y2);
    p->mx1 = static_cast<float>(mx1);
    p->my1 = static_cast<float>(my1);
    p->mx2 = static_cast<float>(mx2);
    p->my2 = static_cast<float>(my2);
    p->r1 = static_cast<float>(r1);
    p->g1 = static_cast<float>(g1);
    p->b1 = static_cast<float>(b1);
    p->r2 = static_cast<float>(r2);
    p->g2 = static_cast<float>(g2);
    p->b2 = static_cast<float>(b2);
    p->a1 = a1;
    p->a2 = a2;
    p->sx1 = sx1;
    p->sx2 = sx2;
    p->sy1 = sy1;
    p->sy2 = sy2;
    p->rot1 = rot1;
    p->rot2 = rot2;
    p->blend = blend;
    p->package = package;
    p->isUsingBothPoints = isUsingBothPoints;
    // destroy reads the subPart's startTime as a delay counted from the moment this particle ends.
    p->subPart = subPart;
    p->isAlphaSin = isAlphaSin;
    p->isScaleXSin = isScaleXSin;
    p->isScaleYSin = isScaleYSin;
    p->isRotationSin = isRotationSin;
    p->isRouteSin = isRouteSin;
    p->isColorSin = isColorSin;
    // The times are set before Reset marks the particle in use. PositioningType 0 makes update
    // follow the route.
    startTimes(*p, detached, delay, life);
    p->PositioningType = 0;
    p->Reset();
    return p;
}

TParticlePtr EmitOrbitParticle(int detached, int n, int ox, int oy, float w1, float w2, float h1,
                               float h2, float posRotX1, float posRotX2, float posRotY1,
                               float posRotY2, int r1, int g1, int b1, int r2, int g2, int b2,
                               float a1, float a2, float sx1, float sx2, float sy1, float sy2,
                               float rot1, float rot2, int blend, int delay, int life,
                               TParticlePackage *package, const TParticlePtr &subPart,
                               int isAlphaSin, int isScaleXSin, int isScaleYSin,
                               int isRotationSin, int, int isColorSin, int, int isDistWidthSin,
                               int isDistHeightSin, int isRouteRotRotationXSin,
                               int isRouteRotRotationYSin)
{
    TParticlePtr p = takeParticle(detached, blend, package);
    if (!p)
        return nullptr;
    p->n = n;
    p->ox = static_cast<float>(ox);
    p->oy = static_cast<float>(oy);
    p->w1 = w1;
    p->w2 = w2;
    p->h1 = h1;
    p->h2 = h2;
    p->posRotX1 = posRotX1;
    p->posRotX2 = posRotX2;
    p->posRotY1 = posRotY1;
    p->posRotY2 = posRotY2;
    p->r1 = static_cast<float>(r1);
    p->g1 = static_cast<float>(g1);
    p->b1 = static_cast<float>(b1);
    p->r2 = static_cast<float>(r2);
    p->g2 = static_cast<float>(g2);
    p->b2 = static_cast<float>(b2);
    p->a1 = a1;
    p->a2 = a2;
    p->sx1 = sx1;
    p->sx2 = sx2;
    p->sy1 = sy1;
    p->sy2 = sy2;
    p->rot1 = rot1;
    p->rot2 = rot2;
    p->blend = blend;
    p->package = package;
    p->subPart = subPart;
    p->isAlphaSin = isAlphaSin;
    p->isScaleXSin = isScaleXSin;
    p->isScaleYSin = isScaleYSin;
    p->isRotationSin = isRotationSin;
    p->isColorSin = isColorSin;
    p->isDistWidthSin = isDistWidthSin;
    p->isDistHeightSin = isDistHeightSin;
    p->isRouteRotRotationXSin = isRouteRotRotationXSin;
    p->isRouteRotRotationYSin = isRouteRotRotationYSin;
    startTimes(*p, detached, delay, life);
    // PositioningType 1 makes update place the particle on the orbit. The route fields keep the
    // defaults that takeParticle left.
    p->PositioningType = 1;
    p->Reset();
    return p;
}

TParticlePtr EmitLineParticle(int n, int x1, int y1, int x2, int y2, int r, int g, int b, float a1,
                              float a2, float s1, float s2, int blend, int delay, int life,
                              TParticlePackage *package)
{
    // isUsingBothPoints -1 picks the straight line. The control points and easing flags are all 0,
    // so every property moves linearly.
    return EmitParticle(0, n, x1, y1, x2, y2, 0, 0, 0, 0, r, g, b, r, g, b, a1, a2, s1, s2, s1, s2,
                        0, 0, blend, delay, life, package, -1, nullptr, 0, 0, 0, 0, 0, 0);
}

TParticlePtr EmitStretchedLineParticle(int n, int x1, int y1, int x2, int y2, int r, int g, int b,
                                       float a1, float a2, float s1, float s2, int blend,
                                       int delay, int life, TParticlePackage *package)
{
    // Only the y scale is doubled: s1 0.5 gives sx 0.5 and sy 1.0 at the start.
    return EmitParticle(0, n, x1, y1, x2, y2, 0, 0, 0, 0, r, g, b, r, g, b, a1, a2, s1, s2,
                        2 * s1, 2 * s2, 0, 0, blend, delay, life, package, -1, nullptr, 0, 0, 0, 0,
                        0, 0);
}

TParticlePtr EmitCurveParticle(int detached, int n, int x1, int y1, int x2, int y2, int mx1,
                               int my1, const TRGB &colour, float a1, float a2, float s1, float s2,
                               float rot1, float rot2, int blend, int delay, int life,
                               TParticlePackage *package)
{
    const int cr = static_cast<int>(colour.r);
    const int cg = static_cast<int>(colour.g);
    const int cb = static_cast<int>(colour.b);
    // The start and end colours are the same. mx2 and my2 are 0, and the quadratic form
    // (isUsingBothPoints 0) never reads them.
    return EmitParticle(detached, n, x1, y1, x2, y2, mx1, my1, 0, 0, cr, cg, cb, cr, cg, cb, a1,
                        a2, s1, s2, s1, s2, rot1, rot2, blend, delay, life, package, 0, nullptr, 0,
                        0, 0, 0, 0, 0);
}
