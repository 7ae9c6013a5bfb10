/*
 * Tests picture loading, masking of exact black, foreign JPEG decoding, PNG saving and image
 * creation against a back end that copies every texture it is given. CapturingBackend records each
 * created texture's pixmap and flags and replays partial updates, so pixelsOf can cut a picture's
 * rectangle out of whatever texture it landed on, whether shared or its own. ImagesTest installs
 * that back end and a temporary folder and removes both in TearDown. The ForeignPictureTest cases
 * call DecodeForeignPicture directly, with no back end. withOrientation splices an EXIF
 * orientation tag into a stored JPEG.
 */
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The headless back end, keeping a copy of every texture's pixels as the layer
// made and updated them, so the pixels prepared for a picture (masking
// included) can be read wherever the picture was put: a shared page or a
// texture of its own.
class CapturingBackend : public platform::HeadlessBackend {
public:
    // The pixels and flags the texture was created with; later updates change pixmap in place.
    struct Copy {
        TPixmap pixmap;
        int flags = 0;
    };

    std::shared_ptr<platform::Texture> createTexture(const TPixmap &pixmap, int flags) override
    {
        std::shared_ptr<platform::Texture> texture = HeadlessBackend::createTexture(pixmap, flags);
        // Keyed by the texture's address, so pixelsOf can find the texture that a picture points
        // at.
        textures[texture.get()] = {pixmap, flags};
        ++made;
        return texture;
    }
    void updateTexture(platform::Texture &texture, int x, int y, int w, int h,
                       const std::uint8_t *rgba) override
    {
        // at() throws for a texture not made here; each of the h packed rows of w RGBA pixels
        // lands at (x, y), with the copy's width as the row stride.
        TPixmap &copy = textures.at(&texture).pixmap;
        for (int row = 0; row < h; ++row)
            std::copy_n(rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4,
                        copy.pixels.begin() + (static_cast<std::ptrdiff_t>(y + row) * copy.width + x) * 4);
    }

    // The picture's rectangle of its texture.
    TPixmap pixelsOf(const TImage &image) const
    {
        const TPixmap &copy = textures.at(image.texture.get()).pixmap;
        TPixmap out;
        // A picture's frames lie side by side in one row of its texture, so the block read is
        // frames × width wide, starting at pageX, pageY.
        out.width = image.width * image.frames;
        out.height = image.height;
        for (int row = 0; row < out.height; ++row) {
            const auto from = copy.pixels.begin() +
                              (static_cast<std::ptrdiff_t>(image.pageY + row) * copy.width + image.pageX) * 4;
            out.pixels.insert(out.pixels.end(), from, from + static_cast<std::ptrdiff_t>(out.width) * 4);
        }
        return out;
    }
    int textureFlagsOf(const TImage &image) const { return textures.at(image.texture.get()).flags; }

    std::map<const platform::Texture *, Copy> textures;
    int made = 0;
};

String fixture(const char *name)
{
    // TEST_SOURCE_DIR names the source tree at build time, so fixtures are found whatever the
    // working folder is.
    return FromUtf8(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/" + name);
}

int alphaAt(const TPixmap &pixmap, int x, int y)
{
    // Byte 3 of the RGBA pixel at (x, y), with rows width pixels long.
    return pixmap.pixels[(static_cast<std::size_t>(y) * pixmap.width + x) * 4 + 3];
}

std::vector<std::uint8_t> rgbAt(const TPixmap &pixmap, int x, int y)
{
    const auto at = pixmap.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * pixmap.width + x) * 4;
    // The three colour bytes, with alpha left out.
    return {at, at + 3};
}

std::vector<std::uint8_t> bytesOf(const String &path)
{
    std::vector<std::uint8_t> bytes;
    LoadFileBytes(path, bytes);
    return bytes;
}

// The colour of a pixel as one of the fixtures' letters: Red, Green, Blue, White,
// Cyan, or '?' for anything else.
char colourLetter(const TPixmap &pixmap, int x, int y)
{
    const std::vector<std::uint8_t> rgb = rgbAt(pixmap, x, y);
    // Thresholds of 235 and 20 allow for JPEG colours drifting off pure values.
    const auto high = [&](int k) { return rgb[k] > 235; };
    const auto low = [&](int k) { return rgb[k] < 20; };
    if (high(0) && high(1) && high(2))
        return 'W';
    if (low(0) && high(1) && high(2))
        return 'C';
    // Channel k high with the two others low gives its letter: k = 0 is red, 1 green and 2 blue.
    for (int k = 0; k < 3; ++k)
        if (high(k) && low((k + 1) % 3) && low((k + 2) % 3))
            return "RGB"[k];
    return '?';
}

