/*
 * Resolves picture references to TImg objects. GetGfx splits "atlas|frame" at the first bar and
 * hands both parts to LoadImgFrame, which either loads a whole image afresh or finds the atlas in
 * a run-long cache, loading it with loadTex on first use. loadTex reads the atlas image and the
 * text beside it and builds one TImg per five-line record; LoadImgFrame then gives each frame a
 * weak link back to its atlas, so draw can cut the frame's rectangle out of the atlas image. Only
 * atlases whose url was set are cached, and ClearTextureCache drops them all.
 */
#include "gui/TImg.h"

#include "gui/GuiPath.h"
#include "screen/Globals.h"

namespace {

// Atlases loaded so far; kept for the whole run.
std::vector<std::shared_ptr<TImgTexture>> &textureCache()
{
    static std::vector<std::shared_ptr<TImgTexture>> cache;
    return cache;
}

// The frame description's lines, split at LF, trimmed.
std::vector<String> descriptionLines(const String &text)
{
    std::vector<String> lines;
    std::size_t start = 0;
    // Trace: "A\n\nB" gives "A", "" and "B": empty lines are kept in place, and a text ending in
    // LF adds no empty last line.
    for (std::size_t end = text.find(u'\n'); end != String::npos; end = text.find(u'\n', start)) {
        lines.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    if (start < text.size())
        lines.push_back(Trim(text.substr(start)));
    return lines;
}

} // namespace

void TImg::draw(float drawX, float drawY) const
{
    // A whole image is drawn about its own pivot, which MidHandleImg sets with CenterPivot; a
    // frame uses its hx and hy as the handle instead.
    if (image) {
        DrawImage(image, drawX, drawY, 0);
        return;
    }
    // The cache holds the only shown strong reference to an atlas, so after ClearTextureCache the
    // link fails and the frame draws nothing.
    if (const std::shared_ptr<TImgTexture> atlas = tex.lock())
        DrawImageRegion(atlas->img, drawX, drawY, w, h, x, y, w, h, hx, hy, 0);
}

void TImgTexture::loadTex(const String &path, int flags)
{
    // Any path kind but 1 leaves img, url and imgs unset, so LoadImgFrame keeps this atlas out of
    // the cache.
    if (PathKind(path) != 1) {
        noticeMessage(PlayerMessage::MissingFile, RealPath(path), u"TEXTURE NOT FOUND: " + RealPath(path));
        return;
    }
    img = LoadImage(path, flags);
    // url is set before the description is read, so an atlas whose description cannot be read is
    // still cached with no frames and is not tried again.
    url = ToUpper(NormalizeGuiPath(path));

    const String description = StripExtension(path) + u".txt";
    String text;
    try {
        text = LoadBytesText(description);
    } catch (const PlatformError &) {
        // Every atlas a frame is asked of ships with its description; without
        // one the atlas simply has no frames and its widgets draw nothing.
        Print(u"ERROR: Couldn't read frame description '" + description + u"'!");
        return;
    }
    const std::vector<String> lines = descriptionLines(text);
    // Line 1 holds a frame count that the reader does not need.
    for (std::size_t i = 1; i + 5 <= lines.size(); i += 5) {
        auto frame = std::make_shared<TImg>();
        frame->name = ToUpper(lines[i]);
        frame->x = static_cast<float>(ToInt(lines[i + 1]));
        frame->y = static_cast<float>(ToInt(lines[i + 2]));
        frame->w = static_cast<float>(ToInt(lines[i + 3]));
        frame->h = static_cast<float>(ToInt(lines[i + 4]));
        imgs.push_back(std::move(frame));
    }
}

TImgPtr TImgTexture::getImg(const String &frameName) const
{
    // Stored names were trimmed and upper-cased at read time, so only the request needs trimming
    // before the case-blind compare.
    const String wanted = Trim(frameName);
    for (const TImgPtr &frame : imgs)
        if (EqualsNoCase(frame->name, wanted))
            return frame;
    return nullptr;
}

TImgPtr GetGfx(const String &path, int flags)
{
    // Only the first bar splits: "a.png|B|C" gives the path "a.png" and the frame "B|C".
    const std::size_t bar = path.find(u'|');
    if (bar != String::npos)
        return LoadImgFrame(path.substr(0, bar), path.substr(bar + 1), flags);
    return LoadImgFrame(path, String(), flags);
}

TImgPtr LoadImgFrame(const String &path, const String &frame, int flags)
{
    // Whole images are never cached: each call loads anew and returns a new TImg, even on failure,
    // when w and h stay 0.
    if (frame.empty()) {
        auto whole = std::make_shared<TImg>();
        whole->image = LoadImage(path, flags);
        if (whole->image) {
            whole->w = static_cast<float>(whole->image->width);
            whole->h = static_cast<float>(whole->image->height);
        } else if (PathKind(path) != 1) {
            noticeMessage(PlayerMessage::MissingFile, path, u"Missing picture: " + path);
        } else {
            Print(u"ERROR: Couldn't read picture '" + path + u"'!");
        }
        return whole;
    }
    // FindTexture builds its key the same way loadTex builds url, so the two match for the same
    // atlas.
    std::shared_ptr<TImgTexture> atlas = FindTexture(path);
    if (!atlas) {
        atlas = std::make_shared<TImgTexture>();
        atlas->loadTex(path, flags);
        for (const TImgPtr &img : atlas->imgs)
            img->tex = atlas;
        // A failed atlas is not kept, so the next request tries (and reports) again.
        if (!atlas->url.empty())
            textureCache().push_back(atlas);
    }
    return atlas->getImg(frame);
}

std::shared_ptr<TImgTexture> FindTexture(const String &path)
{
    const String key = ToUpper(NormalizeGuiPath(path));
    for (const std::shared_ptr<TImgTexture> &atlas : textureCache())
        if (atlas->url == key)
            return atlas;
    return nullptr;
}

void MidHandleImg(const TImgPtr &img)
{
    if (!img)
        return;
    // Trace: a 64 by 32 frame gets its handle at (32, 16).
    img->hx = img->w / 2;
    img->hy = img->h / 2;
    if (img->image)
        CenterPivot(img->image);
}

float ImgWidth(const TImgPtr &img)
{
    return img ? img->w : 0;
}

float ImgHeight(const TImgPtr &img)
{
    return img ? img->h : 0;
}

void DrawImg(const TImgPtr &img, float x, float y)
{
    if (img)
        img->draw(x, y);
}

void ClearTextureCache()
{
    textureCache().clear();
}
