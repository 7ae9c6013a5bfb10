/*
 * Drives the name-entry dialog in the headless window with scripted typing and clicks, queued to
 * run once the dialog is shown, and checks the name mainloop returns. Covers which characters make
 * a name, leaving by OK or Cancel, refusing a name another profile has, when OK shows, and where
 * the prompt, name, shadow, cursor and warning are drawn.
 */
#include "DialogFixture.h"

#include "gui/TGui.h"
#include "profile/TProfile.h"
#include "progress/TProfileManager.h"

namespace {

class TEnterTextTest : public DialogFixture {
protected:
    // The dialog counts as shown once alpha has reached 1 with dAlpha still at 1.
    bool ready() const { return enterText->alpha == 1 && enterText->dAlpha == 1; }

    // Opens the dialog, types once it is shown, returns what it gives back.
    std::u16string enter(const std::u16string &typed, const std::u16string &start = u"")
    {
        // The input is queued before mainloop starts, because mainloop runs the input pumps and
        // returns only when the dialog closes.
        when([this] { return ready(); }, [this, typed](platform::Input &input) { typeText(input, typed); });
        return enterText->mainloop(&screen, start);
    }

    void addProfile(const std::u16string &name)
    {
        auto profile = std::make_shared<TProfile>();
        profile->name = name;
        profileManager->profiles.push_back(profile);
    }
};

TEST_F(TEnterTextTest, TypingMakesAnUpperCaseNameOfPrintableAllowedCharacters)
{
    struct Case {
        const char *what;
        std::u16string typed;
        std::u16string name;
    };
    // Cases run in turn on the same dialog; each ends with Enter or Escape so that mainloop
    // returns before the next one.
    const Case cases[] = {
        {"upper case", u"ab1\r", u"AB1"},
        {"fifteen characters at most", u"abcdefghijklmnopqrst\r", u"ABCDEFGHIJKLMNO"},
        {"forbidden characters do nothing",
         u"a\" {}()[]+-=*!@#$%^&\\/?<>.,:;'b\r", u"AB"},
        {"control characters, then Enter", std::u16string(u"a\t\x7f\x85") + u"b\r", u"AB"},
        {"Backspace removes the last character", u"abc\b\b\bx\b\by\r", u"Y"},
        {"Latin letters beyond ASCII", u"żółw\r", u"ŻÓŁW"},
        {"Escape leaves with nothing", u"anna\x1b", u""},
        {"Enter with nothing typed does nothing", u"\r\r\rz\r", u"Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enter(c.typed), c.name);
    }
}

TEST_F(TEnterTextTest, OkLeavesAtOnceAndCancelFadesOut)
{
    int answeredAt = 0;
    // Both inputs are queued before mainloop; the click waits for MAGE on screen, so it comes
    // after the typing.
    when([this] { return ready() && enterText->entry == u"MAGE"; }, [&](platform::Input &input) {
        answeredAt = headless->frames();
        const TGuiObjectPtr ok = enterText->gui->FindObject(u"ok");
        clickAt(input, ok->dim.cx, ok->dim.cy);
    });
    when([this] { return ready(); }, [this](platform::Input &input) { typeText(input, u"mage"); });
    EXPECT_EQ(enterText->mainloop(&screen, u""), u"MAGE");
    // OK returns within four frames of the click, the two-frame press included: no fade-out is
    // waited for.
    EXPECT_LE(headless->frames() - answeredAt, 4); // the click lands two frames later

    when([this] { return ready(); }, [&](platform::Input &input) {
        answeredAt = headless->frames();
        const TGuiObjectPtr cancel = enterText->gui->FindObject(u"cancel");
        clickAt(input, cancel->dim.cx, cancel->dim.cy);
    });
    EXPECT_EQ(enterText->mainloop(&screen, u"ANNA"), u"");
    // Cancel returns about twenty frames after the click's two, give or take three: it fades out
    // first.
    EXPECT_NEAR(headless->frames() - answeredAt, 2 + 20, 3);
}

TEST_F(TEnterTextTest, ANameAnotherProfileHasIsRefused)
{
    addProfile(u"ANNA");
    // Stored with blanks and in lower case, yet typing bob is still refused, so the comparison
    // sees past both.
    addProfile(u" bob ");
    bool refused = false;
    // Checked while BOB is shown: exists is set and OK is both hidden and inactive.
    when([this] { return enterText->entry == u"BOB" && enterText->exists == 1; },
         [&](platform::Input &input) {
             const TGuiObjectPtr ok = enterText->gui->FindObject(u"ok");
             refused = !ok->visible && !ok->active;
             typeText(input, u"\r\b\r"); // Enter refused; then "BO" is free
         });
    // After the refused Enter, Backspace leaves BO, which no profile has, and Enter accepts it.
    EXPECT_EQ(enter(u"bob"), u"BO");
    EXPECT_TRUE(refused);

    // Renaming a profile to the name it has is allowed.
    EXPECT_EQ(enter(u"\r", u"ANNA"), u"ANNA");
    // The starting name is the entry itself: Backspace takes its last letter, so ANNA becomes
    // ANNX.
    EXPECT_EQ(enter(u"\bX\r", u"ANNA"), u"ANNX");
}

TEST_F(TEnterTextTest, OkShowsOnlyForAUsableName)
{
    // prepare and _updateEntry are called by hand, without mainloop, to look at OK right after
    // each change of entry.
    enterText->prepare(&screen, u"", u"", 0);
    enterText->_updateEntry();
    const TGuiObjectPtr ok = enterText->gui->FindObject(u"ok");
    EXPECT_FALSE(ok->visible || ok->active);
    enterText->entry.assign(1, u'A');
    enterText->_updateEntry();
    EXPECT_TRUE(ok->visible && ok->active);
    EXPECT_TRUE(enterText->gui->FindObject(u"cancel")->visible);
}

TEST_F(TEnterTextTest, DrawsThePromptTheNameTheCursorAndTheWarning)
{
    addProfile(u"BOB");
    // No calling screen; one draw by hand, with the state set so that the warning and the cursor
    // show.
    enterText->prepare(nullptr, u"", u"", 0);
    enterText->entry = u"BOB";
    enterText->alpha = 1;
    enterText->exists = 1;
    enterText->switchOn = 1;
    headless->clearDraws();
    enterText->draw();
    auto find = [&](const std::u16string &text, int r, int g, int b) {
        for (const auto &t : drawnTexts())
            if (t.text == text && t.r == r && t.g == g && t.b == b)
                return t;
        ADD_FAILURE() << "not drawn: " << ToUtf8(text);
        return DrawnText{};
    };
    SetFont(enterText->font);
    // Positions come from the dialog's font: the name is centred on x 500, so a width of 60 puts
    // it at 470.
    const int nameWidth = TextWidth(u"BOB");
    const auto prompt = find(u"Enteryourname", 255, 255, 255); // blanks draw no glyph
    EXPECT_EQ(prompt.y, 200);
    const auto name = find(u"BOB", 255, 255, 255);
    EXPECT_EQ(name.x, 500 - nameWidth / 2);
    EXPECT_EQ(name.y, 312);
    const auto shadow = find(u"BOB", 0, 0, 0);
    EXPECT_EQ(shadow.x, name.x + 2);
    EXPECT_FLOAT_EQ(shadow.alpha, 0.5f);
    EXPECT_EQ(find(u"Thisnameistaken", 255, 0, 0).y, 250);
    bool cursor = false;
    for (const auto &record : pictureDraws())
        if (record.info.image == enterText->cur.get())
            cursor = record.info.x == 500 - nameWidth / 2 + nameWidth && record.info.y == 317;
    EXPECT_TRUE(cursor);

    // Opened with a name: the rename prompt.
    enterText->prepare(nullptr, u"ANNA", u"", 0);
    enterText->alpha = 1;
    headless->clearDraws();
    enterText->draw();
    EXPECT_EQ(find(u"Enteranewname", 255, 255, 255).y, 200);
}

} // namespace
