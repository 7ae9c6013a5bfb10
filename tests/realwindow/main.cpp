#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // A message box under Xvfb would wait for a click that never comes.
    setenv("ORRENDALE_NO_DIALOGS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
