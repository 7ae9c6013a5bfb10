/*
 * Tests how pictures and fonts named in GUI descriptions are found, shared and drawn. Each test
 * starts with a 64 by 32 atlas and a text description of its frames. A path with |name selects a
 * named frame, shared by every request that names it in any spelling; a bare path loads the whole
 * picture again on each request. Missing pictures become player messages, missing frame
 * descriptions and fonts are printed to standard output, and fonts are cached by file and size.
 */
#include "GuiFixture.h"

#include "data/PlayerMessages.h"
#include "gui/TImg.h"
#include "gui/TMyFont.h"

namespace {

class TImgTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Each frame is a name and four numbers. The tests read quit's 32, 0, 32, 16 as x, y,
        // width and height, which the draw test confirms as the rectangle (32, 0) to (64, 16).
        writePicture("Game/gfx/menu.png", 64, 32);
        // A count line, two frames, then an incomplete third (ignored); CR and blanks trimmed.
        writeFile("Game/gfx/menu.txt", "3\r\nPLAY\r\n0\n0\n32 \n32\n  quit\n32\n0\n32\n16\nhalf\n1\n2\n");
    }
};

TEST_F(TImgTest, WidgetsNamingOneFrameShareItAndTheAtlasLoadsOnce)
{
    // a and b name the same frame with the path and the name in different case. c's quoted name
    // has a leading blank and still matches quit. d names the incomplete frame.
    const TGuiPtr gui = load("OBJECT a { GFX = ../../../gfx/menu.png|PLAY }\n"
                             "OBJECT b { GFX = ../../../gfx/MENU.PNG|play }\n"
                             "OBJECT c { GFX = \"../../../gfx/menu.png| Quit\" }\n"
                             "OBJECT d { GFX = ../../../gfx/menu.png|half }\n");
    // Nothing is reported, not even d's missing frame.
    EXPECT_EQ(output, "");
    EXPECT_TRUE(headless->messages().empty());
    const TImgPtr a = gui->GetObject(u"a")->standardProps->img;
    ASSERT_TRUE(a);
    EXPECT_EQ(a, gui->GetObject(u"b")->standardProps->img);
    EXPECT_EQ(a->name, u"PLAY");
    EXPECT_EQ(a->w, 32);
    EXPECT_EQ(a->hx, 16); // handle at the centre
    const TImgPtr quit = gui->GetObject(u"c")->standardProps->img;
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->x, 32);
    EXPECT_EQ(quit->h, 16);
    // The widget takes the frame's height of 16.
    EXPECT_EQ(gui->GetObject(u"c")->dim.h, 16);
    // The frame the description does not complete: no picture, no size.
    EXPECT_FALSE(gui->GetObject(u"d")->standardProps->img);
    EXPECT_EQ(gui->GetObject(u"d")->dim.w, 0);

    // A path spelled in different case still finds the atlas in the texture cache, holding only
    // the two complete frames.
    const auto atlas = FindTexture(u"game/gfx/Menu.png");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->imgs.size(), 2u);
    // A frame reaches its atlas through a weak pointer.
    EXPECT_EQ(a->tex.lock(), atlas);
    // Another layout reaching the atlas by another way shares it too.
    EXPECT_EQ(GetGfx(u"Game/./gfx/menu.png|PLAY", IMAGE_DEFAULT_FLAGS), a);
}

TEST_F(TImgTest, AFrameDrawsItsRectangleOfTheAtlasAroundItsHandle)
{
    const TImgPtr quit = GetGfx(u"Game/gfx/menu.png|quit", IMAGE_DEFAULT_FLAGS);
    // Puts the handle at the centre of the 32 by 16 frame, (16, 8).
    MidHandleImg(quit);
    headless->clearDraws();
    DrawImg(quit, 200, 100);
    const auto images = pictureDraws();
    ASSERT_EQ(images.size(), 1u);
    const platform::DrawRecord &r = images[0];
    EXPECT_EQ(r.info.image, quit->tex.lock()->img.get());
    // Corner 0 is top-left at (184, 92), and corner 2 reaches x 216.
    EXPECT_FLOAT_EQ(r.quad[0].x, 200 - 16);
    EXPECT_FLOAT_EQ(r.quad[0].y, 100 - 8);
    EXPECT_FLOAT_EQ(r.quad[2].x, 200 + 16);
    // The frame's rectangle (32, 0) .. (64, 16) of the atlas, wherever its texture holds it.
    const TImage &atlas = *quit->tex.lock()->img;
    const float texW = static_cast<float>(atlas.texture->width);
    const float texH = static_cast<float>(atlas.texture->height);
    // The atlas may sit at an offset pageX, pageY inside a larger texture, so u and v add that
    // offset before dividing by the texture's size.
    EXPECT_FLOAT_EQ(r.quad[0].u, static_cast<float>(atlas.pageX + 32) / texW);
    EXPECT_FLOAT_EQ(r.quad[2].v, static_cast<float>(atlas.pageY + 16) / texH);
}

