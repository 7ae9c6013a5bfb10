#include "../play/PlayFixture.h"

#include "app/Control.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Footprint.h"
#include "progress/TContinueQuest.h"
#include "progress/TStages.h"
#include "screen/TDeltaTime.h"
#include "story/IntroCauldron.h"
#include "story/IntroMage.h"
#include "story/IntroRunes.h"
#include "story/StoryTalk.h"
#include "story/TCredits.h"
#include "story/TIntro.h"
#include "story/TMoreGames.h"
#include "story/TRune.h"

#include <limits>
#include <map>
#include <set>

namespace {

// The story over the game's real content: the clearing's pictures, the talks
// and their layout, the runes, on the fake clock.
class StoryTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        testing::internal::CaptureStdout();
        LoadTalks();
        LoadRunes();
        intro->setup();
        stages->setup();
        credits->setup();
        testing::internal::GetCapturedStdout();
        currentProfile->name = u"Reader";
    }

    // Every listed talk is closed with its button once it has fully appeared;
    // the numbers of the talks closed are kept in `closed`, and the game-clock
    // time at which each first showed in `shownAt`.
    void closeTalks(std::set<int> numbers)
    {
        when(
            [this, numbers] {
                StoryTalk *talk = StoryTalk::activeTalk;
                if (talk && talk->a > 0 && !shownAt.count(talk->n))
                    shownAt[talk->n] = GameMilliSecs();
                return talk && talk->a == 1 && talk->da == 1 && numbers.count(talk->n) &&
                       !closed.count(talk->n);
            },
            [this, numbers](platform::Input &input) {
                closed.insert(StoryTalk::activeTalk->n);
                const TGuiObjectPtr button = StoryTalk::talkGui->FindObject(u"ok2");
                clickAt(input, button->dim.cx, button->dim.cy);
                if (closed.size() < numbers.size())
                    later(12, [this, numbers](platform::Input &) { closeTalks(numbers); });
            },
            20000);
    }

    // A profile that has won every level of stages 0 .. last.
    void finishStagesUpTo(int last)
    {
        currentProfile->levels.clear();
        for (int stage = 0; stage <= last; ++stage)
            for (int level = 1; level <= 20; ++level)
                currentProfile->GetLevelData(stage, level, 1)->isPassed = 1;
        currentProfile->CurrStage = last;
        currentProfile->CurrLevel = 20;
    }

    int runIntro()
    {
        testing::internal::CaptureStdout();
        const int result = intro->mainloop();
        output = testing::internal::GetCapturedStdout();
        return result;
    }

    // Notes in every input pump until the mage has arrived the first talk
    // that can be seen before it.
    void watchTalksBeforeTheMage()
    {
        headless->queue([this](platform::Input &) {
            const StoryTalk *talk = StoryTalk::activeTalk;
            if (talk && talk->a > 0 && IntroMage::alpha < 1 && !talkBeforeTheMage)
                talkBeforeTheMage = talk->n;
            if (IntroMage::alpha < 1)
                watchTalksBeforeTheMage();
        });
    }

    std::set<int> closed;
    std::map<int, int> shownAt;
    int talkBeforeTheMage = 0;
    std::string output;
};

