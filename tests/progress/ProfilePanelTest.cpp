/*
 * Drives the profiles panel through DialogFixture's scheduled input. when runs an action once its
 * condition holds, later runs one after a number of frames, and the panel's mainloop runs them all
 * until the panel closes. SetUp creates the user folders and loads the profiles, and the first
 * test expects that to leave only the player PLAYER. The nested when calls set the order the panel
 * needs: each step is queued only after the screen state before it is reached, such as the panel
 * fully shown, the name dialog faded in or the confirmation popup up.
 */
#include "../gui/DialogFixture.h"

#include "app/StartUp.h"
#include "data/TRCMFile.h"
#include "profile/TProfile.h"
#include "progress/TProfileManager.h"

namespace {

// The profiles panel over the game's real layout, texts and pictures, played
// with the mouse and the keyboard.
class ProfilePanelTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The user folders are created before the manager is set up and loads profiles. The
        // profile load reads from these folders.
        DialogFixture::SetUp();
        InitUserFolders();
        // Console output from setup and loading is captured and then thrown away, so it stays out
        // of the test log.
        testing::internal::CaptureStdout();
        profileManager->setup();
        profileManager->loadProfiles();
        testing::internal::GetCapturedStdout();
    }

    // Both values must be exactly 1. A panel that is still sliding in, with showPer below 1, does
    // not count.
    bool panelShown() const { return profileManager->showPer == 1 && profileManager->dShowPer == 1; }
    // The name dialog has opened (it fades in from 0) and is shown.
    void whenNameAsked(std::function<void(platform::Input &)> action)
    {
        // This waits in two stages. The first waits for alpha to drop below 1, so a dialog still
        // on screen from an earlier step is not taken for the new one. The second waits for alpha
        // and dAlpha both at 1 before running the action.
        when([] { return enterText->alpha < 1; }, [this, action](platform::Input &) {
            when([] { return enterText->alpha == 1 && enterText->dAlpha == 1; }, action);
        });
    }

    void clickButton(platform::Input &input, const char16_t *id)
    {
        const TGuiObjectPtr button = profileManager->gui->FindObject(id);
        // Inside a void helper, ASSERT_TRUE leaves the helper without clicking if the id is not in
        // the panel's gui.
        ASSERT_TRUE(button);
        clickAt(input, button->dim.cx, button->dim.cy);
    }
    // The top of the name at position k where it is drawn now: while the panel
    // slides up, the row moves up under the pointer before the press is read.
    void clickName(platform::Input &input, int k)
    {
        SetFont(profileManager->font2);
        // The row height is the height of "A" in font2, so font2 has to be set before TextHeight
        // measures it.
        const float line = static_cast<float>(TextHeight(u"A"));
        // Example: with CountY() at 0 and a row height of 20, k = 2 gives y = 0 + 200 + 40 + 2 =
        // 242, which is two pixels inside the third row. x stays at 512.
        clickAt(input, 512, profileManager->CountY() + 200 + static_cast<float>(k) * line + 2);
    }

    std::vector<std::u16string> names() const
    {
        // Names are returned in the manager's list order, which is the order the rows are drawn.
        std::vector<std::u16string> list;
        for (const auto &profile : profileManager->profiles)
            list.push_back(profile->name);
        return list;
    }
};

using Names = std::vector<std::u16string>;

// This checks that setup loaded the panel picture, the picked-row image, the four texts and the
// four buttons. The streamed id names any button that is missing.
TEST_F(ProfilePanelTest, TheLayoutTextsAndPicturesAreThere)
{
    EXPECT_TRUE(profileManager->panel);
    EXPECT_TRUE(profileManager->PickedImage);
    EXPECT_EQ(profileManager->txtPlayer, u"PLAYER");
    EXPECT_EQ(profileManager->txtPlayers, u"Players");
    EXPECT_EQ(profileManager->txtAreYouSureToDelete, u"Delete this player?");
    for (const char16_t *id : {u"OK", u"NEW", u"RENAME", u"DELETE"})
        EXPECT_TRUE(profileManager->gui->FindObject(id)) << ToUtf8(id);
}

