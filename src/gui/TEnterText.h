#pragma once

#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <functional>
#include <vector>

class TProfile;

// The name-entry dialog: a panel fades in over the calling screen with a
// prompt, the typed name with a blinking cursor, and OK and CANCEL. Names are
// upper case, at most 15 characters, and hold no character that the profile
// files or folders could not keep. A name another profile already has is
// refused (renaming a profile to its own name is allowed). One instance,
// `enterText`, set up by the loading screen.
class TEnterText : public TEkran {
public:
    // Longest name, in characters.
    static constexpr int MAX_NAME = 15;

    // The profiles are kept above gui, so the dialog learns the names in use
    // through this hook; InitGlobals installs it. Unset, no name is taken.
    static std::function<std::vector<String>()> profileNames;

    int setup() override;
    int _drawBack();
    int _drawEntry();
    // text in its colour over a black copy offset by (2, 2) at half alpha.
    int _drawMyText(const String &line, int x, int y, int r, int g, int b);
    int draw() override;
    int _updateEntry();
    int update() override;
    int prepare(TEkran *caller, const String &start, const String &spare, int flag);
    // Runs until the player confirms or cancels; the name typed, or "" when
    // cancelled. spare and flag are not used.
    String mainloop(TEkran *caller, const String &start, const String &spare = String(),
                    int flag = 0);
    int _controlGUI();
    int _controlKeyboard();
    int goOk();
    int goCancel();
    // 1 while the typed name belongs to another profile.
    int checkEntry() const;
    int checkEntry1() const;
    // Whether a typed character may go into a name.
    bool isAllowed(int character) const;

    TEkran *ekran = nullptr; // drawn behind the panel; may be null
    TImagePtr panel;
    String entry;
    TImagePtr cur;
    int time = 0;       // system-clock time of the next cursor blink
    int switchOn = 0;   // 1 while the cursor is shown
    TImageFontPtr font;  // the typed text
    TImageFontPtr font2; // the prompts
    std::vector<String> forbiddenChars;
    String txtAlready;
    String txtStart;
    String txtEnt;
    String txtEd;
    TProfile *editedProf = nullptr; // not set by the dialog
    int exists = 0;
    String StartWpis; // the text the dialog was opened with
};

extern std::unique_ptr<TEnterText> enterText;