// Asks DecodeForeignPicture for a picture's full size: a JPEG is reduced only
// while its shorter side stays 8 x this or more.
constexpr int FULL_SIZE = 1000;

// A JPEG with an EXIF block in front that holds one orientation tag.
std::vector<std::uint8_t> withOrientation(const std::vector<std::uint8_t> &jpeg, int orientation, bool bigEndian)
{
    // Built big-endian; the little-endian form below is made by swapping each multi-byte field.
    std::vector<std::uint8_t> tiff = {'M', 'M', 0, 42, 0, 0, 0, 8, // header, the directory at 8
                                      0, 1,                         // one entry
                                      0x01, 0x12, 0, 3, 0, 0, 0, 1, // orientation, a SHORT
                                      0, static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0};
    if (!bigEndian) {
        tiff[0] = tiff[1] = 'I';
        // At offsets 4 and 14 the fields are four bytes long and the others two, so reversing each
        // in place flips the byte order: the 0, 42 at offset 2 becomes 42, 0.
        for (const std::size_t at : {2, 4, 8, 10, 12, 14, 18})
            std::reverse(tiff.begin() + at, tiff.begin() + at + (at == 4 || at == 14 ? 4 : 2));
    }
    // The segment length counts itself (2), the six-byte Exif header and the 26-byte TIFF block:
    // 34, which fits the single low byte set here.
    const std::uint8_t head[] = {0xff, 0xd8, 0xff, 0xe1, 0, static_cast<std::uint8_t>(2 + 6 + tiff.size()),
                                 'E', 'x', 'i', 'f', 0, 0};
    // The JPEG's own two-byte start marker is dropped because head supplies one, hence the − 2.
    std::vector<std::uint8_t> out(sizeof head + tiff.size() + jpeg.size() - 2);
    auto at = std::copy(std::begin(head), std::end(head), out.begin());
    at = std::copy(tiff.begin(), tiff.end(), at);
    std::copy(jpeg.begin() + 2, jpeg.end(), at); // what followed the start of image
    return out;
}

class ImagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto made = std::make_unique<CapturingBackend>();
        backend = made.get();
        platform::install(std::move(made));
        folder = fs::temp_directory_path() /
                 ("orrendale-images-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        platform::install(nullptr);
        fs::remove_all(folder);
    }

    // A path inside the fixture's folder, as a String for the loaders.
    String temp(const std::string &name) const { return FromUtf8((folder / name).string()); }

    void writeFile(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    CapturingBackend *backend = nullptr;
    fs::path folder;
};

TEST_F(ImagesTest, MaskingClearsExactBlackOfPicturesWithoutAlpha)
{
    // black-rgb.png is 24-bit, 4 x 2: black, red, black, (0,0,1) / white, black, (1,1,1), green.
    struct Case {
        const char *file;
        int flags;
        std::vector<int> alphas; // row by row
        int textureFlags;
    };
    // Exact black (0,0,0) becomes transparent while (0,0,1) and (1,1,1) keep full alpha, so only a
    // perfect match is masked.
    const Case cases[] = {
        {"black-rgb.png", IMAGE_DEFAULT_FLAGS, {0, 255, 0, 255, 255, 0, 255, 255},
         IMAGE_MASKED | IMAGE_FILTERED},
        // 6 is filtered + mipmapped: not masked, black stays.
        {"black-rgb.png", 6, {255, 255, 255, 255, 255, 255, 255, 255},
         IMAGE_FILTERED | IMAGE_MIPMAPPED},
        // A picture with its own alpha channel keeps it, black or not.
        {"black-rgba.png", IMAGE_DEFAULT_FLAGS, {255, 128}, IMAGE_MASKED | IMAGE_FILTERED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " flags " << c.flags);
        const TImagePtr image = LoadImage(fixture(c.file), c.flags);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->frames, 1);
        // A loaded picture's pivot starts at its top-left corner.
        EXPECT_EQ(image->handleX + image->handleY, 0);
        const TPixmap pixels = backend->pixelsOf(*image);
        std::vector<int> alphas;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                alphas.push_back(alphaAt(pixels, x, y));
        EXPECT_EQ(alphas, c.alphas);
        // Masking is done by then: the texture only needs to know how to sample.
        const int sampling = IMAGE_FILTERED | IMAGE_MIPMAPPED;
        // Only the sampling bits are compared: masking is already applied to the pixels, while
        // image->flags still records it.
        EXPECT_EQ(backend->textureFlagsOf(*image) & sampling, c.textureFlags & sampling);
        EXPECT_EQ(image->flags, c.textureFlags);
    }
}

