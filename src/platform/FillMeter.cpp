/*
 * Measures how much of each triangle or quad falls inside a view rectangle and adds that area,
 * times the real pixels per virtual pixel, to a running total. setView sets the rectangle and
 * scale used by every later addQuad or addTriangles call, and fillMeter hands out one shared
 * meter.
 */
#include "platform/FillMeter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Point {
    float x, y;
};

// Keeps the part of the polygon on the inner side of one edge of the clip
// rectangle (Sutherland-Hodgman); at most count + 1 points come out.
template <typename Inside, typename Cross>
int clipEdge(const Point *in, int count, Point *out, Inside inside, Cross cross)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Point &a = in[i];
        const Point &b = in[(i + 1) % count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn)
            out[n++] = a;
        // Only an edge with exactly one end inside gets a crossing, so the two ends differ along
        // the clip axis and the division in the crossing lambdas never divides by zero.
        if (aIn != bIn)
            out[n++] = cross(a, b);
    }
    return n;
}

double shoelace(const Point *p, int count)
{
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Point &a = p[i];
        const Point &b = p[(i + 1) % count];
        // Doubles limit rounding loss; abs makes either winding order give the same area. For
        // example, the unit square (0,0),(1,0),(1,1),(0,1) gives twice = 2, so the area is 1.
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) * 0.5;
}

} // namespace

double FillMeter::clippedArea(const Vertex *polygon, int count, float x0, float y0, float x1,
                              float y1)
{
    if (count < 3 || count > 4 || !(x1 > x0 && y1 > y0))
        return 0;
    // Eight points are enough: at most four go in, and each of the four clip passes adds at most
    // one.
    Point a[8], b[8];
    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (int i = 0; i < count; ++i) {
        a[i] = {polygon[i].x, polygon[i].y};
        minX = std::min(minX, a[i].x);
        maxX = std::max(maxX, a[i].x);
        minY = std::min(minY, a[i].y);
        maxY = std::max(maxY, a[i].y);
    }
    // NaN corners fail every comparison: nothing of such a shape is drawn.
    if (!(maxX > x0 && minX < x1 && maxY > y0 && minY < y1))
        return 0;
    // A shape wholly inside the view needs no clipping.
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1)
        return shoelace(a, count);
    auto atX = [](float x) {
        return [x](const Point &p, const Point &q) {
            const float t = (x - p.x) / (q.x - p.x);
            return Point{x, p.y + (q.y - p.y) * t};
        };
    };
    auto atY = [](float y) {
        return [y](const Point &p, const Point &q) {
            const float t = (y - p.y) / (q.y - p.y);
            return Point{p.x + (q.x - p.x) * t, y};
        };
    };
    // The passes alternate between a and b, so the result ends up back in a.
    int n = clipEdge(a, count, b, [x0](const Point &p) { return p.x >= x0; }, atX(x0));
    n = clipEdge(b, n, a, [x1](const Point &p) { return p.x <= x1; }, atX(x1));
    n = clipEdge(a, n, b, [y0](const Point &p) { return p.y >= y0; }, atY(y0));
    n = clipEdge(b, n, a, [y1](const Point &p) { return p.y <= y1; }, atY(y1));
    return n >= 3 ? shoelace(a, n) : 0;
}

void FillMeter::setView(float x0, float y0, float x1, float y1, double pixelArea)
{
    viewX0 = x0;
    viewY0 = y0;
    viewX1 = x1;
    viewY1 = y1;
    scale = pixelArea;
}

void FillMeter::addQuad(const Vertex (&quad)[4])
{
    total += clippedArea(quad, 4, viewX0, viewY0, viewX1, viewY1) * scale;
}

void FillMeter::addTriangles(const Vertex *vertices, int count)
{
    // A leftover one or two vertices are ignored; for example, count 7 gives two triangles.
    for (int i = 0; i + 2 < count; i += 3)
        total += clippedArea(vertices + i, 3, viewX0, viewY0, viewX1, viewY1) * scale;
}

FillMeter &fillMeter()
{
    static FillMeter meter;
    return meter;
}

} // namespace platform
