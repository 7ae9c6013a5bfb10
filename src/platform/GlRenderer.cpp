#include "platform/GlRenderer.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include <zlib.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

// The GL entry points the renderer uses, loaded from the context, so the same
// code runs on desktop GL and GLES without linking either library's symbols.
#define ORRENDALE_GL_FUNCTIONS(X)                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                               \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                           \
    X(PFNGLGETERRORPROC, GetError)                                                                 \
    X(PFNGLENABLEPROC, Enable)                                                                     \
    X(PFNGLDISABLEPROC, Disable)                                                                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                       \
    X(PFNGLSCISSORPROC, Scissor)                                                                   \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                           \
    X(PFNGLFINISHPROC, Finish)                                                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                           \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                             \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                       \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                               \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                       \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                               \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)

// Entry points that older contexts may lack; the renderer works without them.
#define ORRENDALE_GL_OPTIONAL_FUNCTIONS(X)                                                         \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                     \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)

struct GlRenderer::Gl {
#define ORRENDALE_GL_DECLARE(type, name) type name = nullptr;
    ORRENDALE_GL_FUNCTIONS(ORRENDALE_GL_DECLARE)
    ORRENDALE_GL_OPTIONAL_FUNCTIONS(ORRENDALE_GL_DECLARE)
#undef ORRENDALE_GL_DECLARE