TEST_F(ImagesTest, JpegWithBlackCornersShowsThroughThem)
{
    // 48 x 48, orange with 16 x 16 exactly black corner blocks.
    const TPixmapPtr decoded = LoadPixmap(fixture("black-corners.jpg"));
    ASSERT_TRUE(decoded);
    // The decoder gives no alpha; the transparent corners below come from LoadImage masking exact
    // black.
    EXPECT_FALSE(decoded->hasAlpha);
    EXPECT_EQ(decoded->width, 48);
    EXPECT_EQ(decoded->height, 48);

    const TImagePtr image = LoadImage(fixture("black-corners.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageWidth(image), 48);
    const TPixmap pixels = backend->pixelsOf(*image);
    // The four outer corners and (8, 8), all inside the 16 × 16 black blocks.
    const int corners[][2] = {{0, 0}, {47, 0}, {0, 47}, {47, 47}, {8, 8}};
    for (const auto &corner : corners) {
        SCOPED_TRACE(testing::Message() << corner[0] << "," << corner[1]);
        EXPECT_EQ(rgbAt(pixels, corner[0], corner[1]), (std::vector<std::uint8_t>{0, 0, 0}));
        EXPECT_EQ(alphaAt(pixels, corner[0], corner[1]), 0);
    }
    // The orange middle stays opaque.
    EXPECT_EQ(alphaAt(pixels, 24, 24), 255);
    EXPECT_GT(rgbAt(pixels, 24, 24)[0], 200);
}

TEST(ForeignPictureTest, InkJpegsComeOutInRgb)
{
    // 16 x 8, cyan on the left half and red on the right, stored as inks three ways.
    for (const char *name : {"jpeg/cmyk.jpg", "jpeg/ycck.jpg", "jpeg/cmyk-plain.jpg"}) {
        SCOPED_TRACE(name);
        TPixmap foreign;
        std::string reason;
        ASSERT_TRUE(DecodeForeignPicture(bytesOf(fixture(name)), FULL_SIZE, foreign, reason)) << reason;
        const TPixmapPtr own = LoadPixmap(fixture(name));
        ASSERT_TRUE(own);
        // The same checks run on DecodeForeignPicture's output and on LoadPixmap's, so both paths
        // must turn inks into the same colours.
        for (const TPixmap &pixmap : {foreign, *own}) {
            ASSERT_EQ(pixmap.width, 16);
            // C at the top left of the cyan half and R at the bottom right of the red half.
            EXPECT_EQ(std::string({colourLetter(pixmap, 0, 0), colourLetter(pixmap, 15, 7)}), "CR");
            EXPECT_EQ(alphaAt(pixmap, 3, 3), 255);
        }
    }
}

TEST(ForeignPictureTest, JpegsStandUprightByTheirExifOrientation)
{
    // Stored 32 x 16: red, green / blue, white quadrants. Each row gives the
    // corners upright: top left, top right, bottom left, bottom right.
    struct Case {
        int orientation;
        int width;
        const char *corners;
    };
    // Orientations 5 to 8 swap the sides and give 16 × 32 instead of 32 × 16; the height check, 48
    // − width, covers both shapes.
    const Case cases[] = {
        {1, 32, "RGBW"}, {2, 32, "GRWB"}, {3, 32, "WBGR"}, {4, 32, "BWRG"},
        {5, 16, "RBGW"}, {6, 16, "BRWG"}, {7, 16, "WGBR"}, {8, 16, "GWRB"},
        {0, 32, "RGBW"}, {9, 32, "RGBW"}, // not orientations: as stored
    };
    const std::vector<std::uint8_t> stored = bytesOf(fixture("jpeg/quadrants.jpg"));
    for (const Case &c : cases) {
        // Each orientation is tried in both TIFF byte orders, II and MM.
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << (bigEndian ? " MM" : " II"));
            TPixmap pixmap;
            std::string reason;
            ASSERT_TRUE(DecodeForeignPicture(withOrientation(stored, c.orientation, bigEndian), FULL_SIZE, pixmap, reason))
                << reason;
            ASSERT_EQ(pixmap.width, c.width);
            ASSERT_EQ(pixmap.height, 48 - c.width);
            const int right = pixmap.width - 1, bottom = pixmap.height - 1;
            EXPECT_EQ(std::string({colourLetter(pixmap, 0, 0), colourLetter(pixmap, right, 0),
                                   colourLetter(pixmap, 0, bottom), colourLetter(pixmap, right, bottom)}),
                      c.corners);
        }
    }
    // A cut EXIF block is no orientation and no reason to refuse the picture.
    std::vector<std::uint8_t> cut = withOrientation(stored, 6, true);
    // tiffAt skips the start marker (2), the APP1 marker with its length (4) and the Exif header
    // (6); kept = 10 holds the 8-byte TIFF header and the entry count.
    const int tiffAt = 2 + 4 + 6, kept = 10; // the block ends before the directory's entry
    // The segment length now covers only those 10 bytes: 2 + 6 + 10 = 18.
    cut[5] = 2 + 6 + kept;
    // Erases bytes 22 to 38, the 16 bytes after the entry count, so the declared entry is gone.
    cut.erase(cut.begin() + tiffAt + kept, cut.begin() + tiffAt + 26);
    TPixmap pixmap;
    std::string reason;
    ASSERT_TRUE(DecodeForeignPicture(cut, FULL_SIZE, pixmap, reason)) << reason;
    // Width 32 shows the orientation 6 in the cut block was not applied.
    EXPECT_EQ(pixmap.width, 32);
}

