#include "platform/Backend.h"
#include "platform/Footprint.h"
#include "platform/Platform.h"
#include "platform/TexturePages.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Pictures: PNG and JPEG decoding, masking, textures from the back end, and
// writing PNG files. A file that is missing or cannot be decoded gives Null and
// never an error: the game decides what a missing picture means.
namespace {

// Pictures larger than this are refused rather than allocated: no picture of
// the game comes near it, and a damaged header must not ask for gigabytes.
constexpr std::uint32_t MAX_SIDE = 16384;
constexpr std::uint64_t MAX_PIXELS = 8192ull * 8192ull;

bool isSaneSize(std::uint64_t w, std::uint64_t h)
{
    return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE && w * h <= MAX_PIXELS;
}

bool isWholePixmap(const TPixmap &pixmap)
{
    return pixmap.width > 0 && pixmap.height > 0 &&
           isSaneSize(static_cast<std::uint64_t>(pixmap.width), static_cast<std::uint64_t>(pixmap.height)) &&
           pixmap.pixels.size() == static_cast<std::size_t>(pixmap.width) * pixmap.height * 4;
}

std::string diskPath(const String &url)
{
    return ToUtf8(ResolvePath(url));
}

bool readFile(const std::string &path, std::vector<std::uint8_t> &out)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    const bool failed = std::ferror(file) != 0; // a folder opens but cannot be read
    std::fclose(file);
    return !failed;
}

bool decodePng(const std::vector<std::uint8_t> &bytes, TPixmap &out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    if (!isSaneSize(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Palette pictures with a transparency chunk count as having alpha, as they do.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr)
{
}

// Turns the rows of a CMYK or YCCK picture, decoded as CMYK, into RGBA in place.
// Photo software stores the inks inverted and says so with an Adobe marker;
// without one they are taken as plain inks.
void inksToRgba(std::uint8_t *row, std::size_t pixels, bool inverted)
{
    for (std::size_t i = 0; i < pixels; ++i, row += 4) {
        int light[4];
        for (int k = 0; k < 4; ++k)
            light[k] = inverted ? row[k] : 255 - row[k];
        for (int k = 0; k < 3; ++k)
            row[k] = static_cast<std::uint8_t>((light[k] * light[3] + 127) / 255);
        row[3] = 255;
    }
}

// Decodes the rows of a JPEG whose header is read and scale chosen. It may
// jump to the caller's error handler, so it holds only plain C objects too.
void readJpegPixels(jpeg_decompress_struct &info, TPixmap &out)
{
    // The library turns grey and YCbCr into RGB itself, and YCCK into CMYK.
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = inks ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.hasAlpha = false;
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
        if (inks)
            inksToRgba(row, info.output_width, info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
}

// Only plain C objects live in this frame, so the error jump skips no destructor.
bool decodeJpeg(const std::vector<std::uint8_t> &bytes, TPixmap &out)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !isSaneSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    readJpegPixels(info, out);
    jpeg_destroy_decompress(&info);
    return true;
}

// The size a picture file declares, without decoding its pixels.
bool readSize(const std::vector<std::uint8_t> &bytes, int &w, int &h)
{
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            return false;
        const bool sane = isSaneSize(image.width, image.height);
        w = static_cast<int>(image.width);
        h = static_cast<int>(image.height);
        png_image_free(&image);
        return sane;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
        jpeg_decompress_struct info;
        JpegError error;
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = jpegFail;
        error.manager.output_message = jpegQuiet;
        if (setjmp(error.jump)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK &&
                          isSaneSize(info.image_width, info.image_height);
        w = static_cast<int>(info.image_width);
        h = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return read;
    }
    return false;
}

bool decode(const std::vector<std::uint8_t> &bytes, TPixmap &out)
{
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0)
        return decodePng(bytes, out);
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return decodeJpeg(bytes, out);
    return false;
}

// A player's picture: what the header declares is checked against the limits and
// against the file's length before a byte of pixels is decoded.
constexpr long long PNG_PIXELS_PER_BYTE = 8300;   // deflate's best, one bit a pixel
constexpr long long JPEG_PIXELS_PER_BYTE = 20000; // far beyond any real JPEG

// The reason in English and as a kind with its details.
struct Why {
    std::string &reason;
    PictureRefusal refusal;
    void set(PictureFault fault, std::string text, std::vector<std::string> details = {})
    {
        reason = std::move(text);
        refusal.fault = fault;
        refusal.details = std::move(details);
    }
};

bool isForeignSizeAllowed(std::uint64_t w, std::uint64_t h, std::size_t bytes, long long perByte, Why &why)
{
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (w == 0 || h == 0) {
        why.set(PictureFault::EmptySize, "the picture's header declares an empty size");
        return false;
    }
    if (w > static_cast<std::uint64_t>(FOREIGN_MAX_SIDE) || h > static_cast<std::uint64_t>(FOREIGN_MAX_SIDE)
        || w * h > static_cast<std::uint64_t>(FOREIGN_MAX_PIXELS)) {
        const std::string side = std::to_string(FOREIGN_MAX_SIDE);
        const std::string millions = std::to_string(FOREIGN_MAX_PIXELS / 1000000);
        why.set(PictureFault::TooLarge,
                "the picture is " + size + " pixels; pictures of at most " + side + " pixels a side and " + millions
                    + " million pixels can be used",
                {size, side, millions});
        return false;
    }
    if (w * h > static_cast<std::uint64_t>(perByte) * bytes + 4096) {
        why.set(PictureFault::LargerThanFile,
                "the picture's header declares " + size + " pixels, more than a file of " + std::to_string(bytes)
                    + " bytes can hold: it is broken or cut short",
                {size, std::to_string(bytes)});
        return false;
    }
    return true;
}

bool decodeForeignPng(const std::vector<std::uint8_t> &bytes, TPixmap &out, Why &why)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why.set(PictureFault::PngHeader, "the PNG picture is broken (its header cannot be read)");
        return false;
    }
    if (!isForeignSizeAllowed(image.width, image.height, bytes.size(), PNG_PIXELS_PER_BYTE, why)) {
        png_image_free(&image);
        return false;
    }
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        why.set(PictureFault::PngBroken, "the PNG picture is broken or cut short");
        return false;
    }
    return true;
}

