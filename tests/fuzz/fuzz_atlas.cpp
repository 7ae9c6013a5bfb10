// Arbitrary bytes as an atlas's frame description: read with a picture that is
// not there (its frames are still described) and frames asked for by name,
// one of them named by the input itself.
#include "FuzzSetup.h"
#include "gui/TImg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::put("gfx/fuzz.txt", data, size);
    fuzz::files()["gfx/fuzz.png"] = "not a picture";
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::size_t second = text.find('\n');
    const String named = FromLatin1(second == std::string::npos ? "" : text.substr(second + 1, 24));
    fuzz::guarded([&] {
        for (const String &frame : {String(u"a"), named, named.substr(0, named.find(u'\n'))})
            if (const TImgPtr img = GetGfx(u"Game/gfx/fuzz.png|" + frame, -1))
                img->draw(10, 10);
    });
    ClearTextureCache();
    return 0;
}