    // Loads every entry point; the name of the first required one missing, or "".
    std::string load(ProcLoader loader)
    {
        std::string missing;
#define ORRENDALE_GL_LOAD(type, name)                                                              \
    name = reinterpret_cast<type>(loader("gl" #name));                                             \
    if (!name && missing.empty())                                                                  \
        missing = "gl" #name;
        ORRENDALE_GL_FUNCTIONS(ORRENDALE_GL_LOAD)
#undef ORRENDALE_GL_LOAD
#define ORRENDALE_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(loader("gl" #name));
        ORRENDALE_GL_OPTIONAL_FUNCTIONS(ORRENDALE_GL_LOAD_OPTIONAL)
#undef ORRENDALE_GL_LOAD_OPTIONAL
        return missing;
    }
};

namespace {

constexpr GLuint ATTRIB_POSITION = 0;
constexpr GLuint ATTRIB_TEXCOORD = 1;
constexpr GLuint ATTRIB_COLOR = 2;

static_assert(sizeof(Vertex) == 20, "vertices are sent to the GL as they are");

// The shaders are written once; a prelude per profile maps the keywords.
struct Prelude {
    const char *vertex;
    const char *fragment;
};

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

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

unsigned GlRenderer::nextGeneration = 1;

GlRenderer::GlRenderer() : gl(std::make_unique<Gl>()), vertices(MAX_QUADS * 4) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(ProcLoader loader, GlProfile glProfile, int w, int h)
{
    // A previous context must have been released while it was current.
    life.reset();
    normal = masked = {};
    vertexArray = vertexBuffer = indexBuffer = whiteTexture = 0;
    quadCount = 0;
    profile = glProfile;
    *gl = {};
    if (const std::string missing = gl->load(loader); !missing.empty()) {
        lastError = "missing " + missing;
        return false;
    }
    const bool needsVertexArray = profile == GlProfile::Core33 || profile == GlProfile::Es30;
    if (needsVertexArray && !(gl->GenVertexArrays && gl->BindVertexArray && gl->DeleteVertexArrays)) {
        lastError = "missing glGenVertexArrays";
        return false;
    }
    while (gl->GetError() != GL_NO_ERROR) {
    }
    if (!buildPrograms()) {
        release();
        return false;
    }

    if (needsVertexArray) {
        gl->GenVertexArrays(1, &vertexArray);
        gl->BindVertexArray(vertexArray);
    }
    gl->GenBuffers(1, &vertexBuffer);
    gl->BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl->BufferData(GL_ARRAY_BUFFER, STREAM_BYTES, nullptr, GL_STREAM_DRAW);
    streamOffset = 0;
    gl->EnableVertexAttribArray(ATTRIB_POSITION);
    gl->EnableVertexAttribArray(ATTRIB_TEXCOORD);
    gl->EnableVertexAttribArray(ATTRIB_COLOR);
    pointAttributes(0);

    // Every quad uses the same two triangles, so the indices never change.
    std::vector<std::uint16_t> indices(MAX_QUADS * 6);
    for (int i = 0; i < MAX_QUADS; ++i) {
        const auto base = static_cast<std::uint16_t>(i * 4);
        std::uint16_t *q = indices.data() + i * 6;
        q[0] = base;
        q[1] = base + 1;
        q[2] = base + 2;
        q[3] = base;
        q[4] = base + 2;
        q[5] = base + 3;
    }
    gl->GenBuffers(1, &indexBuffer);
    gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint16_t),
                   indices.data(), GL_STATIC_DRAW);

    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->ActiveTexture(GL_TEXTURE0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl->GenTextures(1, &whiteTexture);
    gl->BindTexture(GL_TEXTURE_2D, whiteTexture);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    boundTexture = whiteTexture;

    gl->Disable(GL_DEPTH_TEST);
    gl->Disable(GL_CULL_FACE);
    appliedBlend = 0;
    usedProgram = 0;
    batchTexture = whiteTexture;
    batchBlend = BLEND_ALPHA;
    batchNearest = false;
    batchMinFilter = batchMagFilter = 0;
    applyBlend(BLEND_ALPHA);

    generation = nextGeneration++;
    life = std::make_shared<GlContextLife>();
    life->generation = generation;
    if (!viewSet) {
        // Until told otherwise, the virtual space is the drawable itself.
        virtualW = float(std::max(w, 1));
        virtualH = float(std::max(h, 1));
        viewW = w;
        viewH = h;
    }
    setDrawableSize(w, h);

    if (const GLenum error = gl->GetError(); error != GL_NO_ERROR) {
        lastError = "GL error " + std::to_string(error) + " while setting up";
        release();
        return false;
    }
    return true;
}

void GlRenderer::pointAttributes(size_t offset)
{
    auto at = [offset](size_t field) { return reinterpret_cast<const void *>(offset + field); };
    gl->VertexAttribPointer(ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    gl->VertexAttribPointer(ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    gl->VertexAttribPointer(ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            at(offsetof(Vertex, color)));
}

bool GlRenderer::buildPrograms()
{
    for (Program *program : {&normal, &masked}) {
        const std::string defines = program == &masked ? "#define MASKED\n" : "";
        const Prelude prelude = preludeFor(profile);
        const std::string vs = std::string(prelude.vertex) + VERTEX_SHADER;
        const std::string fs = std::string(prelude.fragment) + defines + FRAGMENT_SHADER;
        const GLuint vertexShader = compile(GL_VERTEX_SHADER, vs.c_str());
        const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fs.c_str());
        if (!vertexShader || !fragmentShader) {
            gl->DeleteShader(vertexShader);
            gl->DeleteShader(fragmentShader);
            return false;
        }
        program->id = gl->CreateProgram();
        gl->AttachShader(program->id, vertexShader);
        gl->AttachShader(program->id, fragmentShader);
        gl->BindAttribLocation(program->id, ATTRIB_POSITION, "position");
        gl->BindAttribLocation(program->id, ATTRIB_TEXCOORD, "texCoord");
        gl->BindAttribLocation(program->id, ATTRIB_COLOR, "color");
        gl->LinkProgram(program->id);
        gl->DeleteShader(vertexShader);
        gl->DeleteShader(fragmentShader);
        GLint linked = 0;
        gl->GetProgramiv(program->id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            gl->GetProgramInfoLog(program->id, sizeof log, nullptr, log);
            lastError = std::string("shader link failed: ") + log;
            return false;
        }
        program->viewLocation = gl->GetUniformLocation(program->id, "view");
        gl->UseProgram(program->id);
        gl->Uniform1i(gl->GetUniformLocation(program->id, "image"), 0);
    }
    return true;
}

unsigned GlRenderer::compile(unsigned type, const char *source)
{
    const GLuint shader = gl->CreateShader(type);
    gl->ShaderSource(shader, 1, &source, nullptr);
    gl->CompileShader(shader);
    GLint compiled = 0;
    gl->GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024] = {};
        gl->GetShaderInfoLog(shader, sizeof log, nullptr, log);
        lastError = std::string("shader compile failed: ") + log;
        gl->DeleteShader(shader);
        return 0;
    }
    return shader;
}

void GlRenderer::release()
{
    // The caller keeps the context current until this returns, so the names
    // can still be given back; textures are left to die with the context.
    while (canvas)
        endCanvas();
    readBackTextures();
    remakeable.clear();
    deleteDeadTextures();
    if (whiteTexture)
        gl->DeleteTextures(1, &whiteTexture);
    if (vertexBuffer)
        gl->DeleteBuffers(1, &vertexBuffer);
    if (indexBuffer)
        gl->DeleteBuffers(1, &indexBuffer);
    if (vertexArray)
        gl->DeleteVertexArrays(1, &vertexArray);
    if (normal.id)
        gl->DeleteProgram(normal.id);
    if (masked.id)
        gl->DeleteProgram(masked.id);
    normal = {};
    masked = {};
    vertexArray = vertexBuffer = indexBuffer = whiteTexture = 0;
    life.reset();
    generation = 0;
    quadCount = 0;
    boundTexture = 0;
    usedProgram = 0;
    appliedBlend = 0;
}

std::string GlRenderer::describe() const
{
    if (!life)
        return "no context";
    auto text = [this](GLenum name) {
        const GLubyte *s = gl->GetString(name);
        return s ? std::string(reinterpret_cast<const char *>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

void GlRenderer::setDrawableSize(int w, int h)
{
    flush();
    drawableW = std::max(w, 0);
    drawableH = std::max(h, 0);
    if (!life)
        return;
    gl->Viewport(0, 0, drawableW, drawableH);
    const bool wasSet = viewSet;
    setView(virtualW, virtualH, viewX, viewY, viewW, viewH);
    viewSet = wasSet;
}

std::shared_ptr<GlTexture> GlRenderer::createTexture(const TPixmap &pixmap, int flags)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(pixmap.width, 0);
    texture->height = std::max(pixmap.height, 0);
    texture->flags = flags;
    texture->pixels = pixmap.pixels;
    texture->pixels.resize(static_cast<size_t>(texture->width) * texture->height * 4);
    return texture;
}

std::shared_ptr<GlTexture> GlRenderer::createTextureFrom(int w, int h, int flags,
                                                         std::function<bool(TPixmap &)> load)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(w, 0);
    texture->height = std::max(h, 0);
    texture->flags = flags;
    texture->load = std::move(load);
    return texture;
}

bool GlRenderer::hasMipmaps(const GlTexture &texture) const
{
    return (texture.flags & IMAGE_MIPMAPPED) && gl->GenerateMipmap &&
           (profile != GlProfile::Es20 || (isPowerOfTwo(texture.width) && isPowerOfTwo(texture.height)));
}

void GlRenderer::upload(const GlTexture &texture)
{
    if (!life)
        return;
    const bool mipmapped = hasMipmaps(texture);
    const bool filtered = texture.flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED);
    GLuint id = 0;
    gl->GenTextures(1, &id);
    gl->BindTexture(GL_TEXTURE_2D, id);
    boundTexture = id;
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      mipmapped ? GL_LINEAR_MIPMAP_LINEAR : filtered ? GL_LINEAR : GL_NEAREST);
    const GLint internalFormat = profile == GlProfile::Es20 ? GL_RGBA : GL_RGBA8;
    if (texture.isCanvas) {
        // Drawn into, never loaded: storage and a framebuffer around it.
        gl->TexImage2D(GL_TEXTURE_2D, 0, internalFormat, texture.width, texture.height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        GLuint framebuffer = 0;
        gl->GenFramebuffers(1, &framebuffer);
        gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
        if (gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            gl->ClearColor(0, 0, 0, 0);
            gl->Clear(GL_COLOR_BUFFER_BIT);
        } else {
            gl->DeleteFramebuffers(1, &framebuffer);
            framebuffer = 0;
        }
        gl->BindFramebuffer(GL_FRAMEBUFFER, canvas ? canvas->framebuffer : 0);
        texture.framebuffer = framebuffer;
        texture.id = id;
        texture.generation = generation;
        texture.context = life;
        texture.stale = false;
        texture.sampledNearest = false;
        remakeable.push_back(texture.weak_from_this());
        return;
    }
    TPixmap loaded;
    if (!texture.deflated.empty())
        inflateTexture(texture);
    const std::uint8_t *pixels = texture.pixels.data();
    if (texture.load) {
        // Read again for this context; a file gone since shows as transparent.
        const std::size_t bytes = static_cast<std::size_t>(texture.width) * texture.height * 4;
        if (!texture.load(loaded) || loaded.width != texture.width ||
            loaded.height != texture.height || loaded.pixels.size() != bytes)
            loaded.pixels.assign(bytes, 0);
        pixels = loaded.pixels.data();
    }
    gl->TexImage2D(GL_TEXTURE_2D, 0, internalFormat, texture.width, texture.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, pixels);
    if (mipmapped)
        gl->GenerateMipmap(GL_TEXTURE_2D);
    texture.id = id;
    texture.generation = generation;
    texture.context = life;
    texture.stale = false;
    texture.sampledNearest = false;
    if (texture.load)
        remakeable.push_back(texture.weak_from_this());
    if (!texture.load && !texture.pixels.empty() && canReadBack()) {
        // A software GL keeps its textures in our memory: one copy is enough.
        std::vector<std::uint8_t>().swap(texture.pixels);
        heldByGl.push_back(texture.weak_from_this());
    }
}

bool GlRenderer::canReadBack() const
{
    // Only desktop GL reads a texture back (OpenGL ES has no glGetTexImage).
    return (profile == GlProfile::Core33 || profile == GlProfile::Compat21) && gl->GetTexImage;
}

void GlRenderer::readBackTextures()
{
    for (const auto &held : heldByGl) {
        const std::shared_ptr<const GlTexture> texture = held.lock();
        if (!texture || texture->generation != generation || !texture->id || !texture->pixels.empty())
            continue;
        texture->pixels.resize(static_cast<std::size_t>(texture->width) * texture->height * 4);
        gl->BindTexture(GL_TEXTURE_2D, texture->id);
        gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels.data());
    }
    heldByGl.clear();
}

