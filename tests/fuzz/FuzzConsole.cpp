// The console for the fuzz targets: problem reports are built as in the game but
// not written, since printing one per input would slow fuzzing to a crawl.
#include "platform/Platform.h"

void Print(const String &text)
{
    volatile std::size_t sink = ToUtf8(text).size();
    (void)sink;
}