TEST_F(StoryTest, ANewCampaignOpensWithTheStoryAndRaisesTheFirstRune)
{
    ASSERT_EQ(currentProfile->QUEST_StartNew(), 8);
    const int start = GameMilliSecs();
    closeTalks({1, 2});
    EXPECT_EQ(runIntro(), 4);
    EXPECT_EQ(closed, (std::set<int>{1, 2}));
    // Portal at 3 s, fireball out at 5 s and off at 8 s, a flight of about
    // 1.7 s, the mage fading in from 3 s after it for 3.3 s, then 1 s more.
    ASSERT_TRUE(shownAt.count(1));
    EXPECT_GT(shownAt[1] - start, 15000);
    EXPECT_LT(shownAt[1] - start, 20000);
    EXPECT_EQ(IntroMage::alpha, 1.0f);
    EXPECT_EQ(IntroCauldron::active, 1);
    EXPECT_EQ(IntroRunes::active, 1);
    // The first rune rests at the centre for the stage screen.
    ASSERT_EQ(IntroRunes::current, runes[0].get());
    EXPECT_EQ(IntroRunes::current->per, 1.0f);
    EXPECT_FLOAT_EQ(IntroRunes::current->x, RUNE_CENTRE_X);
    EXPECT_FLOAT_EQ(IntroRunes::current->y, RUNE_CENTRE_Y);
    EXPECT_EQ(stages->fade, 0.0f);

    // A second new campaign in the same run replays the whole opening.
    closed.clear();
    shownAt.clear();
    ASSERT_EQ(currentProfile->QUEST_StartNew(), 8);
    closeTalks({1, 2});
    EXPECT_EQ(runIntro(), 4);
    EXPECT_EQ(closed, (std::set<int>{1, 2}));
}

TEST_F(StoryTest, AFinishedStageSendsItsRuneHomeAndRaisesTheNext)
{
    finishStagesUpTo(0);
    stages->Curr = -12;
    intro->GoFromStageScreen();
    EXPECT_EQ(runIntro(), 4);
    EXPECT_NE(output.find("Intro runes: 1"), std::string::npos);
    EXPECT_EQ(intro->fade, 0.0f);
    EXPECT_EQ(currentProfile->CurrStage, 1);
    EXPECT_EQ(currentProfile->CurrLevel, 1);
    EXPECT_EQ(stages->Curr, 0);
    EXPECT_EQ(IntroRunes::visible[0], 1);
    EXPECT_EQ(IntroRunes::visible[1], 0);
    ASSERT_EQ(IntroRunes::current, runes[1].get());
    EXPECT_EQ(IntroRunes::current->isFlyingIn, 1);
    EXPECT_EQ(IntroRunes::current->per, 1.0f);
}

TEST_F(StoryTest, TheFourthStageEndsWithTheClosingAndTheCredits)
{
    finishStagesUpTo(3);
    intro->GoFromStageScreen();
    closeTalks({7});
    EXPECT_EQ(runIntro(), 5);
    EXPECT_EQ(closed, (std::set<int>{7}));
    EXPECT_EQ(intro->StoryType, 1);
    EXPECT_EQ(OutroMage::done, 1);
    EXPECT_NE(intro->GoodByeTime, 0);
    EXPECT_EQ(currentProfile->CurrStage, 4);

    // Saved now (as when the player quits here) the profile reads back as a
    // finished campaign with nothing to go on with.
    currentProfile->ActScreen = 8;
    ASSERT_EQ(currentProfile->save(), 0);
    testing::internal::CaptureStdout();
    const auto reread = LoadProfile(ProfileFolderId(*currentProfile));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->CurrStage, 4);
    EXPECT_EQ(reread->CanContinue(), 0);

    // The credits come next and hand over to the main menu.
    later(30, [](platform::Input &input) { input.keyDown(KEY_ESCAPE); });
    where = 5;
    Control::step();
    EXPECT_EQ(where, 1);
    EXPECT_EQ(currentProfile->ActScreen, 0);
}

TEST_F(StoryTest, EscapeLeavesTheStoryForTheMainMenu)
{
    ASSERT_EQ(currentProfile->QUEST_StartNew(), 8);
    later(300, [](platform::Input &input) { input.keyDown(KEY_ESCAPE); });
    EXPECT_EQ(runIntro(), 1);
}

