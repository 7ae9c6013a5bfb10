#include "platform/TexturePages.h"
#include "HeadlessFixture.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The headless back end keeping every texture's pixels as the layer wrote them.
class PageBackend : public platform::HeadlessBackend {
public:
    std::shared_ptr<platform::Texture> createTexture(const TPixmap &pixmap, int flags) override
    {
        std::shared_ptr<platform::Texture> texture = HeadlessBackend::createTexture(pixmap, flags);
        copies[texture.get()] = pixmap;
        sampling[texture.get()] = flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED);
        return texture;
    }
    void updateTexture(platform::Texture &texture, int x, int y, int w, int h,
                       const std::uint8_t *rgba) override
    {
        TPixmap &copy = copies.at(&texture);
        for (int row = 0; row < h; ++row)
            for (int i = 0; i < w * 4; ++i)
                copy.pixels[(static_cast<std::size_t>(y + row) * copy.width + x) * 4 + i] =
                    rgba[static_cast<std::size_t>(row) * w * 4 + i];
    }
    std::uint32_t pixel(const platform::Texture *texture, int x, int y) const
    {
        const TPixmap &copy = copies.at(texture);
        const std::uint8_t *p = &copy.pixels[(static_cast<std::size_t>(y) * copy.width + x) * 4];
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }

    std::map<const platform::Texture *, TPixmap> copies;
    std::map<const platform::Texture *, int> sampling;
};

// Every pixel distinct, so a picture read back from the wrong place shows.
TPixmap numbered(int w, int h, std::uint8_t tag)
{
    TPixmap pixmap;
    pixmap.width = w;
    pixmap.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixmap.pixels.insert(pixmap.pixels.end(), {std::uint8_t(x), std::uint8_t(y), tag, 255});
    return pixmap;
}

std::uint32_t packed(const TPixmap &pixmap, int x, int y)
{
    const std::uint8_t *p = &pixmap.pixels[(static_cast<std::size_t>(y) * pixmap.width + x) * 4];
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class TexturePagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto made = std::make_unique<PageBackend>();
        backend = made.get();
        platform::install(std::move(made));
        OpenDisplay(1024, 768, 0, 60, 0);
    }
    void TearDown() override
    {
        platform::setTexturePacking(true);
        platform::install(nullptr);
    }

    // The picture's pixels and its border, each border pixel the nearest edge
    // pixel of the picture, read from its page.
    void expectOnPageWithBorder(const TImagePtr &image, const TPixmap &pixmap, int border) const
    {
        const platform::Texture *page = image->texture.get();
        ASSERT_EQ(page->width, platform::PAGE_SIZE);
        for (int y = -border; y < pixmap.height + border; ++y)
            for (int x = -border; x < pixmap.width + border; ++x) {
                const int sx = std::clamp(x, 0, pixmap.width - 1), sy = std::clamp(y, 0, pixmap.height - 1);
                ASSERT_EQ(backend->pixel(page, image->pageX + x, image->pageY + y), packed(pixmap, sx, sy))
                    << "at " << x << ", " << y;
            }
    }

    PageBackend *backend = nullptr;
};

