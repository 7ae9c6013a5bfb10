#pragma once

#include "platform/Platform.h"

#include <string>

// The shader programs every quad is drawn with: the picture times the vertex
// colour, and the same discarding alpha below 0.5 for BLEND_MASK. GlRenderer
// builds them in each new context and picks one by the batch's blend.
namespace platform {

struct GlFunctions;

// Which flavour of GL the context speaks; the shaders and vertex arrays follow.
enum class GlProfile { Core33, Compat21, Es30, Es20 };

class GlPrograms {
public:
    // Where the programs take the vertex's fields, which the vertex stream points at.
    static constexpr unsigned ATTRIB_POSITION = 0;
    static constexpr unsigned ATTRIB_TEXCOORD = 1;
    static constexpr unsigned ATTRIB_COLOR = 2;

    struct Program {
        unsigned id = 0;
        int viewLocation = -1;
    };

    // Compiles and links both in the current context; false (with the reason in
    // error) when the context cannot.
    bool build(const GlFunctions &gl, GlProfile profile, std::string &error);
    // Deletes those built (the context is still current) and forgets them.
    void release(const GlFunctions &gl);
    // Sets the view of both (see the vertex shader). Changes the program in use.
    void setView(const GlFunctions &gl, float scaleX, float scaleY, float originX, float originY) const;
    const Program &forBlend(int blend) const { return blend == BLEND_MASK ? masked : normal; }

private:
    Program normal; // texture * colour
    Program masked; // the same, discarding alpha below 0.5
};

} // namespace platform
