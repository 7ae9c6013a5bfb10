/*
 * Sets up the globals over the program folder with delta at one frame, writes layouts and plain
 * pictures for tests to read, and reads the headless draw record back as pictures and as runs of
 * text.
 */
#include "GuiFixture.h"

#include "platform/Platform.h"
#include "screen/TDeltaTime.h"

void GuiFixture::SetUp()
{
    AppFixture::SetUp();
    initGlobals();
    // One nominal frame per update, so a STEPDELTA of 0.25 takes exactly four updates unless a
    // test sets delta itself.
    delta = 1;
}

TGuiPtr GuiFixture::load(const std::string &description, const std::string &name)
{
    writeFile("Game/localized/en/gui/" + name, description);
    testing::internal::CaptureStdout();
    // The file was written under en, so the #LANG# placeholder must lead there for the layout to
    // be found.
    TGuiPtr gui = CreateGui(dataPath + u"localized/#LANG#/gui/" + FromUtf8(name));
    output = testing::internal::GetCapturedStdout();
    return gui;
}

void GuiFixture::writePicture(const std::string &relative, int width, int height)
{
    std::filesystem::create_directories((root / relative).parent_path());
    TPixmap pixmap;
    pixmap.width = width;
    pixmap.height = height;
    // Four bytes per pixel, all 255: opaque white. The width is widened before multiplying so the
    // product is not taken in int.
    pixmap.pixels.assign(static_cast<std::size_t>(width) * height * 4, 255);
    SavePng(pixmap, FromUtf8(relative), 5);
}

std::vector<platform::DrawRecord> GuiFixture::pictureDraws() const
{
    std::vector<platform::DrawRecord> images;
    for (const platform::DrawRecord &record : headless->draws())
        if (record.info.kind == platform::DrawKind::Image)
            images.push_back(record);
    return images;
}

std::vector<GuiFixture::DrawnText> GuiFixture::drawnTexts() const
{
    std::vector<DrawnText> texts;
    for (const platform::DrawRecord &record : headless->draws()) {
        const platform::DrawInfo &i = record.info;
        if (i.kind != platform::DrawKind::Glyph)
            continue;
        if (!texts.empty()) {
            DrawnText &last = texts.back();
            // A glyph joins the last run only at the same point with the same colour and alpha;
            // the run keeps the first glyph's scaleX.
            if (last.x == i.x && last.y == i.y && last.r == i.r && last.g == i.g && last.b == i.b &&
                last.alpha == i.alpha) {
                last.text += i.glyph;
                continue;
            }
        }
        texts.push_back({std::u16string(1, i.glyph), i.x, i.y, i.r, i.g, i.b, i.alpha, i.scaleX});
    }
    return texts;
}
