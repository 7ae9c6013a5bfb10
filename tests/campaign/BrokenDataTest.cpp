#include "GameRun.h"

#include "app/Control.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TPopUp.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TProfile.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "progress/TTutorial.h"
#include "puzzle/PlayScreenHooks.h"
#include "puzzle/TMainGame.h"
#include "screen/Globals.h"
#include "story/StoryTalk.h"
#include "story/TCredits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Every file of the built data folder broken in turn: removed, cut to half its
// length, or replaced by as many random bytes. For each, the game is started in
// a child process of its own and taken through loading and every screen: the
// main menu, the players panel, the options panel, the credits, the story's
// opening, the kingdom, the stage screen, the first level played to its win and
// its summary, the second level with the options panel over it, and Alt+F4.
//
// The game must never crash, trip a sanitizer or let an exception out. A file
// it cannot start without ends it with a message naming the trouble (the list
// below); any other broken file is reported on the standard output or in a
// message, and the game goes on through every screen.
//
// Files tried: a fixed sample (below) unless ORRENDALE_BROKEN_DATA=all asks for
// every file. The sample takes the first file, in name order, of every folder
// and extension (every kind of file: pictures of each screen, numbers, tiles,
// backgrounds, particles, routes, levels of each stage, sounds, music, fonts),
// and every file of the folders where each file has a purpose of its own (the
// configuration files in data/, the texts and layouts of localized/en/, the fonts).
namespace {

namespace fs = std::filesystem;
using campaign::FrameInput;
using campaign::GameEnded;
using platform::Input;

// The files without which the game does not start, each with the reason.
const std::map<std::string, std::string> REQUIRED = {
    {"data/localize.txt", "names the language, and with it every text and layout folder"},
    {"localized/en/txt/name.txt", "the window's title; read with the globals, before anything shows"},
};

enum class Damage { Removed, Halved, Garbage };

struct Case {
    std::string file; // relative to Game/
    Damage damage;
};

std::string damageName(Damage damage)
{
    switch (damage) {
    case Damage::Removed: return "removed";
    case Damage::Halved: return "halved";
    case Damage::Garbage: return "garbage";
    }
    return "";
}

fs::path gameFolder()
{
    return fs::path(TEST_GAME_DIR) / "Game";
}

// Every file of the data folder, relative and in name order.
std::vector<std::string> dataFiles()
{
    std::vector<std::string> files;
    if (!fs::is_directory(gameFolder()))
        return files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(gameFolder()))
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(gameFolder()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> sampleOf(const std::vector<std::string> &files)
{
    const std::set<std::string> wholeFolders = {"data", "localized/en/txt", "localized/en/gui", "gfx/fonts"};
    std::set<std::pair<std::string, std::string>> kinds;
    std::vector<std::string> sample;
    for (const std::string &file : files) {
        const fs::path path(file);
        const std::string folder = path.parent_path().generic_string();
        const bool firstOfKind = kinds.insert({folder, path.extension().string()}).second;
        if (firstOfKind || wholeFolders.count(folder))
            sample.push_back(file);
    }
    return sample;
}

std::vector<Case> cases()
{
    const std::vector<std::string> files = dataFiles();
    const char *which = std::getenv("ORRENDALE_BROKEN_DATA");
    const bool all = which && std::string(which) == "all";
    std::vector<Case> list;
    for (const std::string &file : all ? files : sampleOf(files))
        for (Damage damage : {Damage::Removed, Damage::Halved, Damage::Garbage})
            list.push_back({file, damage});
    return list;
}

std::string caseName(const testing::TestParamInfo<Case> &info)
{
    std::string name = info.param.file + "_" + damageName(info.param.damage);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// ---- The visit, in the child process --------------------------------------------------------

// Where the visit is; the child's report names the last one reached.
enum class Stop { Loading, Menu, Players, Options, Credits, Story, Kingdom, Stages, Play, Summary, Second, Done };

const char *stopName(Stop stop)
{
    static const char *const names[] = {"loading", "main menu", "players panel", "options panel",
                                        "credits", "story", "kingdom", "stage screen", "play",
                                        "summary", "second level", "done"};
    return names[static_cast<int>(stop)];
}

// The visitor's hand: at each stop it waits for the screen to be ready, acts
// as a player would, and after `patience` frames at one stop gives up with
// Alt+F4 (a screen the player cannot leave).
class Visitor {
public:
    explicit Visitor(FrameInput &input) : input(input) {}

    void at(Stop next)
    {
        stop = next;
        frames = 0;
        waited = 0;
        acted = false;
        if (next == Stop::Play)
            hand.forget();
    }

    void onFrame(Input &in)
    {
        ++frames;
        if (frames > patience()) {
            gaveUp = true;
            in.keyDown(KEY_LALT);
            in.keyDown(KEY_F4);
            return;
        }
        if (popUp->showPer == 1 && popUp->dShowPer == 1)
            return key(in, KEY_ESCAPE);
        if (StoryTalk *talk = StoryTalk::activeTalk; talk && talk->a == 1 && talk->da == 1) {
            if (const TGuiObjectPtr ok = StoryTalk::talkGui ? StoryTalk::talkGui->FindObject(u"ok2") : nullptr)
                input.click(ok->dim.cx, ok->dim.cy);
            return;
        }
        switch (stop) {
        case Stop::Menu:
            if (mainMenu->per == 1 && mainMenu->fade == 0)
                key(in, KEY_ENTER);
            break;
        case Stop::Players:
            if (profileManager->showPer == 1 && frames > 30)
                key(in, KEY_ENTER);
            break;
        case Stop::Options:
            if (options->showPer == 1 && frames > 30)
                key(in, KEY_ESCAPE);
            break;
        case Stop::Credits:
        case Stop::Kingdom:
            if (frames > 90)
                key(in, KEY_ESCAPE);
            break;
        case Stop::Stages:
            // Enter plays the first level; a level that cannot be played leaves
            // the stage screen up, and Escape goes back to the menu.
            if (stages->fade == 0 && stages->alpha == 1 && stages->dFade == 0 && frames > waited) {
                key(in, acted ? KEY_ESCAPE : KEY_ENTER);
                acted = true;
                waited = frames + 300;
            }
            break;
        case Stop::Summary:
            if (inKingdom)
                kingdomFrame(in);
            else if (levelSummary->alpha == 1 && levelSummary->state == 2)
                key(in, KEY_ENTER);
            break;
        case Stop::Play:
            playFrame();
            break;
        case Stop::Second:
            secondFrame(in);
            break;
        case Stop::Done:
            if (frames > 30) {
                in.keyDown(KEY_LALT);
                in.keyDown(KEY_F4);
            }
            break;
        default:
            break;
        }
    }

    Stop stop = Stop::Loading;
    bool gaveUp = false;
    bool inSummary = false;
    bool inOptions = false;
    bool inKingdom = false;

private:
    int patience() const
    {
        switch (stop) {
        case Stop::Story: return 4000; // the opening runs about half a minute
        case Stop::Play: return 8000;
        case Stop::Loading: return 1 << 30;
        default: return 1500;
        }
    }

    void key(Input &in, int code)
    {
        in.keyDown(code);
        in.keyUp(code);
    }

    void kingdomFrame(Input &in)
    {
        if (kingdom->fade == 0 && kingdom->dFade == 0 && frames > 60)
            key(in, KEY_ESCAPE);
    }

    void playFrame()
    {
        TMainGame &game = *mainGame;
        if (game.state != GAME_NORMAL || game.fade != 0 || !game.level)
            return;
        if (currentProfile && currentProfile->CurrTip && currentProfile->CurrTip->alpha >= 1 &&
            currentProfile->CurrTip->dAlpha != 0) {
            input.click(20, 400);
            return;
        }
        // A level the damage left without a single solution cannot be won by
        // reasoning: the visit ends here.
        if (!hand.hasPlan() && !hand.plan(game).empty())
            return at(Stop::Done);
        hand.step(game);
    }

    // A little play, then the options panel opened and closed, then Alt+F4.
    void secondFrame(Input &in)
    {
        if (inOptions) {
            if (options->showPer == 1)
                key(in, KEY_ESCAPE);
            return;
        }
        TMainGame &game = *mainGame;
        if (game.state != GAME_NORMAL || game.fade != 0)
            return;
        if (!acted) {
            acted = true;
            return key(in, KEY_ESCAPE);
        }
        at(Stop::Done);
    }

    FrameInput &input;
    campaign::LevelHand hand{input};
    int frames = 0;
    int waited = 0;
    bool acted = false;
};

// Runs the visit and writes what became of it as the last line of the
// standard output: "VISIT <outcome> <stop>[ <message>]".
[[noreturn]] void visitAndExit(const fs::path &programSource, const Case &c)
{
    campaign::ProgramFolder folder(programSource);
    const fs::path target = folder.game() / c.file;
    const std::uintmax_t size = c.file.empty() ? 0 : fs::file_size(programSource / "Game" / c.file);
    if (c.file.empty()) {
        // The untouched data folder.
    } else if (c.damage == Damage::Removed) {
        fs::remove(target);
    } else if (c.damage == Damage::Halved) {
        fs::remove(target);
        fs::copy_file(programSource / "Game" / c.file, target);
        fs::resize_file(target, size / 2);
    } else {
        fs::remove(target);
        std::mt19937 random(static_cast<unsigned>(std::hash<std::string>()(c.file)));
        std::ofstream out(target, std::ios::binary);
        for (std::uintmax_t k = 0; k < std::max<std::uintmax_t>(size, 16); ++k)
            out.put(static_cast<char>(random() & 0xff));
    }

    platform::HeadlessBackend &backend = campaign::installHeadless(folder);
    FrameInput input(backend);
    Visitor visitor(input);
    std::string outcome = "done";
    std::string message;
    try {
        StartGame();
        auto summary = playScreenHooks.levelSummary;
        playScreenHooks.levelSummary = [&](TEkran *caller) {
            visitor.inSummary = true;
            visitor.at(Stop::Summary);
            const int result = summary(caller);
            visitor.inSummary = false;
            return result;
        };
        auto kingdomHook = playScreenHooks.kingdom;
        playScreenHooks.kingdom = [&] {
            visitor.inKingdom = true;
            const int result = kingdomHook();
            visitor.inKingdom = false;
            return result;
        };
        auto panel = playScreenHooks.optionsPanel;
        playScreenHooks.optionsPanel = [&](TEkran *caller) {
            visitor.inOptions = true;
            const int result = panel(caller);
            visitor.inOptions = false;
            return result;
        };
        input.start([&visitor](Input &in) { visitor.onFrame(in); });

        visitor.at(Stop::Menu);
        where = 1;
        Control::step();
        visitor.at(Stop::Players);
        profileManager->mainloop(mainMenu.get());
        visitor.at(Stop::Options);
        options->mainloop(mainMenu.get());
        visitor.at(Stop::Credits);
        credits->mainLoop(mainMenu.get());

        visitor.at(Stop::Story);
        where = 101;
        Control::step(); // a new campaign for the active player
        Control::step(); // its opening
        visitor.at(Stop::Kingdom);
        kingdom->mainloop();
        visitor.at(Stop::Stages);
        where = 4;
        Control::step();
        visitor.at(Stop::Play);
        // The stage screen hands over its first level, or goes back to the menu
        // when it cannot be played; the play screen's summary asks for the next.
        while (where == 2 || where == 102) {
            if (where == 102)
                visitor.at(Stop::Second);
            Control::step();
        }
        // Play ended otherwise (a level that cannot be played): the visit ends
        // on whatever screen came instead.
        visitor.at(Stop::Done);
        for (;;)
            Control::step();
    } catch (const GameEnded &end) {
        message = end.message;
        outcome = !message.empty()                ? "ended"
                  : visitor.gaveUp                ? "stuck"
                  : visitor.stop == Stop::Done    ? "done"
                                                  : "quit";
    } catch (const std::exception &error) {
        outcome = "exception";
        message = error.what();
    }
    std::printf("\nVISIT %s %s%s%s\n", outcome.c_str(), stopName(visitor.stop), message.empty() ? "" : " ",
                message.c_str());
    std::fflush(stdout);
    // No destructors of the game's globals: the test is in what happened so far.
    std::_Exit(0);
}

struct ChildRun {
    int status = 0;
    bool timedOut = false;
    std::string output;
    std::string outcome, stop, message;
};

ChildRun runChild(const Case &c)
{
    ChildRun run;
    // The child's program folder goes in here too: it ends without tidying up.
    const fs::path work = fs::temp_directory_path() /
                          ("orrendale-broken-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device()()));
    fs::create_directories(work);
    const fs::path log = work / "output.txt";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        setenv("TMPDIR", work.c_str(), 1);
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
        visitAndExit(TEST_GAME_DIR, c);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        const pid_t done = ::waitpid(child, &run.status, WNOHANG);
        if (done == child)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &run.status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(log, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    in.close();
    fs::remove_all(work);
    const std::size_t visit = run.output.rfind("\nVISIT ");
    if (visit != std::string::npos) {
        std::istringstream line(run.output.substr(visit + 7));
        line >> run.outcome;
        std::string rest;
        std::getline(line, rest);
        // The stop names hold spaces: match them.
        for (int k = 0; k <= static_cast<int>(Stop::Done); ++k) {
            const std::string name = stopName(static_cast<Stop>(k));
            if (rest.compare(1, name.size(), name) == 0) {
                run.stop = name;
                run.message = rest.size() > name.size() + 2 ? rest.substr(name.size() + 2) : "";
            }
        }
    }
    return run;
}

// The last lines of the output, for a failure's message.
std::string tail(const std::string &output)
{
    return output.substr(output.size() - std::min<std::size_t>(output.size(), 3000));
}

class BrokenDataTest : public testing::TestWithParam<Case> {};

TEST_P(BrokenDataTest, TheGameGoesOnOrEndsWithItsMessage)
{
    const Case &c = GetParam();
    const ChildRun run = runChild(c);
    ASSERT_FALSE(run.timedOut) << "no end within two minutes\n" << tail(run.output);
    ASSERT_FALSE(WIFSIGNALED(run.status)) << "killed by signal " << WTERMSIG(run.status) << "\n"
                                          << tail(run.output);
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << tail(run.output);
    ASSERT_EQ(run.output.find("runtime error:"), std::string::npos) << tail(run.output);
    ASSERT_FALSE(run.outcome.empty()) << "the visit never reported\n" << tail(run.output);
    ASSERT_NE(run.outcome, "exception") << run.message << "\n" << tail(run.output);

    if (REQUIRED.count(c.file) && c.damage == Damage::Removed) {
        EXPECT_EQ(run.outcome, "ended") << tail(run.output);
        EXPECT_FALSE(run.message.empty());
        return;
    }
    EXPECT_EQ(run.outcome, "done") << "stopped at " << run.stop << ": " << run.message << "\n"
                                   << tail(run.output);
    if (c.damage == Damage::Removed) {
        // A missing file is reported under its name (the loaders print the path).
        const std::string name = fs::path(c.file).filename().string();
        EXPECT_NE(run.output.find(name), std::string::npos) << "nothing reported about " << c.file;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenDataTest, testing::ValuesIn(cases()), caseName);

// The untouched data folder takes the visit all the way: what the broken cases
// are measured against.
TEST(BrokenDataVisitTest, TheWholeDataFolderGoesThroughEveryScreen)
{
    const ChildRun run = runChild({"", Damage::Removed});
    ASSERT_FALSE(run.timedOut) << tail(run.output);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << tail(run.output);
    EXPECT_EQ(run.outcome, "done") << "stopped at " << run.stop << ": " << run.message << "\n"
                                   << tail(run.output);
    EXPECT_EQ(run.stop, "done");
}

} // namespace