// Left with Escape in the middle of its talks, the opening begins again
// cleanly on the next "play": no talk over the scene before the mage has
// arrived, then the talks in order, each once.
TEST_F(StoryTest, AnOpeningLeftWithEscapeBeginsAgainWithEachTalkInItsPlace)
{
    ASSERT_EQ(currentProfile->QUEST_StartNew(), 8);
    closeTalks({1});
    when([] { return StoryTalk::activeTalk && StoryTalk::activeTalk->n == 2 && StoryTalk::activeTalk->a == 1; },
         [](platform::Input &input) { input.keyDown(KEY_ESCAPE); }, 30000);
    ASSERT_EQ(runIntro(), 1);
    EXPECT_EQ(StoryTalk::activeTalk, nullptr) << "the talk went on over the main menu";
    // Nothing was played yet: the main menu's "play" starts the campaign anew.
    EXPECT_EQ(currentProfile->CanContinue(), 0);

    closed.clear();
    shownAt.clear();
    ASSERT_EQ(currentProfile->QUEST_StartNew(), 8);
    const int start = GameMilliSecs();
    watchTalksBeforeTheMage();
    closeTalks({1, 2});
    EXPECT_EQ(runIntro(), 4);
    EXPECT_EQ(talkBeforeTheMage, 0) << "a talk showed before the mage had arrived";
    EXPECT_EQ(closed, (std::set<int>{1, 2}));
    ASSERT_TRUE(shownAt.count(1) && shownAt.count(2));
    EXPECT_GT(shownAt[1] - start, 15000);
    EXPECT_GT(shownAt[2], shownAt[1]);
    EXPECT_EQ(IntroRunes::current, runes[0].get());
}

// Left with Escape between a finished stage and the next, the story is taken
// up again by the continue panel's "Continue": the passage plays from its
// start and hands over to the next stage, instead of the finished stage's
// screen, where nothing would lead on.
TEST_F(StoryTest, APassageLeftWithEscapeIsTakenUpAgainByContinue)
{
    finishStagesUpTo(0);
    currentProfile->ActScreen = 8;
    currentProfile->QUEST_LoadActLevel();
    intro->GoFromStageScreen();
    later(30, [](platform::Input &input) { input.keyDown(KEY_ESCAPE); });
    ASSERT_EQ(runIntro(), 1);
    ASSERT_EQ(currentProfile->CurrStage, 0) << "the passage was left before the next stage began";
    ASSERT_EQ(currentProfile->CanContinue(), 1);

    continueQuest->goResume();
    where = continueQuest->wynik;
    testing::internal::CaptureStdout();
    Control::step();
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(where, 4);
    EXPECT_NE(output.find("Intro runes: 1"), std::string::npos) << "the passage was not played again";
    EXPECT_EQ(currentProfile->CurrStage, 1);
    EXPECT_EQ(currentProfile->CurrLevel, 1);
    ASSERT_EQ(IntroRunes::current, runes[1].get());
    EXPECT_EQ(IntroRunes::current->per, 1.0f);

    // A stage still being played goes on on its stage screen, as before.
    continueQuest->goResume();
    EXPECT_EQ(continueQuest->wynik, 104);
}

TEST_F(StoryTest, MissingTalksAreReportedAndTheStoryGoesOn)
{
    FreeTalks();
    ASSERT_EQ(currentProfile->QUEST_StartNew(), 8);
    EXPECT_EQ(runIntro(), 4);
    EXPECT_NE(output.find("Missing story talk: 1"), std::string::npos);
    EXPECT_NE(output.find("Missing story talk: 2"), std::string::npos);
    EXPECT_EQ(IntroRunes::current, runes[0].get());

    finishStagesUpTo(3);
    intro->GoFromStageScreen();
    EXPECT_EQ(runIntro(), 5);
    EXPECT_NE(output.find("Missing story talk: 7"), std::string::npos);
}

// Damaged numbers: a count makes no more talks than the file has (and costs no
// time), a place beyond any int is held at the largest one.
TEST_F(StoryTest, DamagedNumbersInTheTalksFileStayInRange)
{
    writeFile("Game/data/talksdata.txt", "talks {\n\ti = 2000000000\n\ttalk1 {\n\t\ttxt = 1\n"
                                         "\t\txy = 141, 5" + std::string(400, '5') + "\n\t}\n}\n");
    LoadTalks();
    ASSERT_EQ(talkList.size(), 1u);
    EXPECT_EQ(StoryTalk::GetTalkByN(1)->x, 141);
    EXPECT_EQ(StoryTalk::GetTalkByN(1)->y, std::numeric_limits<int>::max());
}