// A player's JPEG is read under watch. The first warning stops it: the library
// fills a cut-short file with grey and only warns. So does a scan past the
// limit: a progressive file may hold any number of scans, each a pass over
// every block, and a small file of thousands of empty ones would keep the
// decoder busy for minutes. Real photos have a few dozen at most.
constexpr long long JPEG_SCAN_BLOCKS = 40'000'000; // 8 x 8 blocks read over all scans
constexpr long long MOST_JPEG_SCANS = 300;
constexpr long long LEAST_JPEG_SCANS = 100; // however large the picture

struct JpegWatch {
    JpegError error; // first, so the library's error manager finds it
    jpeg_progress_mgr progress;
    // Both read after the jump back.
    volatile int scanLimit = static_cast<int>(MOST_JPEG_SCANS);
    volatile bool tooManyScans = false;
};

int jpegScanLimit(std::uint64_t w, std::uint64_t h)
{
    const long long blocks = static_cast<long long>(((w + 7) / 8) * ((h + 7) / 8));
    return static_cast<int>(std::clamp(JPEG_SCAN_BLOCKS / std::max(blocks, 1LL), LEAST_JPEG_SCANS, MOST_JPEG_SCANS));
}

void jpegStopAtWarning(j_common_ptr info, int level)
{
    if (level < 0)
        jpegFail(info);
}

void jpegCountScans(j_common_ptr common)
{
    auto *watch = static_cast<JpegWatch *>(common->client_data);
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > watch->scanLimit) {
        watch->tooManyScans = true;
        jpegFail(common);
    }
}

// The orientation an EXIF block gives the stored rows (1-8, as the tag counts),
// or 1 when there is none or it cannot be read.
int exifOrientation(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 6 + 8 ||
            std::memcmp(marker->data, "Exif\0\0", 6) != 0)
            continue;
        const std::uint8_t *tiff = marker->data + 6;
        const std::size_t size = marker->data_length - 6;
        const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
        if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I'))
            continue;
        // Callers check that `bytes` bytes from `at` lie within the block.
        const auto read = [&](std::size_t at, int bytes) {
            std::uint32_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value |= static_cast<std::uint32_t>(tiff[at + i]) << 8 * (bigEndian ? bytes - 1 - i : i);
            return value;
        };
        const std::size_t directory = read(4, 4);
        if (directory + 2 > size)
            continue;
        const std::size_t entries = read(directory, 2);
        for (std::size_t i = 0; i < entries && directory + 2 + 12 * (i + 1) <= size; ++i) {
            const std::size_t entry = directory + 2 + 12 * i;
            constexpr std::uint32_t ORIENTATION = 0x0112, SHORT = 3;
            if (read(entry, 2) == ORIENTATION && read(entry + 2, 2) == SHORT) {
                const std::uint32_t orientation = read(entry + 8, 2);
                return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
            }
        }
    }
    return 1;
}

