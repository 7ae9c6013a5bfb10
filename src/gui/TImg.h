#pragma once

#include "platform/Platform.h"

#include <memory>
#include <vector>

// Pictures as widgets and particles name them: either a whole image file, or
// one named rectangle (a frame) of a larger atlas image described by a text
// file beside it. Atlases are loaded once and kept in the texture cache, so
// every widget naming the same frame shares one TImg; whole images are loaded
// anew on every request.

class TImgTexture;

class TImg {
public:
    // The picture with its handle at (x, y), in the current render state.
    void draw(float x, float y) const;

    std::weak_ptr<TImgTexture> tex; // the atlas of a frame; empty for a whole image
    TImagePtr image;                // the whole image; null for a frame
    String name;                    // frame name, upper case
    float x = 0, y = 0;             // the frame's top-left inside the atlas
    float w = 0, h = 0;             // frame size, or the whole image's size
    float hx = 0, hy = 0;           // drawing handle
};

using TImgPtr = std::shared_ptr<TImg>;

// An atlas image and its frames, in the order of its frame description.
class TImgTexture {
public:
    // Loads the atlas and its frame description ("x.png" is described by
    // "x.txt": a count line, then name, x, y, w, h per frame). A missing atlas
    // is reported in a message box and leaves this texture empty.
    void loadTex(const String &url, int flags);
    // The first frame called name (blanks trimmed, any case), or null.
    TImgPtr getImg(const String &name) const;

    std::vector<TImgPtr> imgs;
    TImagePtr img;
    String url; // the atlas path, normalised and upper case: the cache key
};

// The picture a GUI or particle reference names: "file" or "atlas|frame".
TImgPtr GetGfx(const String &path, int flags);
// A whole image (frame "") or one frame of the atlas at path. A missing whole
// image is reported in a message box and gives a TImg that draws nothing; an
// unknown frame gives null.
TImgPtr LoadImgFrame(const String &path, const String &frame, int flags);
// The cached atlas loaded from path, or null.
std::shared_ptr<TImgTexture> FindTexture(const String &path);
// Handle at the picture's centre.
void MidHandleImg(const TImgPtr &img);
float ImgWidth(const TImgPtr &img);
float ImgHeight(const TImgPtr &img);
void DrawImg(const TImgPtr &img, float x, float y);

// Forgets every cached atlas (a new back end, or a test starting afresh).
void ClearTextureCache();