// Frames of the story scene alone, with input applied at each frame's start.
class TalkTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        writeFile("Game/data/talksdata.txt",
                  "talks {\n\ti = 2\n"
                  "\ttalk1 {\n\t\ttxt = 1\n\t\txy = 141, 510\n\t\timpulse = 3, 0\n"
                  "\t\timpulseAtEnd = 1\n\t\timage = 1\n\t}\n"
                  "\ttalk2 {\n\t\ttxt = 2\n\t\txy = 141, 24\n\t}\n}\n");
        testing::internal::CaptureStdout();
        LoadTalks();
        testing::internal::GetCapturedStdout();
        intro->InitIntro();
        intro->_prepareDelta();
    }

    void frame(std::function<void(platform::Input &)> input = {})
    {
        if (input)
            headless->queue(input);
        Cls();
        intro->update();
        intro->draw();
        FlipFrame(0);
    }

    void clickClose(platform::Input &input)
    {
        const TGuiObjectPtr button = StoryTalk::talkGui->FindObject(u"ok2");
        clickAt(input, button->dim.cx, button->dim.cy);
    }
};

TEST_F(TalkTest, AnImpulseWithoutDelayIsSentInTheFirstFrameShown)
{
    StoryTalk::Activate(1, 0);
    ASSERT_EQ(IntroRunes::active, 0);
    frame();
    EXPECT_EQ(IntroRunes::active, 1); // impulse 3
    EXPECT_EQ(StoryTalk::activeTalk->isSend, 1);
}

TEST_F(TalkTest, ClosingWhileFadingInFadesOutAndThenSendsTheEndImpulse)
{
    StoryTalk::Activate(1, 0);
    StoryTalk *talk = StoryTalk::activeTalk;
    for (int k = 0; k < 200 && talk->a < 0.4f; ++k)
        frame();
    ASSERT_GE(talk->a, 0.4f);
    const float shown = talk->a;
    frame([this](platform::Input &input) { clickClose(input); });
    for (int k = 0; k < 4 && talk->da != 0; ++k)
        frame();
    ASSERT_EQ(talk->da, 0.0f);
    EXPECT_LT(talk->a, 1.0f);
    float lowest = talk->a;
    for (int k = 0; k < 200 && StoryTalk::activeTalk; ++k) {
        EXPECT_EQ(IntroCauldron::active, 0);
        lowest = talk->a;
        frame();
    }
    ASSERT_EQ(StoryTalk::activeTalk, nullptr);
    EXPECT_LE(lowest, shown);
    EXPECT_EQ(talk->a, 0.0f);
    EXPECT_EQ(IntroCauldron::active, 1); // impulse 1 at the end
}

TEST_F(TalkTest, ATalkWithoutImpulsesChangesNothingInTheStory)
{
    StoryTalk::Activate(2, 0);
    // Its button follows the box to the top of the screen.
    const TGuiObjectPtr button = StoryTalk::talkGui->FindObject(u"ok2");
    EXPECT_LT(button->dim.cy, 300);
    for (int k = 0; k < 30; ++k)
        frame();
    frame([this](platform::Input &input) { clickClose(input); });
    for (int k = 0; k < 60 && StoryTalk::activeTalk; ++k)
        frame();
    EXPECT_EQ(StoryTalk::activeTalk, nullptr);
    EXPECT_EQ(IntroRunes::active, 0);
    EXPECT_EQ(IntroCauldron::active, 0);
    EXPECT_EQ(intro->wynik, 0);
}

