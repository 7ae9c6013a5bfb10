// Arbitrary bytes as the story talks' data: read with the shipped texts' places,
// then each talk opened, advanced a frame and drawn.
#include "FuzzSetup.h"
#include "story/StoryTalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    fuzz::files()["localized/en/txt/talks.txt"] = "First words.\nSecond words.\n";
    fuzz::put("data/talksdata.txt", data, size);
    fuzz::guarded([] {
        LoadTalks();
        for (std::size_t k = 1; k <= talkList.size() && k <= 8; ++k) {
            StoryTalk::Activate(static_cast<int>(k), 0);
            if (StoryTalk::activeTalk) {
                StoryTalk::activeTalk->UpdateTalk();
                StoryTalk::activeTalk->DrawTalk();
            }
        }
        FreeTalks();
    });
    return 0;
}