void GlRenderer::updateTexture(GlTexture &texture, int x, int y, int w, int h,
                               const std::uint8_t *rgba)
{
    // Keep the part that lies inside the texture.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, texture.width), y1 = std::min(y + h, texture.height);
    if (x0 >= x1 || y0 >= y1 || !rgba || texture.load)
        return;
    if (!texture.deflated.empty())
        inflateTexture(texture);
    ++texture.changes;
    // A page filled while pictures load goes to the GL at its first change, so
    // that its copy here is given up at once rather than when first drawn.
    if (life && canReadBack() && texture.generation != generation && !texture.pixels.empty())
        upload(texture);
    if (texture.pixels.empty()) {
        // Held by the GL alone, so uploaded in this context: change it there.
        if (!life || texture.generation != generation)
            return;
        if (batchTexture == texture.id)
            flush(); // quads batched before the update show the pixels they were drawn with
        gl->BindTexture(GL_TEXTURE_2D, texture.id);
        boundTexture = texture.id;
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, w);
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                          rgba + (static_cast<size_t>(y0 - y) * w + (x0 - x)) * 4);
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // The reduced copies are made once, when the texture is next drawn.
        texture.stale = texture.stale || hasMipmaps(texture);
        return;
    }
    for (int row = y0; row < y1; ++row)
        std::memcpy(&texture.pixels[(static_cast<size_t>(row) * texture.width + x0) * 4],
                    rgba + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4,
                    static_cast<size_t>(x1 - x0) * 4);
    if (!life || texture.generation != generation)
        return; // uploaded whole when next drawn
    if (!texture.stale) {
        texture.staleX0 = x0;
        texture.staleY0 = y0;
        texture.staleX1 = x1;
        texture.staleY1 = y1;
    } else {
        texture.staleX0 = std::min(texture.staleX0, x0);
        texture.staleY0 = std::min(texture.staleY0, y0);
        texture.staleX1 = std::max(texture.staleX1, x1);
        texture.staleY1 = std::max(texture.staleY1, y1);
    }
    texture.stale = true;
}