TEST_F(TalkTest, ALayoutWithoutItsButtonClosesWithAClickAnywhere)
{
    // A damaged layout: the box shows, but the player has nothing to press.
    writeFile("Game/localized/en/gui/Talks.gui", "OBJECT box {\n\tPOSITION = \"0 0 10 10\"\n}\n");
    testing::internal::CaptureStdout();
    LoadTalks();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(StoryTalk::talkGui->FindObject(u"ok2"), nullptr);
    StoryTalk::Activate(2, 0);
    StoryTalk *talk = StoryTalk::activeTalk;
    ASSERT_NE(talk, nullptr);
    // A click before the box is fully shown is not taken for an answer.
    frame([this](platform::Input &input) { clickAt(input, 700, 600); });
    for (int k = 0; k < 60 && talk->a < 1; ++k)
        frame();
    ASSERT_EQ(talk->a, 1.0f);
    EXPECT_EQ(talk->da, 1.0f);
    frame([this](platform::Input &input) { clickAt(input, 700, 600); });
    for (int k = 0; k < 60 && StoryTalk::activeTalk; ++k)
        frame();
    EXPECT_EQ(StoryTalk::activeTalk, nullptr);
}

TEST_F(TalkTest, TheStageScreenDrawsAShownTalkOnce)
{
    currentProfile->CurrStage = 0;
    currentProfile->CurrLevel = 1;
    testing::internal::CaptureStdout();
    stages->prepare();
    testing::internal::GetCapturedStdout();
    StoryTalk::Activate(2, 0);
    ASSERT_NE(StoryTalk::activeTalk, nullptr);
    StoryTalk::activeTalk->a = 0.5f; // fading: drawn twice it would show darker
    ASSERT_TRUE(StoryTalk::frame && StoryTalk::frame->texture);
    headless->clearDraws();
    stages->draw();
    int pieces = 0;
    for (const auto &draw : headless->draws())
        pieces += draw.texture == StoryTalk::frame->texture.get() ? 1 : 0;
    // A large picture is drawn as the pieces holding its visible pixels.
    const platform::Footprint *footprint = StoryTalk::frame->footprint.get();
    const int piecesOfOneBox =
        footprint && footprint->ready && footprint->isUseful ? static_cast<int>(footprint->rects.size()) : 1;
    EXPECT_EQ(pieces, piecesOfOneBox);
}

TEST_F(TalkTest, AnUnknownTalkShowsNothing)
{
    StoryTalk::Activate(9, 0);
    EXPECT_EQ(StoryTalk::activeTalk, nullptr);
}

TEST_F(StoryTest, TheStageScreenDrawsTheClearingWithTheStagesRuneAtItsCentre)
{
    finishStagesUpTo(1);
    currentProfile->CurrStage = 2;
    currentProfile->CurrLevel = 1;
    testing::internal::CaptureStdout();
    stages->prepare();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(IntroRunes::current, runes[2].get());
    EXPECT_EQ(IntroRunes::current->n, 0); // not yet passed
    EXPECT_FLOAT_EQ(IntroRunes::current->x, RUNE_CENTRE_X);
    EXPECT_EQ(IntroRunes::visible[2], 0);
    EXPECT_EQ(IntroMage::alpha, 1.0f);
    stages->alpha = 1; // the cards shown
    headless->clearDraws();
    stages->draw();
    EXPECT_GT(headless->draws().size(), 10u);

    // The small runes of the bar stand clear of every card.
    struct Box {
        float x0, y0, x1, y1;
    };
    const auto boxOf = [](const platform::DrawRecord &d) {
        Box b{d.quad[0].x, d.quad[0].y, d.quad[0].x, d.quad[0].y};
        for (const platform::Vertex &v : d.quad) {
            b.x0 = std::min(b.x0, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x);
            b.y1 = std::max(b.y1, v.y);
        }
        return b;
    };
    std::vector<Box> cards, barRunes;
    for (const platform::DrawRecord &d : headless->draws()) {
        if (d.info.image && (d.info.image == stageGraphics.frame.get() || d.info.image == stageGraphics.cover.get()))
            cards.push_back(boxOf(d));
        for (const auto &rune : runes)
            if (rune && d.info.scaleX < 0.5f &&
                (d.info.image == rune->img[0].get() || d.info.image == rune->img[1].get()))
                barRunes.push_back(boxOf(d));
    }
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(barRunes.size(), 3u); // the stage's own rune is the big one
    for (const Box &r : barRunes)
        for (const Box &c : cards)
            EXPECT_TRUE(r.x1 <= c.x0 || r.x0 >= c.x1 || r.y1 <= c.y0 || r.y0 >= c.y1)
                << "a rune at " << r.x0 << ", " << r.y0 << " behind a card at " << c.x0 << ", " << c.y0;
}