TEST_F(TexturePagesTest, SmallPicturesShareAPageOfTheirSamplingWithABorderOfTheirEdges)
{
    struct Case {
        int w, h, flags;
        int border; // and grid
    };
    const Case cases[] = {
        {5, 3, IMAGE_DEFAULT_FLAGS, platform::PAGE_BORDER},
        {40, 7, IMAGE_DEFAULT_FLAGS, platform::PAGE_BORDER},
        {9, 9, IMAGE_MASKED, platform::PAGE_BORDER},              // not filtered
        {256, 256, IMAGE_FILTERED, platform::PAGE_BORDER},
        {110, 620, IMAGE_FILTERED, platform::PAGE_BORDER},       // a tall light ray
        {30, 17, 6, platform::MIPMAP_PAGE_BORDER},                // filtered + mipmapped
        {13, 64, 6, platform::MIPMAP_PAGE_BORDER},
    };
    std::vector<TImagePtr> images;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " flags " << c.flags);
        const TPixmap pixmap = numbered(c.w, c.h, static_cast<std::uint8_t>(images.size()));
        const TImagePtr image = CreateImage(pixmap, c.flags);
        ASSERT_TRUE(image && image->texture);
        EXPECT_EQ(ImageWidth(image), c.w);
        EXPECT_EQ(ImageHeight(image), c.h);
        EXPECT_EQ(backend->sampling.at(image->texture.get()),
                  image->flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED));
        expectOnPageWithBorder(image, pixmap, c.border);
        // Mipmapped pictures sit on a grid of the border's width, so each
        // reduced copy up to 1/8 size averages the picture's own pixels.
        EXPECT_EQ((image->pageX - c.border) % c.border, 0);
        EXPECT_EQ((image->pageY - c.border) % c.border, 0);
        images.push_back(image);
    }
    // One page for each way of sampling: nearest, filtered, mipmapped.
    EXPECT_EQ(platform::texturePageCount(), 3);
    EXPECT_EQ(images[0]->texture, images[1]->texture);
    EXPECT_EQ(images[0]->texture, images[3]->texture);
    EXPECT_EQ(images[0]->texture, images[4]->texture);
    EXPECT_EQ(images[5]->texture, images[6]->texture);
    EXPECT_NE(images[0]->texture, images[2]->texture);
    EXPECT_NE(images[0]->texture, images[5]->texture);
    // Writing later pictures left the earlier ones whole.
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        expectOnPageWithBorder(images[i], numbered(cases[i].w, cases[i].h, std::uint8_t(i)),
                               cases[i].border);
    }
}

TEST_F(TexturePagesTest, LargePicturesAndPicturesMadeWithPackingOffKeepTheirOwnTexture)
{
    const TImagePtr wide = CreateImage(numbered(769, 4, 1));         // a side too long
    const TImagePtr background = CreateImage(numbered(420, 768, 2)); // too much of a page
    platform::setTexturePacking(false);
    const TImagePtr alone = CreateImage(numbered(8, 8, 3));
    const std::pair<TImagePtr, std::uint8_t> cases[] = {{wide, 1}, {background, 2}, {alone, 3}};
    for (const auto &[image, tag] : cases) {
        SCOPED_TRACE(image->width);
        ASSERT_TRUE(image->texture);
        EXPECT_EQ(image->texture->width, image->width);
        EXPECT_EQ(image->texture->height, image->height);
        EXPECT_EQ(image->pageX + image->pageY, 0);
        EXPECT_EQ(backend->pixel(image->texture.get(), 3, 2), packed(numbered(8, 8, tag), 3, 2));
    }
    EXPECT_EQ(platform::texturePageCount(), 0);
}

TEST_F(TexturePagesTest, AFullPageOpensAnother)
{
    // 200 x 200 pictures with their borders: 5 x 5 fit on a 1024 page.
    std::vector<TImagePtr> images;
    for (int i = 0; i < 26; ++i)
        images.push_back(CreateImage(numbered(200, 200, std::uint8_t(i))));
    EXPECT_EQ(platform::texturePageCount(), 2);
    EXPECT_EQ(images[0]->texture, images[24]->texture);
    EXPECT_NE(images[0]->texture, images[25]->texture);
    for (int i : {0, 24, 25})
        expectOnPageWithBorder(images[i], numbered(200, 200, std::uint8_t(i)), platform::PAGE_BORDER);
}

TEST_F(TexturePagesTest, ATallPictureLeavesTheRoomBesideItToThePicturesAfterIt)
{
    // A light ray 740 high (742 with its border), then squares of 100 (102)
    // until a second page opens: nine columns of ten fit beside the ray, and a
    // few more above it, each picture whole on its page.
    std::vector<TPixmap> pixmaps{numbered(98, 740, 0)};
    std::vector<TImagePtr> images{CreateImage(pixmaps[0])};
    while (platform::texturePageCount() < 2 && images.size() < 200) {
        pixmaps.push_back(numbered(100, 100, static_cast<std::uint8_t>(images.size())));
        images.push_back(CreateImage(pixmaps.back()));
    }
    const std::size_t onFirst = images.size() - 2; // the squares before the one that did not fit
    EXPECT_GE(onFirst, 90u);
    for (std::size_t i = 0; i + 1 < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i]->texture, images[0]->texture);
        expectOnPageWithBorder(images[i], pixmaps[i], platform::PAGE_BORDER);
    }
}