TEST_F(TImgTest, WholeImagesLoadOnEveryRequest)
{
    const TGuiPtr gui = load("OBJECT a { GFX = ../../../gfx/menu.png }\n"
                             "OBJECT b { GFX = ../../../gfx/menu.png }\n");
    const TImgPtr a = gui->GetObject(u"a")->standardProps->img;
    const TImgPtr b = gui->GetObject(u"b")->standardProps->img;
    ASSERT_TRUE(a && b);
    // Two requests give two objects, each with its own image.
    EXPECT_NE(a, b);
    EXPECT_NE(a->image, b->image);
    EXPECT_EQ(a->w, 64);
    // The handle at 32 is half of the 64 width.
    EXPECT_EQ(a->image->handleX, 32);
}

TEST_F(TImgTest, MissingPicturesAreReportedEveryTimeAndDrawNothing)
{
    const TGuiPtr gui = load("OBJECT a { GFX = ../../../gfx/gone.png POSITION = \"1 1 0 0\" }\n"
                             "OBJECT b { GFX = ../../../gfx/gone.png }\n"
                             "OBJECT c { GFX = ../../../gfx/atlas.png|x }\n"
                             "OBJECT d { GFX = ../../../gfx/atlas.png|x }\n");
    // The atlas message is expected to name the real path, while gone.png appears as written.
    const std::string atlasPath = ToUtf8(RealPath(u"Game/gfx/atlas.png"));
    auto missing = [](const std::string &path) {
        // The English MissingFile text with {file} replaced by the path.
        return ToUtf8(Replace(englishPlayerMessage(PlayerMessage::MissingFile), u"{file}", FromUtf8(path)));
    };
    const std::vector<std::string> expected = {
        missing("Game/gfx/gone.png"),
        missing("Game/gfx/gone.png"),
        missing(atlasPath),
        missing(atlasPath),
    };
    EXPECT_EQ(headless->messages(), expected);
    const TGuiObjectPtr a = gui->GetObject(u"a");
    // With no picture the widget has no width, and nothing is drawn.
    EXPECT_EQ(a->dim.w, 0);
    headless->clearDraws();
    gui->draw();
    EXPECT_TRUE(pictureDraws().empty());
    // A failed atlas leaves no entry in the texture cache.
    EXPECT_FALSE(FindTexture(u"Game/gfx/atlas.png"));
}

TEST_F(TImgTest, AnAtlasWithoutItsDescriptionHasNoFrames)
{
    writePicture("Game/gfx/bare.png", 8, 8);
    testing::internal::CaptureStdout();
    // The frame description is looked for beside the picture, with .txt in place of .png. Its
    // absence is printed, not sent to the player.
    EXPECT_FALSE(GetGfx(u"Game/gfx/bare.png|a", IMAGE_DEFAULT_FLAGS));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Couldn't read frame description 'Game/gfx/bare.txt'!\n");
    EXPECT_TRUE(headless->messages().empty());
}

TEST_F(TImgTest, FontsAreCachedByFileAndSize)
{
    std::filesystem::create_directories(root / "Game/gfx/fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               root / "Game/gfx/fonts/font.ttf");
    const TImageFontPtr f24 = GetFont(u"Game/gfx/fonts/font.ttf", 24);
    const TImageFontPtr f32 = GetFont(u"Game/gfx/fonts/font.ttf", 32);
    ASSERT_TRUE(f24 && f32);
    EXPECT_NE(f24, f32);
    // The same file at the same size gives back the same object, even when the path differs in
    // case or holds a .. step.
    EXPECT_EQ(GetFont(u"Game/gfx/fonts/font.ttf", 24), f24);
    EXPECT_EQ(GetFont(u"GAME/gfx/Fonts/../fonts/FONT.TTF", 24), f24);
    EXPECT_FALSE(GetFont(u"Game/gfx/fonts/none.ttf", 24));

    // A layout's FONT reaches the same cache entry.
    const TGuiPtr gui = load("OBJECT a { TXT = x FONT = \"../../../gfx/fonts/font.ttf|24\" }");
    // FONT takes "path|size", resolved from the description's folder.
    EXPECT_EQ(gui->GetObject(u"a")->standardProps->font, f24);
}

TEST_F(TImgTest, AFontThatCannotBeLoadedIsReportedOnce)
{
    std::filesystem::create_directories(root / "Game/gfx/fonts");
    writeFile("Game/gfx/fonts/broken.ttf", "not a font");
    testing::internal::CaptureStdout();
    // Two rounds of requests. Each failing file is reported once, and a missing file is worded
    // differently from one that cannot be read.
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(GetFont(u"Game/gfx/fonts/gone.ttf", 24));
        EXPECT_FALSE(GetFont(u"Game/gfx/fonts/broken.ttf", 24));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Missing font: Game/gfx/fonts/gone.ttf (24 px)\n"
              "Couldn't read font: Game/gfx/fonts/broken.ttf (24 px)\n");
}

} // namespace
