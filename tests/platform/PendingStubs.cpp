// Stand-in, linked only into the tests and the benchmark, for the font
// selection whose real version is still being written. It is weak, so the real
// one wins as soon as it is in the library. Delete this file once it is.
#include "platform/Platform.h"

[[gnu::weak]] void SetFont(const TImageFontPtr &)
{
}
