// Stand-in, linked only into the tests, for the font selection whose real
// version is still being written. Delete this file once it is in the library.
#include "platform/Platform.h"

[[gnu::weak]] void SetFont(const TImageFontPtr &)
{
}
