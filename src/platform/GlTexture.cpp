#include "platform/GlTexture.h"


namespace platform {

GlTexture::~GlTexture()
{
    if (auto life = context.lock(); life && life->generation == generation && id) {
        life->deadTextures.push_back(id);
        if (framebuffer)
            life->deadFramebuffers.push_back(framebuffer);
    }
}

} // namespace platform
