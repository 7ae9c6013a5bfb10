#include "gui/TImg.h"
#include "gui/TMyFont.h"
#include "puzzle/PuzzleImages.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with empty picture and font caches: a picture another
// test's folder lacked must not stay "missing" for the next one, whatever
// fixture the tests use.
class FreshCaches : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        ClearPuzzleImages();
        ClearTextureCache();
        ClearFontCache();
    }
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshCaches);
    return RUN_ALL_TESTS();
}