void GlRenderer::uploadStale(const GlTexture &texture)
{
    // Quads batched before the update show the pixels they were drawn with.
    if (batchTexture == texture.id)
        flush();
    texture.stale = false;
    const int x0 = texture.staleX0, y0 = texture.staleY0;
    const int x1 = texture.staleX1, y1 = texture.staleY1;
    gl->BindTexture(GL_TEXTURE_2D, texture.id);
    boundTexture = texture.id;
    if (texture.pixels.empty()) {
        // Its pixels went to the GL as they changed; only the reduced copies are left.
    } else if (profile == GlProfile::Es20) {
        // No row length there: send whole rows.
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, texture.width, y1 - y0, GL_RGBA,
                          GL_UNSIGNED_BYTE, &texture.pixels[static_cast<size_t>(y0) * texture.width * 4]);
    } else {
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, texture.width);
        gl->TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                          &texture.pixels[(static_cast<size_t>(y0) * texture.width + x0) * 4]);
        gl->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (hasMipmaps(texture))
        gl->GenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderer::setView(float vwidth, float vheight, int vx, int vy, int vw, int vh)
{
    flush();
    viewSet = true;
    virtualW = vwidth > 0 ? vwidth : 1;
    virtualH = vheight > 0 ? vheight : 1;
    viewX = vx;
    viewY = vy;
    viewW = vw;
    viewH = vh;
    if (!life)
        return;
    // A canvas is sampled with its first row at the top, where the GL puts a
    // framebuffer's first row at the bottom: its picture is drawn upside down.
    const float sx = 2.0f / virtualW, sy = canvas ? 2.0f / virtualH : -2.0f / virtualH;
    for (const Program *program : {&normal, &masked}) {
        gl->UseProgram(program->id);
        gl->Uniform4f(program->viewLocation, sx, sy, -1.0f, canvas ? -1.0f : 1.0f);
    }
    const Program &current = appliedBlend == BLEND_MASK ? masked : normal;
    gl->UseProgram(current.id);
    usedProgram = current.id;
    applyScissor();
}

