#pragma once

// The story's talk boxes. Until the talks are written, no talk ever opens:
// asking for one leaves `activeTalk` empty, and callers carry straight on.
class StoryTalk {
public:
    static void Activate(int /*n*/, int /*delay*/) {}
    static void Update() {}
    static void Draw() {}

    static inline StoryTalk *activeTalk = nullptr;
};
