/*
 * Builds the two shader programs from one vertex and one fragment source. preludeFor gives each
 * profile a version line and macros for ATTRIBUTE, VARYING, TEXTURE and fragColor, so the same
 * text compiles as GLSL 1.20, 1.00 ES, 3.30 core or 3.00 ES. build puts the prelude first, adds
 * MASKED for the masked program, compiles both stages, binds the attribute locations, links and
 * sets the sampler to texture unit 0. setView writes the same view uniform into both programs, and
 * release deletes them and resets their ids.
 */
#include "platform/GlPrograms.h"

#include "platform/GlFunctions.h"

#include <string>

namespace platform {
namespace {

// The shaders are written once; a prelude per profile maps the keywords.
struct Prelude {
    // Each prelude begins with its version directive, since GLSL needs that before anything else.
    const char *vertex;
    const char *fragment;
};

// Core33 and Es30 use in and out, texture() and a declared fragColor output; Compat21 and Es20
// keep attribute, varying, texture2D and gl_FragColor. ES fragment shaders have no default float
// precision, so Es30 declares highp and Es20 takes highp only where GL_FRAGMENT_PRECISION_HIGH is
// defined, otherwise mediump.
Prelude preludeFor(GlProfile profile)
{
    switch (profile) {
    case GlProfile::Core33:
        return {"#version 330 core\n#define ATTRIBUTE in\n#define VARYING out\n",
                "#version 330 core\n#define VARYING in\n#define TEXTURE texture\n"
                "out vec4 fragColor;\n"};
    case GlProfile::Es30:
        return {"#version 300 es\n#define ATTRIBUTE in\n#define VARYING out\n",
                "#version 300 es\nprecision highp float;\n#define VARYING in\n"
                "#define TEXTURE texture\nout vec4 fragColor;\n"};
    case GlProfile::Compat21:
        return {"#version 120\n#define ATTRIBUTE attribute\n#define VARYING varying\n",
                "#version 120\n#define VARYING varying\n#define TEXTURE texture2D\n"
                "#define fragColor gl_FragColor\n"};
    case GlProfile::Es20:
        return {"#version 100\n#define ATTRIBUTE attribute\n#define VARYING varying\n",
                "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
                "precision mediump float;\n#endif\n#define VARYING varying\n"
                "#define TEXTURE texture2D\n#define fragColor gl_FragColor\n"};
    }
    return {"", ""};
}

// view.xy scales virtual pixels to clip space and view.zw moves the origin to
// the top-left corner.
const char *VERTEX_SHADER = R"(
ATTRIBUTE vec2 position;
ATTRIBUTE vec2 texCoord;
ATTRIBUTE vec4 color;
uniform vec4 view;
VARYING vec2 uv;
VARYING vec4 tint;
void main()
{
    uv = texCoord;
    tint = color;
    gl_Position = vec4(position * view.xy + view.zw, 0.0, 1.0);
}
)";

// The texel is multiplied by the vertex colour, so with the renderer's 1x1 white texture the
// output is the vertex colour alone.
const char *FRAGMENT_SHADER = R"(
uniform sampler2D image;
VARYING vec2 uv;
VARYING vec4 tint;
void main()
{
    vec4 c = TEXTURE(image, uv) * tint;
#ifdef MASKED
    if (c.a < 0.5)
        discard;
#endif
    fragColor = c;
}
)";

// Returns the shader name, or 0 with the info log (cut at 1023 characters) in error after deleting
// the failed shader.
unsigned compile(const GlFunctions &gl, GLenum type, const char *source, std::string &error)
{
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool GlPrograms::build(const GlFunctions &gl, GlProfile profile, std::string &error)
{
    for (Program *program : {&normal, &masked}) {
        // MASKED is put after the prelude, because the version line has to stay first.
        const std::string defines = program == &masked ? "#define MASKED\n" : "";
        const Prelude prelude = preludeFor(profile);
        const std::string vs = std::string(prelude.vertex) + VERTEX_SHADER;
        const std::string fs = std::string(prelude.fragment) + defines + FRAGMENT_SHADER;
        // Both stages are compiled even when the first fails, so error ends up with the fragment
        // stage's message if both fail; glDeleteShader ignores the 0 of a failed one.
        const GLuint vertexShader = compile(gl, GL_VERTEX_SHADER, vs.c_str(), error);
        const GLuint fragmentShader = compile(gl, GL_FRAGMENT_SHADER, fs.c_str(), error);
        if (!vertexShader || !fragmentShader) {
            gl.DeleteShader(vertexShader);
            gl.DeleteShader(fragmentShader);
            return false;
        }
        // The id is stored before linking, so a failed link leaves it for release to delete.
        program->id = gl.CreateProgram();
        gl.AttachShader(program->id, vertexShader);
        gl.AttachShader(program->id, fragmentShader);
        // Locations are bound before linking and match the attribute indices GlBatch points the
        // vertex stream at.
        gl.BindAttribLocation(program->id, ATTRIB_POSITION, "position");
        gl.BindAttribLocation(program->id, ATTRIB_TEXCOORD, "texCoord");
        gl.BindAttribLocation(program->id, ATTRIB_COLOR, "color");
        gl.LinkProgram(program->id);
        // Deleting after the link only marks the shaders; the GL frees them with the program.
        gl.DeleteShader(vertexShader);
        gl.DeleteShader(fragmentShader);
        GLint linked = 0;
        gl.GetProgramiv(program->id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            gl.GetProgramInfoLog(program->id, sizeof log, nullptr, log);
            error = std::string("shader link failed: ") + log;
            return false;
        }
        program->viewLocation = gl.GetUniformLocation(program->id, "view");
        // glUniform1i sets the program in use, hence the UseProgram; build ends with the masked
        // program current.
        gl.UseProgram(program->id);
        // The image sampler reads texture unit 0, the unit GlRenderer makes active.
        gl.Uniform1i(gl.GetUniformLocation(program->id, "image"), 0);
    }
    return true;
}

void GlPrograms::release(const GlFunctions &gl)
{
    if (normal.id)
        gl.DeleteProgram(normal.id);
    if (masked.id)
        gl.DeleteProgram(masked.id);
    // Resets the ids to 0 and the view locations to -1, so a second release deletes nothing.
    normal = {};
    masked = {};
}

void GlPrograms::setView(const GlFunctions &gl, float scaleX, float scaleY, float originX,
                         float originY) const
{
    // Both programs get the view, so a later blend change needs no uniform update; this leaves
    // masked in use.
    for (const Program *program : {&normal, &masked}) {
        gl.UseProgram(program->id);
        gl.Uniform4f(program->viewLocation, scaleX, scaleY, originX, originY);
    }
}

} // namespace platform