// The stored pixels turned upright by an EXIF orientation: 2-4 mirror or turn
// them half round, 5-8 lie on their side and swap width and height.
TPixmap upright(const TPixmap &stored, int orientation)
{
    if (orientation <= 1 || orientation > 8)
        return stored;
    const int w = stored.width, h = stored.height;
    const bool sideways = orientation >= 5;
    TPixmap out;
    out.hasAlpha = stored.hasAlpha;
    out.width = sideways ? h : w;
    out.height = sideways ? w : h;
    out.pixels.resize(stored.pixels.size());
    std::uint8_t *to = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x, to += 4) {
            // Where the upright pixel (x, y) is stored.
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            }
            std::memcpy(to, stored.pixels.data() + (static_cast<std::size_t>(sy) * w + sx) * 4, 4);
        }
    }
    return out;
}

// Only plain C objects live in this frame, so the error jump skips no destructor.
bool decodeForeignJpeg(const std::vector<std::uint8_t> &bytes, int reduceTo, TPixmap &out, Why &why)
{
    jpeg_decompress_struct info;
    JpegWatch watch;
    info.err = jpeg_std_error(&watch.error.manager);
    watch.error.manager.error_exit = jpegFail;
    watch.error.manager.emit_message = jpegStopAtWarning;
    watch.progress.progress_monitor = jpegCountScans;
    if (setjmp(watch.error.jump)) {
        jpeg_destroy_decompress(&info);
        if (watch.tooManyScans)
            why.set(PictureFault::JpegTooManyScans,
                    "the JPEG picture has more than " + std::to_string(watch.scanLimit)
                        + " scans, far more than a photo has",
                    {std::to_string(watch.scanLimit)});
        else
            why.set(PictureFault::JpegBroken, "the JPEG picture is broken or cut short");
        return false;
    }
    jpeg_create_decompress(&info);
    info.client_data = &watch;
    info.progress = &watch.progress;
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        why.set(PictureFault::JpegHeader, "the JPEG picture is broken (its header cannot be read)");
        return false;
    }
    if (!isForeignSizeAllowed(info.image_width, info.image_height, bytes.size(), JPEG_PIXELS_PER_BYTE, why)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    watch.scanLimit = jpegScanLimit(info.image_width, info.image_height);
    // Decoding at a fraction of the size costs a fraction of the time; the
    // importer averages far more pixels into each cell than it needs anyway.
    const unsigned shorter = std::min(info.image_width, info.image_height);
    unsigned denominator = 1;
    while (denominator < 8 && shorter / (denominator * 2) >= static_cast<unsigned>(std::max(reduceTo, 1)) * 8)
        denominator *= 2;
    info.scale_num = 1;
    info.scale_denom = denominator;
    const int orientation = exifOrientation(info); // before the decode frees the markers
    readJpegPixels(info, out);
    jpeg_destroy_decompress(&info);
    if (orientation != 1)
        out = upright(out, orientation);
    return true;
}

int resolveFlags(int flags)
{
    return flags < 0 ? IMAGE_MASKED | IMAGE_FILTERED : flags;
}

// Masked pictures without an alpha channel show through where they are exactly black.
void applyMask(TPixmap &pixmap, int flags)
{
    if (!(flags & IMAGE_MASKED) || pixmap.hasAlpha)
        return;
    std::uint8_t *p = pixmap.pixels.data();
    for (std::size_t i = 0; i < pixmap.pixels.size(); i += 4)
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0)
            p[i + 3] = 0;
}

TImagePtr makeImage(TPixmap pixmap, int flags, const String &url)
{
    flags = resolveFlags(flags);
    applyMask(pixmap, flags);
    auto image = std::make_shared<TImage>();
    image->width = pixmap.width;
    image->height = pixmap.height;
    image->flags = flags;
    image->url = url;
    if (!platform::fitsOnPage(pixmap.width, pixmap.height))
        image->footprint = std::make_shared<platform::Footprint>(platform::measureFootprint(pixmap));
    platform::makeImageTexture(*image, pixmap);
    if (!image->texture)
        image->pendingPixels = std::make_shared<const TPixmap>(std::move(pixmap));
    return image;
}