TEST(ForeignPictureTest, JpegsThatWouldKeepTheDecoderBusyAreRefused)
{
    struct Case {
        const char *name;
        std::size_t keep; // bytes kept of the file, 0 for all
        const char *reason;
    };
    const Case cases[] = {
        // 16 x 16 progressive: a DC scan and 320 empty AC scans, each valid.
        {"jpeg/many-scans.jpg", 0, "the JPEG picture has more than 300 scans, far more than a photo has"},
        // The library would fill in the rest with grey and warn.
        {"jpeg/quadrants.jpg", 190, "the JPEG picture is broken or cut short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = bytesOf(fixture(c.name));
        // keep = 190 cuts the quadrants picture short; 0 leaves the file whole.
        if (c.keep)
            bytes.resize(c.keep);
        TPixmap pixmap;
        std::string reason;
        EXPECT_FALSE(DecodeForeignPicture(bytes, FULL_SIZE, pixmap, reason));
        // Reasons are compared word for word, so changing a message changes these expectations.
        EXPECT_EQ(reason, c.reason);
        // A refused picture leaves the output pixmap empty.
        EXPECT_TRUE(pixmap.pixels.empty());
    }
}

TEST_F(ImagesTest, PathsAreFoundWhateverTheirLetterCase)
{
    fs::create_directories(folder / "Gfx");
    fs::copy_file(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/black-rgb.png",
                  folder / "Gfx" / "Tile.PNG");
    // The request is all lower case while the file on disk is Gfx/Tile.PNG.
    const TImagePtr image = LoadImage(temp("gfx/tile.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageWidth(image), 4);
}

TEST_F(ImagesTest, MissingOrUnreadablePicturesAreNullAndDrawNothing)
{
    // Each name fails a different way: absent, text, half a PNG, zero bytes, only the first four
    // bytes of a JPEG, and a folder named like a picture.
    writeFile("text.png", "not a picture at all");
    std::ifstream original(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/black-rgb.png",
                           std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    writeFile("truncated.png", png.substr(0, png.size() / 2));
    writeFile("empty.jpg", "");
    writeFile("header-only.jpg", "\xff\xd8\xff\xe0");
    fs::create_directory(folder / "folder.png");

    const char *names[] = {"missing.png", "text.png", "truncated.png", "empty.jpg",
                           "header-only.jpg", "folder.png"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadPixmap(temp(name)));
        const TImagePtr image = LoadImage(temp(name));
        EXPECT_FALSE(image);
        // The null image is passed on to DrawImage, ImageWidth, SetPivot and CenterPivot; nothing
        // is drawn and the width reads 0.
        DrawImage(image, 10, 10);
        EXPECT_EQ(ImageWidth(image), 0);
        SetPivot(image, 1, 1);
        CenterPivot(image);
    }
    EXPECT_TRUE(backend->draws().empty());
}

TEST_F(ImagesTest, SavedPngLoadsBackTheSame)
{
    struct Case {
        const char *name;
        bool hasAlpha;
        int compression;
    };
    const Case cases[] = {{"rgba-0.png", true, 0}, {"rgba-9.png", true, 9}, {"rgb-5.png", false, 5},
                          {"clamped.png", true, 42}};
    TPixmap pixmap;
    pixmap.width = 33;
    pixmap.height = 7;
    // Values i·7 + k·50 wrap modulo 256: pixel 40, channel 3 stores 430 − 256 = 174.
    for (int i = 0; i < pixmap.width * pixmap.height; ++i)
        for (int k = 0; k < 4; ++k)
            pixmap.pixels.push_back(static_cast<std::uint8_t>(i * 7 + k * 50));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPixmap saved = pixmap;
        saved.hasAlpha = c.hasAlpha;
        // A file saved without alpha loads back with alpha 255, so the expected pixels are set to
        // match.
        if (!c.hasAlpha)
            for (std::size_t i = 3; i < saved.pixels.size(); i += 4)
                saved.pixels[i] = 255;
        // Compression 42 lies outside 0 to 9, yet the save still gives a loadable file.
        SavePng(saved, temp(c.name), c.compression);
        const TPixmapPtr loaded = LoadPixmap(temp(c.name));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->hasAlpha, c.hasAlpha);
        EXPECT_EQ(loaded->width, 33);
        EXPECT_EQ(loaded->pixels, saved.pixels);
    }
    // Level 9 must give a smaller file than level 0 for the same pixels, and no .tmp file may be
    // left beside it.
    EXPECT_LT(fs::file_size(folder / "rgba-9.png"), fs::file_size(folder / "rgba-0.png"));
    EXPECT_FALSE(fs::exists(folder / "rgba-9.png.tmp"));
}

TEST_F(ImagesTest, FailedSaveRaisesAndKeepsTheOldFile)
{
    TPixmap good;
    good.width = good.height = 1;
    good.pixels = {1, 2, 3, 4};
    SavePng(good, temp("keep.png"), 5);
    const auto size = fs::file_size(folder / "keep.png");

    TPixmap broken = good;
    // Width 2 × height 1 needs 8 bytes but only 4 are given, so SavePng throws.
    broken.width = 2; // says more pixels than it holds
    EXPECT_THROW(SavePng(broken, temp("keep.png"), 5), PlatformError);
    EXPECT_THROW(SavePng(good, temp("no-such-folder/x.png"), 5), PlatformError);
    // Neither failed save touched the earlier file: it has the same size and still loads.
    EXPECT_EQ(fs::file_size(folder / "keep.png"), size);
    EXPECT_TRUE(LoadPixmap(temp("keep.png")));
}

TEST_F(ImagesTest, CreateImageChecksItsPixelsAndPivotsAboutTheCentre)
{
    TPixmap pixmap;
    pixmap.width = 5;
    pixmap.height = 3;
    // 59 bytes, one short of 5 × 3 × 4 = 60, so CreateImage returns null; the next push_back makes
    // the count exact.
    pixmap.pixels.assign(5 * 3 * 4 - 1, 0);
    EXPECT_FALSE(CreateImage(pixmap));
    pixmap.pixels.push_back(0);
    const TImagePtr image = CreateImage(pixmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageWidth(image), 5);
    EXPECT_EQ(ImageHeight(image), 3);
    CenterPivot(image);
    // CenterPivot sets the pivot to half the width and the height: 5 / 2 and 3 / 2.
    EXPECT_FLOAT_EQ(image->handleX, 2.5f);
    EXPECT_FLOAT_EQ(image->handleY, 1.5f);
    ASSERT_TRUE(image->texture);
    // The texture holds the given pixels unchanged.
    EXPECT_EQ(backend->pixelsOf(*image).pixels, pixmap.pixels);
}

TEST_F(ImagesTest, GrabPixmapCopiesTheRequestedBlock)
{
    // A 3 × 2 block taken at (1, 1) holds 3 × 2 RGBA pixels: 24 bytes.
    const TPixmapPtr block = GrabPixmap(1, 1, 3, 2);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->width, 3);
    EXPECT_EQ(block->height, 2);
    EXPECT_EQ(block->pixels.size(), 3u * 2 * 4);
}

} // namespace