TEST_F(TexturePagesTest, APictureDrawsItsRectangleOfThePageAndKeepsItsHandleAndTransform)
{
    CreateImage(numbered(10, 10, 0)); // something before it on the page
    const TImagePtr picture = CreateImage(numbered(4, 2, 1));
    SetPivot(picture, 2, 1);
    SetRotation(90);
    SetScale(2, 1);
    SetColor(10, 20, 30);
    SetAlpha(0.5f);
    DrawImage(picture, 10, 20);
    ASSERT_EQ(backend->draws().size(), 1u);
    const platform::DrawRecord &record = backend->draws()[0];
    EXPECT_EQ(record.texture, picture->texture.get());
    // The same corners as a picture of its own: turned a quarter about the handle, 8 x 2.
    const float corners[4][2] = {{11, 16}, {11, 24}, {9, 24}, {9, 16}};
    const float page = static_cast<float>(platform::PAGE_SIZE);
    const float u0 = static_cast<float>(picture->pageX) / page, v0 = static_cast<float>(picture->pageY) / page;
    const float uv[4][2] = {{u0, v0}, {u0 + 4 / page, v0}, {u0 + 4 / page, v0 + 2 / page}, {u0, v0 + 2 / page}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(record.quad[i].x, corners[i][0], 1e-4f);
        EXPECT_NEAR(record.quad[i].y, corners[i][1], 1e-4f);
        EXPECT_FLOAT_EQ(record.quad[i].u, uv[i][0]);
        EXPECT_FLOAT_EQ(record.quad[i].v, uv[i][1]);
        EXPECT_EQ(record.quad[i].color, 10u | 20u << 8 | 30u << 16 | 128u << 24);
    }
    // A region is a rectangle of the picture, so of the page.
    backend->clearDraws();
    SetRotation(0);
    SetScale(1, 1);
    DrawImageRegion(picture, 0, 0, 2, 1, 1, 1, 2, 1);
    const platform::DrawRecord &region = backend->draws().at(0);
    EXPECT_FLOAT_EQ(region.quad[0].u, u0 + 1 / page);
    EXPECT_FLOAT_EQ(region.quad[2].u, u0 + 3 / page);
    EXPECT_FLOAT_EQ(region.quad[0].v, v0 + 1 / page);
    EXPECT_FLOAT_EQ(region.quad[2].v, v0 + 2 / page);
}

TEST_F(TexturePagesTest, PicturesOfOnePageDrawInOneBatch)
{
    // Clue numbers, a stroke and a tile part drawn in turn, as the play screen
    // does: one draw call on a page; one a picture with textures of their own.
    struct Case {
        bool packing;
        long long batches;
    };
    for (const Case c : {Case{true, 1}, Case{false, 30}}) {
        SCOPED_TRACE(c.packing);
        platform::setTexturePacking(c.packing);
        std::vector<TImagePtr> images;
        for (int i = 0; i < 3; ++i)
            images.push_back(CreateImage(numbered(16 + i, 16, std::uint8_t(i))));
        Cls();
        backend->batchCount = 0;
        for (int k = 0; k < 30; ++k)
            DrawImage(images[k % 3], static_cast<float>(k * 20), 0);
        EXPECT_EQ(backend->batchCount, c.batches);
        // A change of blend ends the batch, as it does in the OpenGL renderer.
        SetBlend(BLEND_LIGHT);
        DrawImage(images[0], 0, 0);
        SetBlend(BLEND_ALPHA);
        EXPECT_EQ(backend->batchCount, c.batches + 1);
    }
}

TEST_F(TexturePagesTest, PicturesMadeBeforeABackEndGoOnAPageAtTheirFirstDraw)
{
    platform::install(nullptr);
    const TImagePtr picture = CreateImage(numbered(6, 5, 9));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->texture);
    SetUp();
    CreateImage(numbered(3, 3, 1));
    DrawImage(picture, 0, 0);
    ASSERT_TRUE(picture->texture);
    EXPECT_FALSE(picture->pendingPixels);
    EXPECT_EQ(platform::texturePageCount(), 1);
    expectOnPageWithBorder(picture, numbered(6, 5, 9), platform::PAGE_BORDER);
}

} // namespace
