#include "app/StartUp.h"
#include "platform/SdlGlBackend.h"

#include <cstdio>

int main()
{
    auto backend = platform::createSdlGlBackend();
    if (!backend) {
        std::fputs("Couldn't initiate the graphics driver!\n", stderr);
        return 1;
    }
    platform::install(std::move(backend));
    RunGame();
}