TEST(CreditLineStyleTest, MarksChooseTheFontAndAreRemoved)
{
    struct Case {
        const char16_t *line;
        const char16_t *text;
        int style;
    };
    for (const Case c : {Case{u"Plain line", u"Plain line", 0}, Case{u"#Heading#", u"Heading", 1},
                         Case{u"#$Title$#", u"Title", 2}, Case{u"$Title$", u"Title", 2},
                         Case{u"#", u"", 1}}) {
        SCOPED_TRACE(ToUtf8(c.line));
        const auto [text, style] = CreditLineStyle(c.line);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(style, c.style);
    }
}

TEST_F(StoryTest, CreditsRollOverTheirCallerAndAClickEndsThem)
{
    ASSERT_FALSE(credits->lista.empty());
    EXPECT_EQ(credits->lista.front().font, credits->font3); // the title
    PlainScreen caller;
    later(120, [this](platform::Input &input) { clickAt(input, 500, 400); });
    EXPECT_EQ(credits->mainLoop(&caller), 1);
    EXPECT_GT(caller.draws, 10);
    EXPECT_GT(credits->scroll, 0.0f);
}

class MoreGamesTest : public StoryTest {
protected:
    void writeFolder()
    {
        writeFile("Game/MoreGames/urls.txt",
                  "https://example.org/orrendale\r\nfile:///etc/passwd\n-x\nhttp://example.org/b;rm -rf ~\n");
        std::string gui;
        for (int k = 0; k < 4; ++k)
            gui += "OBJECT game" + std::to_string(k) + " {\n\tPOSITION = \"" +
                   std::to_string(100 + 200 * k) + " 300 150 46\"\n\tTXT = \"Game\"\n}\n";
        gui += "OBJECT back {\n\tPOSITION = \"437 600 150 46\"\n\tTXT = \"Back\"\n}\n";
        writeFile("Game/MoreGames/moreGames.gui", gui);
        moreGames->setup();
    }
};

TEST_F(MoreGamesTest, WithoutItsFolderThePanelClosesAtOnce)
{
    moreGames->setup();
    PlainScreen caller;
    EXPECT_EQ(moreGames->mainloop(&caller), 0);
    EXPECT_EQ(caller.draws, 0);
}

TEST_F(MoreGamesTest, ButtonsOpenOnlyWebAddressesAfterLeavingFullScreen)
{
    writeFolder();
    ASSERT_EQ(moreGames->links.size(), 4u);
    EXPECT_EQ(moreGames->links[0], u"https://example.org/orrendale");
    for (int k = 0; k < 5; ++k)
        moreGames->GoUrl(k);
    // One argument each, never through a shell: the "file:" and option-like
    // lines are refused, the address with a ";" is handed over whole.
    EXPECT_EQ(headless->openedUrls(),
              (std::vector<std::string>{"https://example.org/orrendale", "http://example.org/b;rm -rf ~"}));

    options->fullscreen = 1;
    int switches = 0;
    const auto saved = screenHooks.switchScreen;
    screenHooks.switchScreen = [&] { ++switches; };
    moreGames->GoUrl(0);
    screenHooks.switchScreen = saved;
    EXPECT_EQ(switches, 1);
    options->fullscreen = 0;

    // The panel over its caller: a click on "back" closes it.
    PlainScreen caller;
    when([] { return moreGames->alpha == 1; },
         [this](platform::Input &input) {
             const TGuiObjectPtr back = moreGames->gui->FindObject(u"back");
             clickAt(input, back->dim.cx, back->dim.cy);
         });
    EXPECT_EQ(moreGames->mainloop(&caller), 0);
    EXPECT_GT(caller.draws, 0);
}

} // namespace
