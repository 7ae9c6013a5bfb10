// Arbitrary bytes as a widget layout: read, every widget looked up by its id,
// then a frame updated and drawn, as a screen does with its layout.
#include "FuzzSetup.h"
#include "gui/TGui.h"
#include "gui/TImg.h"
#include "gui/TMyFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    // The game's layouts name a handful of fonts and pictures; fuzzed ones name
    // new ones every input (any file that exists is kept as a picture, even one
    // that does not decode), which would grow both caches without end and slow
    // each lookup. Emptying them now and then keeps them the game's size.
    static unsigned inputs = 0;
    if (++inputs % 1024 == 0) {
        ClearFontCache();
        ClearTextureCache();
    }
    fuzz::guarded([&] {
        const TGuiPtr gui = CreateGui(fuzz::put("gui/fuzz.gui", data, size));
        for (std::size_t k = 0; k < gui->objects.size() && k < 64; ++k)
            gui->GetObject(gui->objects[k]->id);
        gui->GetObject(u"NO SUCH WIDGET");
        gui->update();
        gui->draw();
    });
    return 0;
}