void GlRenderer::applyScissor()
{
    // The viewport's edges in real pixels, rounded so that adjacent viewports
    // share an edge without a gap.
    const int targetW = canvas ? canvas->width : drawableW;
    const int targetH = canvas ? canvas->height : drawableH;
    const float kx = targetW / virtualW, ky = targetH / virtualH;
    auto edge = [](float v, int limit) {
        return std::clamp(static_cast<int>(std::lround(v)), 0, limit);
    };
    const int left = edge(viewX * kx, targetW), right = edge((viewX + float(viewW)) * kx, targetW);
    const int top = edge(viewY * ky, targetH), bottom = edge((viewY + float(viewH)) * ky, targetH);
    // A scissor over the whole drawable is switched off: some GLs then clear by
    // drawing a quad instead of clearing the buffer outright.
    const bool whole = left == 0 && top == 0 && right == targetW && bottom == targetH;
    if (whole) {
        gl->Disable(GL_SCISSOR_TEST);
    } else {
        gl->Enable(GL_SCISSOR_TEST);
        // A canvas is upside down (see setView).
        gl->Scissor(left, canvas ? top : targetH - bottom, std::max(right - left, 0),
                    std::max(bottom - top, 0));
    }
}

void GlRenderer::clear(int r, int g, int b)
{
    flush();
    if (!life)
        return;
    gl->ClearColor(std::clamp(r, 0, 255) / 255.0f, std::clamp(g, 0, 255) / 255.0f,
                   std::clamp(b, 0, 255) / 255.0f, 1.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::triangles(const Texture *texture, int blend, const Vertex *list, int count)
{
    // Each triangle rides in a quad whose second triangle has no area, so
    // everything shares one index buffer and one batch.
    for (int i = 0; i + 2 < count; i += 3) {
        const Vertex corners[4] = {list[i], list[i + 1], list[i + 2], list[i + 2]};
        quad(texture, blend, corners);
    }
}

bool GlRenderer::isTexelForPixel(const GlTexture &texture, const Vertex (&c)[4]) const
{
    // Unturned and unmirrored: corners in the order top-left, top-right,
    // bottom-right, bottom-left with the texture the same way round.
    if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x ||
        c[0].u != c[3].u || c[1].u != c[2].u || c[0].v != c[1].v || c[2].v != c[3].v)
        return false;
    const float targetW = float(canvas ? canvas->width : drawableW);
    const float targetH = float(canvas ? canvas->height : drawableH);
    const float kx = targetW / virtualW, ky = targetH / virtualH;
    const float texW = float(texture.width), texH = float(texture.height);
    const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    const float x0 = c[0].x * kx, x1 = c[1].x * kx, y0 = c[0].y * ky, y1 = c[3].y * ky;
    const float u0 = c[0].u * texW, u1 = c[1].u * texW, v0 = c[0].v * texH, v1 = c[3].v * texH;
    return x1 > x0 && y1 > y0 && std::abs((x1 - x0) - (u1 - u0)) < 1e-3f &&
           std::abs((y1 - y0) - (v1 - v0)) < 1e-3f && whole(x0) && whole(y0) && whole(u0) && whole(v0);
}

void GlRenderer::changeBatch(unsigned name, int blend, const GlTexture *texture, bool nearest)
{
    flush();
    batchTexture = name;
    batchBlend = blend;
    batchNearest = nearest;
    batchMinFilter = batchMagFilter = 0;
    // Decided now, while the texture is sure to live; set when the batch is drawn.
    if (texture && (texture->flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED)) &&
        texture->sampledNearest != nearest) {
        texture->sampledNearest = nearest;
        batchMinFilter = nearest ? GL_NEAREST : hasMipmaps(*texture) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        batchMagFilter = nearest ? GL_NEAREST : GL_LINEAR;
    }
}

