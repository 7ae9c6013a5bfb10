/*
 * Handles the command-line options first, ending with their exit code when they give one, then
 * installs the graphics back end and runs the game.
 */
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "platform/SdlGlBackend.h"

#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    if (const auto code = HandleCommandLine({argv + 1, argv + argc}, std::cout, std::cerr))
        return *code;
    auto backend = platform::createSdlGlBackend();
    if (!backend) {
        std::fputs("Couldn't initiate the graphics driver!\n", stderr);
        return 1;
    }
    platform::install(std::move(backend));
    RunGame();
}
