/*
 * Tests the pop-up question dialog and the text-entry dialog that DialogFixture sets up. AskPopUp
 * runs its own frames until it is answered, so input is scheduled ahead with when, which pairs a
 * condition with the input to send. The tests check the answer returned, the frame counts of the
 * slide in and the slide out, the dialogs' loaded content, and where the question text is placed.
 */
#include "DialogFixture.h"

#include "data/TFormatedText.h"
#include "gui/TGui.h"
#include "gui/TMyFont.h"
#include "screen/Globals.h"

namespace {

class TPopUpTest : public DialogFixture {
protected:
    // showPer is 1 once the panel has fully slid out.
    bool shown() const { return popUp->showPer == 1; }
};

TEST_F(TPopUpTest, BothDialogsLoadTheirContentWithoutAnyReport)
{
    // Loading both dialogs during setup printed nothing.
    EXPECT_EQ(setupOutput, "");
    EXPECT_TRUE(headless->messages().empty());
    for (TGui *gui : {popUp->gui.get(), enterText->gui.get()}) {
        for (const char16_t *id : {u"ok", u"cancel"}) {
            const TGuiObjectPtr button = gui->FindObject(id);
            ASSERT_TRUE(button) << ToUtf8(gui->myPath) << " " << ToUtf8(id);
            EXPECT_GT(button->dim.w, 0); // clickable: it has a picture
            EXPECT_FALSE(button->standardProps->txt.empty());
            EXPECT_TRUE(button->standardProps->font);
        }
    }
    ASSERT_TRUE(popUp->panel);
    EXPECT_GE(popUp->panel->height, 560); // hidden below the screen when closed
    EXPECT_TRUE(popUp->font);
    ASSERT_TRUE(enterText->panel && enterText->cur);
    // The text-entry dialog's prompts come from its loaded content.
    EXPECT_EQ(enterText->txtEnt, u"Enter your name");
    EXPECT_EQ(enterText->txtAlready, u"This name is taken");
    EXPECT_EQ(enterText->txtEd, u"Enter a new name");
}

TEST_F(TPopUpTest, KeysAnswerOnlyOnceThePanelHasSlidOut)
{
    struct Case {
        int key;
        int answer;
    };
    // Enter answers 1 and Escape answers 0.
    for (const Case c : {Case{KEY_ENTER, 1}, Case{KEY_ESCAPE, 0}}) {
        SCOPED_TRACE(c.key);
        int answeredAt = 0;
        // The key goes in on the first frame the panel is fully shown; that frame is recorded to
        // time both slides.
        when([this] { return shown(); }, [&, c](platform::Input &input) {
            answeredAt = headless->frames();
            input.keyDown(c.key);
            input.keyUp(c.key);
        });
        const int startedAt = headless->frames();
        EXPECT_EQ(AskPopUp(&screen, u"Quit the game?"), c.answer);
        // 20 nominal frames in, 20 out.
        EXPECT_NEAR(answeredAt - startedAt, 20, 2);
        EXPECT_NEAR(headless->frames() - answeredAt, 20, 2);
        EXPECT_EQ(popUp->showPer, 0);
        // The screen behind is drawn at least once for every frame the dialog ran.
        EXPECT_GE(screen.draws, headless->frames() - startedAt); // the caller stays behind
    }
}

TEST_F(TPopUpTest, TheAnswerStandsWhileThePanelLeaves)
{
    // Enter answers; an Escape while the panel slides away must not turn the answer.
    when([this] { return shown(); }, [this](platform::Input &input) {
        input.keyDown(KEY_ENTER);
        input.keyUp(KEY_ENTER);
        // Escape arrives 15 frames after Enter, inside the 20-frame slide out, and the answer
        // stays 1.
        later(15, [](platform::Input &in) {
            in.keyDown(KEY_ESCAPE);
            in.keyUp(KEY_ESCAPE);
        });
    });
    EXPECT_EQ(AskPopUp(&screen, u"Quit the game?"), 1);
}

TEST_F(TPopUpTest, TheButtonsAnswerToo)
{
    struct Case {
        const char16_t *id;
        int answer;
    };
    for (const Case c : {Case{u"OK", 1}, Case{u"CANCEL", 0}}) {
        SCOPED_TRACE(ToUtf8(c.id));
        const TGuiObjectPtr button = popUp->gui->FindObject(c.id);
        when([this] { return shown(); },
             [&](platform::Input &input) { clickAt(input, button->dim.cx, button->dim.cy); });
        EXPECT_EQ(AskPopUp(&screen, u"Delete this player?"), c.answer);
    }
}

TEST_F(TPopUpTest, TheQuestionIsPlacedByItsMeasuredHeight)
{
    SetFont(popUp->font);
    // A line's height is the height of "A" plus 1.
    const int line = TextHeight(u"A") + 1;
    popUp->text = u"Quit?";
    popUp->CountTextSizes();
    // One line is centred on 330, so its top sits half a line above.
    EXPECT_EQ(popUp->drawY, 330 - line / 2);
    popUp->text = u"Start again from the very beginning? Your progress in every stage will be lost.";
    popUp->CountTextSizes();
    // Recovers the line count from drawY. With 3 lines of 17, drawY = 330 - 25; then (25 * 2 + 1)
    // / 17 = 3, the + 1 making up for the halving.
    const int lines = ((330 - popUp->drawY) * 2 + 1) / line;
    EXPECT_GE(lines, 3);
    EXPECT_EQ(popUp->drawY, 330 - lines * line / 2);

    // Drawn at 420 px it may take fewer lines, still from the measured top.
    popUp->showPer = 1;
    popUp->alpha = 1;
    popUp->ekran = nullptr;
    headless->clearDraws();
    popUp->draw();
    float top = 1e9f;
    // Of the white texts drawn, the topmost must sit at drawY.
    for (const auto &text : drawnTexts())
        if (text.r == 255 && text.g == 255 && text.b == 255)
            top = std::min(top, text.y);
    EXPECT_EQ(top, popUp->drawY);
}

} // namespace