void GlRenderer::applyBlend(int blend)
{
    const Program &program = blend == BLEND_MASK ? masked : normal;
    if (usedProgram != program.id) {
        gl->UseProgram(program.id);
        usedProgram = program.id;
    }
    // In a canvas the colour is kept premultiplied by its coverage, which the
    // alpha channel accumulates, so drawing the canvas with BLEND_PREMULTIPLIED
    // gives what drawing the same shapes straight onto the screen would.
    const auto blendFunc = [this](GLenum source, GLenum destination, GLenum alphaSource,
                                  GLenum alphaDestination) {
        if (canvas)
            gl->BlendFuncSeparate(source, destination, alphaSource, alphaDestination);
        else
            gl->BlendFunc(source, destination);
    };
    switch (blend) {
    case BLEND_MASK:
    case BLEND_SOLID:
        gl->Disable(GL_BLEND);
        break;
    case BLEND_LIGHT:
        gl->Enable(GL_BLEND);
        blendFunc(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BLEND_SHADE:
        gl->Enable(GL_BLEND);
        gl->BlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    case BLEND_PREMULTIPLIED:
        gl->Enable(GL_BLEND);
        gl->BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        gl->Enable(GL_BLEND);
        blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    appliedBlend = blend;
}

void GlRenderer::flush()
{
    if (quadCount == 0)
        return;
    if (!life) {
        quadCount = 0;
        return;
    }
    if (boundTexture != batchTexture) {
        gl->BindTexture(GL_TEXTURE_2D, batchTexture);
        boundTexture = batchTexture;
    }
    // Filtering follows the batch: nearest while texels meet pixels one to one.
    if (batchMinFilter) {
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, batchMinFilter);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, batchMagFilter);
        batchMinFilter = batchMagFilter = 0;
    }
    if (appliedBlend != batchBlend)
        applyBlend(batchBlend);
    // Batches are appended to the stream buffer, so no draw still in flight
    // reads a range being written; when it is full, a fresh buffer replaces it
    // (orphaning). Orphaning every batch would cost an allocation each time.
    const size_t bytes = static_cast<size_t>(quadCount) * 4 * sizeof(Vertex);
    if (streamOffset + bytes > STREAM_BYTES) {
        gl->BufferData(GL_ARRAY_BUFFER, STREAM_BYTES, nullptr, GL_STREAM_DRAW);
        streamOffset = 0;
    }
    gl->BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(streamOffset),
                      static_cast<GLsizeiptr>(bytes), vertices.data());
    pointAttributes(streamOffset);
    gl->DrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
    streamOffset += bytes;
    quadCount = 0;
    ++statDraws;
    if (!life->deadTextures.empty() || !life->deadFramebuffers.empty())
        deleteDeadTextures();
}

