#include "platform/GlFunctions.h"
#include "platform/GlRenderer.h"

#include <algorithm>
#include <memory>

// Canvases: textures with a framebuffer around their storage, drawn into in
// place of the screen between beginCanvas and endCanvas, one inside another.
namespace platform {

std::shared_ptr<GlTexture> GlRenderer::createCanvas(int w, int h)
{
    auto texture = std::make_shared<GlTexture>();
    texture->width = std::max(w, 1);
    texture->height = std::max(h, 1);
    texture->flags = IMAGE_FILTERED;
    texture->isCanvas = true;
    return texture;
}

void GlRenderer::uploadCanvas(const GlTexture &texture, unsigned id, int internalFormat)
{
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
    texture.markDirty(0, 0, 1, 1);
    remakeable.push_back(texture.weak_from_this());
}

bool GlRenderer::canDrawIntoCanvases() const
{
    return life && gl->GenFramebuffers && gl->DeleteFramebuffers && gl->BindFramebuffer &&
           gl->FramebufferTexture2D && gl->CheckFramebufferStatus && gl->BlendFuncSeparate;
}

bool GlRenderer::beginCanvas(GlTexture &texture, int start)
{
    if (!texture.isCanvas || !canDrawIntoCanvases())
        return false;
    flush();
    textureName(texture); // storage and framebuffer in this context
    if (!texture.framebuffer)
        return false;
    beforeChanging(texture.id);
    canvases.push_back(canvas);
    canvas = &texture;
    gl->BindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
    gl->Viewport(0, 0, texture.width, texture.height);
    gl->Disable(GL_SCISSOR_TEST);
    // One pass at a time: a repaint within another's is drawn as kept. On
    // the layout's own size canvases repainted straight measured as fast.
    if (start == CANVAS_REPAINT && repaintPasses && !pass.target && tracksAtThisScale()) {
        pass.target = &texture;
        pass.held.holding = true;
    } else {
        // Drawn otherwise, its pixels are no longer what its passes left.
        forgetPassGrids(&texture);
        ++texture.marks;
    }
    if (start == CANVAS_CLEAR) {
        gl->ClearColor(0, 0, 0, 0);
        gl->Clear(GL_COLOR_BUFFER_BIT);
        texture.markDirty(0, 0, 1, 1);
    }
    appliedBlend = -1; // the blend functions differ in a canvas
    return true;
}

void GlRenderer::endCanvas()
{
    if (!canvas)
        return;
    flush();
    if (pass.target && canvas == pass.target)
        endPass();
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

} // namespace platform