// One full session. NEW adds "mira", which is stored as MIRA. Row 0 (PLAYER) is picked and renamed
// to PIP. PIP is deleted with Enter at the confirmation popup. OK then closes the panel, and
// mainloop must return 0.
TEST_F(ProfilePanelTest, CreateRenamePickAndDeleteThenOkSaves)
{
    EXPECT_EQ(names(), Names{u"PLAYER"});
    bool deleteHiddenAlone = false;
    // New player.
    when([this] { return panelShown(); }, [&](platform::Input &input) {
        // This is read on the first fully shown frame, while PLAYER is the only profile. DELETE
        // must be hidden then.
        deleteHiddenAlone = profileManager->gui->FindObject(u"DELETE")->visible == 0;
        clickButton(input, u"NEW");
        whenNameAsked([&](platform::Input &in) {
            typeText(in, u"mira\r");
            // Pick the first player by its name.
            when([this] { return panelShown() && profileManager->profiles.size() == 2; },
                 [&](platform::Input &in2) {
                     clickName(in2, 0);
                     // Rename the picked player.
                     when([this] { return panelShown() && currentProfile->name == u"PLAYER"; },
                          [&](platform::Input &in3) {
                              clickButton(in3, u"RENAME");
                              whenNameAsked([&](platform::Input &in4) {
                                  // Six backspaces clear the six letters of PLAYER before "pip" is
                                  // typed. The carriage return ends the dialog.
                                  typeText(in4, u"\b\b\b\b\b\bpip\r");
                                  // Delete it, answering yes.
                                  when([this] { return panelShown() && currentProfile->name == u"PIP"; },
                                       [&](platform::Input &in5) {
                                           clickButton(in5, u"DELETE");
                                           when([] { return popUp->showPer == 1; },
                                                [&](platform::Input &in6) {
                                                    in6.keyDown(KEY_ENTER);
                                                    // The release is scheduled apart from the press, so
                                                    // Enter stays down for three frames.
                                                    later(3, [](platform::Input &i) { i.keyUp(KEY_ENTER); });
                                                    when([this] {
                                                        return panelShown() &&
                                                               profileManager->profiles.size() == 1;
                                                    },
                                                         [&](platform::Input &in7) {
                                                             clickButton(in7, u"OK");
                                                         });
                                                });
                                       });
                              });
                          });
                 });
        });
    });
    // Every queued action fires inside this loop. The expectations below read the state the loop
    // left behind.
    EXPECT_EQ(profileManager->mainloop(), 0);

    EXPECT_TRUE(deleteHiddenAlone);
    EXPECT_EQ(names(), Names{u"MIRA"});
    EXPECT_EQ(currentProfile, profileManager->profiles.front());
    // OK saved every player and the list.
    const auto list = LoadRCMFile(userPath + u"/Profiles/profiles.dat");
    // i holds the number of players. actProfile is 1 for the only player, so it matches the
    // numbering used by the profile1 key.
    EXPECT_EQ(list->getFloat(u"profiles::i"), 1);
    EXPECT_EQ(list->getFloat(u"profiles::actProfile"), 1);
    EXPECT_EQ(list->getString(u"profiles::profile1"), ProfileFolderId(u"MIRA"));
    // Besides the list, OK also wrote the player's own profile.dat inside that player's folder.
    EXPECT_EQ(PathKind(userPath + u"/Profiles/" + ProfileFolderId(u"MIRA") + u"/profile.dat"), 1);
}

// Twelve players are more rows than the view holds. The test checks that the hidden area over the
// buttons hovers no row, that the wheel is clamped at the bottom, that P12 can be clicked, and
// that the up arrow walks back to the first player.
TEST_F(ProfilePanelTest, ALongListScrollsAboveTheButtonsAndEveryPlayerCanBePicked)
{
    // P2 to P12 adds eleven players to PLAYER, twelve in all.
    for (int k = 2; k <= 12; ++k)
        profileManager->CreateNewProfile(String(u"P").append(IntToString(k)));
    currentProfile = profileManager->profiles.front();
    const TGuiObjectPtr newButton = profileManager->gui->FindObject(u"NEW");
    ASSERT_TRUE(newButton);
    const TProfile *overButton = currentProfile.get();
    int firstAtEnd = -1;
    bool lastPicked = false;
    when([this] { return panelShown(); }, [&](platform::Input &input) {
        // Just inside the top of a button, where the rows went on before.
        input.mouseMove(newButton->dim.cx, newButton->dim.y + 3);
        later(6, [&](platform::Input &in) {
            overButton = profileManager->over;
            // Twenty wheel steps down is more than the list can scroll, so firstRow must stop at
            // the last full page.
            in.wheel(-20); // down, past the end
            later(6, [&](platform::Input &in2) {
                firstAtEnd = profileManager->firstRow;
                // rowsInView() - 1 is the last drawn row. With the list at its end, that row holds
                // P12.
                clickName(in2, profileManager->rowsInView() - 1);
                when([] { return currentProfile->name == u"P12"; }, [&](platform::Input &in3) {
                    lastPicked = true;
                    // Each tap is down on one frame and up on the next. Twenty taps are more than
                    // the eleven moves from P12 to PLAYER, so the extra taps check that the
                    // selection stops at the top.
                    for (int k = 0; k < 20; ++k) {
                        later(2 * k, [](platform::Input &i) { i.keyDown(KEY_UP); });
                        later(2 * k + 1, [](platform::Input &i) { i.keyUp(KEY_UP); });
                    }
                    // Escape at frame 50 comes after the last release at frame 39.
                    later(50, [](platform::Input &i) { i.keyDown(KEY_ESCAPE); });
                    (void)in3;
                }, 200);
            });
        });
    });
    profileManager->mainloop();
    EXPECT_EQ(overButton, nullptr); // no name under the buttons
    EXPECT_LT(profileManager->rowsInView(), 12);
    // Example: with 8 rows in view, the last possible firstRow is 4, which shows players 4 to 11.
    EXPECT_EQ(firstAtEnd, 12 - profileManager->rowsInView());
    EXPECT_TRUE(lastPicked); // the last player is reachable
    // The up arrow picks each player above in turn, the list following to the top.
    EXPECT_EQ(currentProfile, profileManager->profiles.front());
    EXPECT_EQ(profileManager->firstRow, 0);
}

TEST_F(ProfilePanelTest, ANameClickedWhileThePanelSlidesInDoesNothing)
{
    // MIRA is expected to stay current. That means the click on row 0, sent once showPer passes
    // 0.8 and before the slide has ended, must be ignored.
    profileManager->CreateNewProfile(u"MIRA");
    when([this] { return profileManager->showPer > 0.8f; },
         [&](platform::Input &input) { clickName(input, 0); });
    when([this] { return panelShown(); },
         [&](platform::Input &input) { input.keyDown(KEY_ESCAPE); }, 4000);
    profileManager->mainloop();
    EXPECT_EQ(currentProfile->name, u"MIRA");
}

} // namespace
