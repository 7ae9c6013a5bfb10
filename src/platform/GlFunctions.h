/*
 * Holds the GL entry points as function pointers, declared and loaded from two X-macro lists of
 * (pointer type, name) pairs. Each list is expanded once into fields that start null and once into
 * loading code, so adding an entry point is one line in a list. load asks the caller's loader for
 * "gl" plus each name and stores whatever comes back, null included. A null required entry is
 * reported by name, the first one in list order; a null optional entry is stored without
 * complaint, so code that uses an optional one has to check it first, as GlRenderer::init does for
 * the vertex array functions.
 */
#pragma once

#include <GL/glcorearb.h>

#include <string>

// The GL entry points the renderer uses, loaded from the context, so the same
// code runs on desktop GL and GLES without linking either library's symbols.
// Only the GL renderer's own files include this, so no GL header reaches the
// back end's users.
namespace platform {

// The required entry points: each pairs a glcorearb.h pointer type with the function's name minus
// its gl prefix, and a context lacking any of them makes load return that name.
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

// Every field is named after its GL function without the gl prefix, so a call reads as
// gl.BindBuffer(...) or gl->DrawElements(...).
struct GlFunctions {
// X(type, name) expands to a field such as PFNGLBINDBUFFERPROC BindBuffer = nullptr; the macro is
// undefined right after use so it cannot clash with the loader's.
#define ORRENDALE_GL_DECLARE(type, name) type name = nullptr;
    ORRENDALE_GL_FUNCTIONS(ORRENDALE_GL_DECLARE)
    ORRENDALE_GL_OPTIONAL_FUNCTIONS(ORRENDALE_GL_DECLARE)
#undef ORRENDALE_GL_DECLARE

    // Loads every entry point; the name of the first required one missing, or "".
    std::string load(void *(*loader)(const char *name))
    {
        // Keeps only the first failure: the empty() test stops later missing names from
        // overwriting it, so the caller learns the earliest one in list order.
        std::string missing;
// #name turns the field name into a string literal that joins "gl", giving names such as
// "glGetString"; the loader's void pointer is cast to the entry point's own type. Every field is
// assigned, so loading again over an old table replaces each pointer.
#define ORRENDALE_GL_LOAD(type, name)                                                              \
    name = reinterpret_cast<type>(loader("gl" #name));                                             \
    if (!name && missing.empty())                                                                  \
        missing = "gl" #name;
        // Required entries are loaded first and in list order, which is the order "first missing"
        // refers to; the optional ones follow and never touch missing.
        ORRENDALE_GL_FUNCTIONS(ORRENDALE_GL_LOAD)
#undef ORRENDALE_GL_LOAD
#define ORRENDALE_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(loader("gl" #name));
        ORRENDALE_GL_OPTIONAL_FUNCTIONS(ORRENDALE_GL_LOAD_OPTIONAL)
#undef ORRENDALE_GL_LOAD_OPTIONAL
        return missing;
    }
};

} // namespace platform
