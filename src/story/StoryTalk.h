#pragma once

#include "data/TFormatedText.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

class TGui;

// One numbered speech box of the story, with an optional portrait of an
// element's spirit. A talk fades in after its delay, may send the intro scene
// an impulse while it shows and another once the player has closed it and it
// has faded out: that is how the story moves on. At most one talk shows at a
// time; the intro, the stage screen, the level summary and the play screen
// update and draw whichever it is.
class StoryTalk {
public:
    int DrawTalk();
    int UpdateAlpha();
    int UpdateTalk();
    int Show(int delay);
    int SendImpuls();

    static int Draw();
    static int Update();
    static int Disactivate();
    // Shows talk n after delay ms, replacing any talk at once. A number the
    // data does not have shows nothing.
    static int Activate(int n, int delay);
    static StoryTalk *GetTalkByN(int n);

    int n = 0;
    String text;
    TFormatedText FT;
    float a = 0;  // the box's alpha
    float da = 0; // its target
    int x = 0, y = 0;
    int ImageN = 0; // portrait: 0 none, 1 water, 2 fire, 3 air, 4 earth
    int showTime = 0;
    int sendTime = 0;
    int impulse = 0;
    int impulseTime = 0;
    int impulseAtEnd = 0;
    int isSend = 0;

    static inline StoryTalk *activeTalk = nullptr;
    static inline TImageFontPtr font;
    static inline TImagePtr frame;
    static inline std::shared_ptr<TGui> talkGui;
    static inline TImagePtr portraits[5];
};

// Every talk of the data, in file order.
extern std::vector<std::unique_ptr<StoryTalk>> talkList;

// The room a talk's text has in its box, from its first line to above the
// box's button, and the smallest size a long text shrinks to.
inline constexpr int TALK_TEXT_HEIGHT = 135;
inline constexpr int TALK_SMALLEST_FONT = 18;
// The text wrapped to the box at the largest size, from 24 pixels down, at
// which it stays within TALK_TEXT_HEIGHT (needs StoryTalk::font loaded).
TFormatedText fitTalkText(const String &text);

// Reads the talk font, box, layout and portraits, then every talk of
// "data/talksdata.txt" with its text.
void LoadTalks();
// Drops the talks and their pictures (tests start from a clean slate).
void FreeTalks();
