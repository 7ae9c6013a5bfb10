#include "platform/GlTexture.h"


namespace platform {

GlTexture::~GlTexture()
{
    auto life = context.lock();
    if (life && life->generation == generation && id) {
        life->deadTextures.push_back(id);
        if (framebuffer)
            life->deadFramebuffers.push_back(framebuffer);
    }
    if (life && life->generation == stretched.generation && stretched.id)
        life->deadTextures.push_back(stretched.id);
}

} // namespace platform