bool writePng(std::FILE *file, const TPixmap &pixmap, int compression)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixmap.width),
                 static_cast<png_uint_32>(pixmap.height), 8,
                 pixmap.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!pixmap.hasAlpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // drop the fourth byte of each pixel
    const std::size_t stride = static_cast<std::size_t>(pixmap.width) * 4;
    for (int y = 0; y < pixmap.height; ++y)
        png_write_row(png, pixmap.pixels.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool DecodeForeignPicture(const std::vector<std::uint8_t> &bytes, int reduceTo, TPixmap &out, std::string &reason,
                          PictureRefusal *refusal)
{
    out = TPixmap();
    Why why{reason, {}};
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bool decoded = false;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0)
        decoded = decodeForeignPng(bytes, out, why);
    else if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        decoded = decodeForeignJpeg(bytes, reduceTo, out, why);
    else
        why.set(PictureFault::NotAPicture, "not a PNG or JPEG picture");
    if (!decoded)
        out = TPixmap();
    if (refusal)
        *refusal = decoded ? PictureRefusal() : why.refusal;
    return decoded;
}

TPixmapPtr LoadPixmap(const String &url)
{
    std::vector<std::uint8_t> bytes;
    auto pixmap = std::make_shared<TPixmap>();
    if (!readFile(diskPath(url), bytes) || !decode(bytes, *pixmap))
        return nullptr;
    return pixmap;
}

TImagePtr LoadImage(const String &url, int flags)
{
    const std::string path = diskPath(url);
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes))
        return nullptr;
    // A picture too large for a page (a background) is decoded when it is first
    // drawn and its pixels then live only in the GL: most backgrounds are shown
    // in a few screens, and a copy of each in memory would cost megabytes apiece.
    int w = 0, h = 0;
    if (platform::hasBackend() && readSize(bytes, w, h) && !platform::fitsOnPage(w, h)) {
        const int resolved = resolveFlags(flags);
        auto footprint = std::make_shared<platform::Footprint>();
        auto load = [path, resolved, footprint](TPixmap &out) {
            std::vector<std::uint8_t> again;
            if (!readFile(path, again) || !decode(again, out))
                return false;
            applyMask(out, resolved);
            if (!footprint->ready)
                *footprint = platform::measureFootprint(out);
            return true;
        };
        if (auto texture = platform::backend().createTextureFrom(w, h, resolved, load)) {
            auto image = std::make_shared<TImage>();
            image->width = w;
            image->height = h;
            image->flags = resolved;
            image->url = url;
            image->texture = std::move(texture);
            image->footprint = std::move(footprint);
            return image;
        }
    }
    auto pixmap = std::make_shared<TPixmap>();
    if (!decode(bytes, *pixmap))
        return nullptr;
    return makeImage(std::move(*pixmap), flags, url);
}

TImagePtr CreateImage(const TPixmap &pixmap, int flags)
{
    if (!isWholePixmap(pixmap))
        return nullptr;
    return makeImage(pixmap, flags, String());
}

void SetPivot(const TImagePtr &image, float x, float y)
{
    if (!image)
        return;
    image->handleX = x;
    image->handleY = y;
}

void CenterPivot(const TImagePtr &image)
{
    if (image)
        SetPivot(image, static_cast<float>(image->width) * 0.5f,
                 static_cast<float>(image->height) * 0.5f);
}

int ImageWidth(const TImagePtr &image)
{
    return image ? image->width : 0;
}

int ImageHeight(const TImagePtr &image)
{
    return image ? image->height : 0;
}

TPixmapPtr GrabPixmap(int x, int y, int w, int h)
{
    return std::make_shared<TPixmap>(platform::backend().grab(x, y, w, h));
}

void SavePng(const TPixmap &pixmap, const String &url, int compression)
{
    const std::string path = diskPath(url);
    if (!isWholePixmap(pixmap))
        throw PlatformError("Cannot save an empty or damaged picture as " + path);
    compression = compression < 0 ? 0 : compression > 9 ? 9 : compression;
    // Write beside it and rename, so a failed save never leaves half a file.
    const std::string temporary = path + ".tmp";
    std::FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw PlatformError("Cannot write the picture " + path);
    bool written = writePng(file, pixmap, compression);
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw PlatformError("Cannot write the picture " + path);
    }
}