void GlRenderer::deleteDeadTextures()
{
    if (life && !life->deadFramebuffers.empty()) {
        gl->DeleteFramebuffers(static_cast<GLsizei>(life->deadFramebuffers.size()),
                               life->deadFramebuffers.data());
        life->deadFramebuffers.clear();
    }
    if (!life || life->deadTextures.empty())
        return;
    gl->DeleteTextures(static_cast<GLsizei>(life->deadTextures.size()), life->deadTextures.data());
    life->deadTextures.clear();
    boundTexture = 0; // deleting a bound texture unbinds it
}

void GlRenderer::endFrame()
{
    ++frame;
    // Every second or so at 60 frames a second.
    if (frame % 64 == 0)
        forgetIdleTextures();
}

namespace {

// Unseen for about three seconds: a screen left behind, or a picture only
// painted into a cached scene.
constexpr unsigned IDLE_FRAMES = 180;

// A software GL's textures live in our heap: what one gave back lies between
// blocks still in use, where the allocator keeps it unless asked to return it.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

void GlRenderer::startDeflating(const GlTexture &texture)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.width) * texture.height * 4);
    if (batchTexture == texture.id)
        flush();
    gl->BindTexture(GL_TEXTURE_2D, texture.id);
    boundTexture = texture.id;
    gl->GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    packing.texture = texture.weak_from_this();
    packing.changes = texture.changes;
    packing.pixels = std::async(std::launch::async, [pixels = std::move(pixels)] {
        uLongf size = compressBound(static_cast<uLong>(pixels.size()));
        std::vector<std::uint8_t> packed(size);
        // The fastest level: a page's empty space is most of what it saves.
        if (compress2(packed.data(), &size, pixels.data(), static_cast<uLong>(pixels.size()), 1) != Z_OK)
            return std::vector<std::uint8_t>();
        packed.resize(size);
        packed.shrink_to_fit();
        return packed;
    });
}

void GlRenderer::finishDeflating()
{
    std::vector<std::uint8_t> packed = packing.pixels.get();
    const std::shared_ptr<const GlTexture> texture = packing.texture.lock();
    packing.texture.reset();
    if (!texture || packed.empty() || texture->generation != generation || !texture->id ||
        texture->changes != packing.changes || frame - texture->lastUsed < IDLE_FRAMES ||
        !texture->pixels.empty())
        return;
    if (batchTexture == texture->id)
        flush();
    texture->deflated = std::move(packed);
    gl->DeleteTextures(1, &texture->id);
    boundTexture = 0;
    texture->id = 0;
    texture->generation = 0; // uploaded again when next drawn
    texture->stale = false;
    std::erase_if(heldByGl, [&](const auto &held) { return held.lock() == texture; });
    releaseFreedMemory();
}

void GlRenderer::inflateTexture(const GlTexture &texture)
{
    texture.pixels.assign(static_cast<std::size_t>(texture.width) * texture.height * 4, 0);
    uLongf size = static_cast<uLongf>(texture.pixels.size());
    // Cannot fail on what startDeflating made; were it ever to, the picture
    // shows as transparent rather than as garbage.
    if (uncompress(texture.pixels.data(), &size, texture.deflated.data(),
                   static_cast<uLong>(texture.deflated.size())) != Z_OK ||
        size != texture.pixels.size())
        std::fill(texture.pixels.begin(), texture.pixels.end(), 0);
    std::vector<std::uint8_t>().swap(texture.deflated);
}

void GlRenderer::forgetIdleTextures()
{
    if (!life)
        return;
    // A texture only the GL holds is kept deflated here instead, the pages of
    // pictures another screen shows being mostly empty space. It is read back
    // here and deflated on a worker thread, one at a time, and given up by the
    // GL only if it was neither drawn nor changed meanwhile.
    std::erase_if(heldByGl, [](const auto &held) { return held.expired(); });
    if (packing.pixels.valid() &&
        packing.pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finishDeflating();
    if (!packing.pixels.valid())
        for (const auto &held : heldByGl) {
            const std::shared_ptr<const GlTexture> texture = held.lock();
            if (texture && texture->generation == generation && texture->id &&
                frame - texture->lastUsed >= IDLE_FRAMES && texture->pixels.empty()) {
                startDeflating(*texture);
                break;
            }
        }
    std::erase_if(remakeable, [this](const std::weak_ptr<const GlTexture> &held) {
        const std::shared_ptr<const GlTexture> texture = held.lock();
        if (!texture || texture->generation != generation || !texture->id)
            return true;
        if (frame - texture->lastUsed < IDLE_FRAMES || texture.get() == canvas ||
            std::find(canvases.begin(), canvases.end(), texture.get()) != canvases.end())
            return false;
        if (batchTexture == texture->id)
            flush();
        if (texture->framebuffer)
            gl->DeleteFramebuffers(1, &texture->framebuffer);
        gl->DeleteTextures(1, &texture->id);
        if (boundTexture == texture->id)
            boundTexture = 0;
        texture->id = texture->framebuffer = 0;
        texture->generation = 0; // made again when next drawn; a canvas counts as lost
        texture->stale = false;
        return true;
    });
}

void GlRenderer::finish()
{
    flush();
    if (life)
        gl->Finish();
}

std::shared_ptr<GlTexture> GlRenderer::createCanvas(int w, int h)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(w, 1);
    texture->height = std::max(h, 1);
    texture->flags = IMAGE_FILTERED;
    texture->isCanvas = true;
    return texture;
}

bool GlRenderer::canDrawIntoCanvases() const
{
    return life && gl->GenFramebuffers && gl->DeleteFramebuffers && gl->BindFramebuffer &&
           gl->FramebufferTexture2D && gl->CheckFramebufferStatus && gl->BlendFuncSeparate;
}

bool GlRenderer::beginCanvas(GlTexture &texture, bool keep)
{
    if (!texture.isCanvas || !canDrawIntoCanvases())
        return false;
    flush();
    textureName(texture); // storage and framebuffer in this context
    if (!texture.framebuffer)
        return false;
    canvases.push_back(canvas);
    canvas = &texture;
    gl->BindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
    gl->Viewport(0, 0, texture.width, texture.height);
    gl->Disable(GL_SCISSOR_TEST);
    if (!keep) {
        gl->ClearColor(0, 0, 0, 0);
        gl->Clear(GL_COLOR_BUFFER_BIT);
    }
    appliedBlend = -1; // the blend functions differ in a canvas
    return true;
}

void GlRenderer::endCanvas()
{
    if (!canvas)
        return;
    flush();
    // Back to the canvas this one was begun in, or the screen.
    canvas = canvases.empty() ? nullptr : canvases.back();
    if (!canvases.empty())
        canvases.pop_back();
    gl->BindFramebuffer(GL_FRAMEBUFFER, canvas ? canvas->framebuffer : 0);
    gl->Viewport(0, 0, canvas ? canvas->width : drawableW, canvas ? canvas->height : drawableH);
    appliedBlend = -1;
}

bool GlRenderer::isCanvasLost(const GlTexture &texture) const
{
    return !life || texture.generation != generation;
}

TPixmap GlRenderer::grab(int x, int y, int w, int h)
{
    flush();
    TPixmap out;
    out.width = std::max(w, 0);
    out.height = std::max(h, 0);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + out.width, drawableW), y1 = std::min(y + out.height, drawableH);
    if (!life || x0 >= x1 || y0 >= y1)
        return out;
    const int rw = x1 - x0, rh = y1 - y0;
    std::vector<std::uint8_t> rows(static_cast<size_t>(rw) * rh * 4);
    gl->ReadPixels(x0, drawableH - y1, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom to top; the screen has no transparency, so alpha is opaque.
    for (int row = 0; row < rh; ++row) {
        const std::uint8_t *src = &rows[static_cast<size_t>(rh - 1 - row) * rw * 4];
        std::uint8_t *dst = &out.pixels[(static_cast<size_t>(y0 - y + row) * out.width + (x0 - x)) * 4];
        for (int i = 0; i < rw; ++i) {
            dst[i * 4] = src[i * 4];
            dst[i * 4 + 1] = src[i * 4 + 1];
            dst[i * 4 + 2] = src[i * 4 + 2];
        }
    }
    return out;
}

} // namespace platform
