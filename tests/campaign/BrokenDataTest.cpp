#include "GameRun.h"

#include "app/Control.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TPopUp.h"
#include "play/PlayScreenHooks.h"
#include "play/TGamePanel.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "profile/TProfile.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"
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
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/inotify.h>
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
// below); any other broken file leaves the game going through every screen, and
// a missing one that the visit reads is reported under its name (on the
// standard output or in a message box).
//
// Files tried: a fixed sample (below) unless ORRENDALE_BROKEN_DATA=all asks for
// every file (any other value: the files whose path holds it). The sample takes the first file, in name order, of every folder
// and extension (every kind of file: pictures of each screen, numbers, tiles,
// backgrounds, particles, routes, levels of each stage, sounds, music, fonts),
// and every file of the folders where each file has a purpose of its own (the
// configuration files in data/, the texts and layouts of localized/en/, the
// fonts). The data has no frame descriptions of picture atlases: no layout
// names a frame of one.
namespace {

namespace fs = std::filesystem;
using campaign::FrameInput;
using campaign::GameEnded;
using platform::Input;

// Files whose absence is normal, so it is not reported.
const std::map<std::string, std::string> OPTIONAL = {
    {"data/standardRGB.txt", "an optional palette the colour table is matched to"},
    {"gfx/branding/splash0.jpg", "the splash looks for its pictures by name and is left out without them"},
};

// The files without which the game does not start, each with the reason.
const std::map<std::string, std::string> REQUIRED = {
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
    const std::set<std::string> wholeFolders = {"data", "localized/en/txt", "localized/en/gui"};
    std::set<std::pair<std::string, std::string>> kinds;
    std::vector<std::string> sample;
    for (const std::string &file : files) {
        const fs::path path(file);
        const std::string folder = path.parent_path().generic_string();
        const bool firstOfKind = kinds.insert({folder, path.extension().string()}).second;
        const bool font = path.extension() == ".ttf";
        if (firstOfKind || wholeFolders.count(folder) || font)
            sample.push_back(file);
    }
    return sample;
}

// The damages tried: all three, or those ORRENDALE_BROKEN_DATA_DAMAGE names
// ("removed", "halved", "garbage", separated by commas).
std::vector<Damage> damages()
{
    const char *names = std::getenv("ORRENDALE_BROKEN_DATA_DAMAGE");
    std::vector<Damage> chosen;
    for (Damage damage : {Damage::Removed, Damage::Halved, Damage::Garbage})
        if (!names || std::string(names).find(damageName(damage)) != std::string::npos)
            chosen.push_back(damage);
    return chosen;
}

std::vector<Case> cases()
{
    const std::vector<std::string> files = dataFiles();
    const std::string which = std::getenv("ORRENDALE_BROKEN_DATA") ? std::getenv("ORRENDALE_BROKEN_DATA") : "";
    std::vector<Case> list;
    for (const std::string &file : which.empty() ? sampleOf(files) : files)
        if (which.empty() || which == "all" || file.find(which) != std::string::npos)
            for (Damage damage : damages())
                list.push_back({file, damage});
    return list;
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
            // Its button, or the box itself when the layout lost the button.
            const TGuiObjectPtr ok = StoryTalk::talkGui ? StoryTalk::talkGui->FindObject(u"ok2") : nullptr;
            input.click(ok ? ok->dim.cx : static_cast<float>(talk->x + 40),
                        ok ? ok->dim.cy : static_cast<float>(talk->y + 40));
            input.at(20, [](Input &) {});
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
            if (kingdom->isOpen())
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
        // A tip coming up is waited for and sent away once shown: a press as it
        // becomes fully shown would be the tip's, not the stroke's. The click
        // that sends it away is its own until the button is up.
        if (currentProfile && CurrentTutorialTip() && CurrentTutorialTip()->dAlpha != 0) {
            if (CurrentTutorialTip()->alpha >= 1)
                input.click(20, 400);
            return;
        }
        if (mouse->leftTaken)
            return;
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

// Prints "READ <file>" for every file of the program folder's Game/ opened
// since the watch began.
class ReadWatch {
public:
    explicit ReadWatch(const fs::path &game) : game(game)
    {
        fd = inotify_init1(IN_NONBLOCK);
        if (fd < 0)
            return;
        watch(game);
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(game))
            if (entry.is_directory())
                watch(entry.path());
    }

    void print()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t got;
        std::set<std::string> seen;
        while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (!(event->mask & IN_ISDIR) && event->len > 0 && folders.count(event->wd))
                    seen.insert((folders[event->wd] / event->name).generic_string());
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        for (const std::string &file : seen)
            std::printf("READ %s\n", file.c_str());
    }

private:
    void watch(const fs::path &folder)
    {
        const int wd = inotify_add_watch(fd, folder.c_str(), IN_OPEN);
        if (wd >= 0)
            folders[wd] = folder.lexically_relative(game);
    }

    fs::path game;
    int fd = -1;
    std::map<int, fs::path> folders;
};

// "OVERFLOW <layout> <widget> <text>" for every widget of every screen whose
// text is wider than its button (drawn shrunk, which a translation should not need).
void printOverflows()
{
    const std::vector<std::pair<const char *, TGuiPtr>> layouts = {
        {"mainMenu", mainMenu ? mainMenu->gui : nullptr},
        {"options", options ? options->gui : nullptr},
        {"profileManager", profileManager ? profileManager->gui : nullptr},
        {"stages", stages ? stages->gui : nullptr},
        {"kingdom", kingdom ? kingdom->gui : nullptr},
        {"summary", levelSummary ? levelSummary->gui : nullptr},
        {"popUp", popUp ? popUp->gui : nullptr},
        {"Talks", StoryTalk::talkGui},
        {"mainGame", panelGui},
    };
    for (const auto &[name, gui] : layouts) {
        if (!gui)
            continue;
        for (const TGuiObjectPtr &object : gui->objects)
            if (object->textFitInOwnFont() < 1)
                std::printf("OVERFLOW %s %s %s\n", name, ToUtf8(object->id).c_str(),
                            ToUtf8(object->standardProps->txt).c_str());
    }
}

// Runs the visit and writes what became of it as the last line of the
// standard output: "VISIT <outcome> <stop>[ <message>]", where outcome is
// done (every stop, then Alt+F4), ended (the program ended with a message),
// stuck (a screen the visitor could not leave), quit (ended without a
// message, unasked) or exception (one escaped the game).
[[noreturn]] void visitAndExit(const fs::path &programSource, const Case &c, bool watchReads)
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
    std::optional<ReadWatch> reads;
    if (watchReads)
        reads.emplace(folder.game());

    platform::HeadlessBackend &backend = campaign::installHeadless(folder);
    FrameInput input(backend);
    Visitor visitor(input);
    std::string outcome = "done";
    std::string message;
    try {
        StartGame();
        const auto watch = [](auto &hook, bool &flag, auto before) {
            auto inner = hook;
            hook = [inner, &flag, before](auto... args) {
                flag = true;
                before();
                const int result = inner(args...);
                flag = false;
                return result;
            };
        };
        watch(playScreenHooks.levelSummary, visitor.inSummary, [&visitor] { visitor.at(Stop::Summary); });
        watch(playScreenHooks.optionsPanel, visitor.inOptions, [] {});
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
        outcome = !message.empty()             ? "ended"
                  : visitor.gaveUp             ? "stuck"
                  : visitor.stop == Stop::Done ? "done"
                                               : "quit";
    } catch (const std::exception &error) {
        outcome = "exception";
        message = error.what();
    }
    if (reads)
        reads->print();
    printOverflows();
    std::printf("\nVISIT %s %s%s%s\n", outcome.c_str(), stopName(visitor.stop), message.empty() ? "" : " ",
                message.c_str());
    std::fflush(stdout);
    // No destructors of the game's globals: the test is in what happened so far.
    std::_Exit(0);
}

// One case's child process: its output, and what became of it.
struct ChildRun {
    Case c;
    pid_t pid = 0;
    fs::path work; // its temporary folder: program folder and output
    std::chrono::steady_clock::time_point started;
    int status = 0;
    bool timedOut = false;
    std::string output;
    std::string outcome, stop, message;
    std::set<std::string> read;
};

ChildRun startChild(const Case &c, bool watchReads)
{
    ChildRun run;
    run.c = c;
    // The child's program folder goes in here too: it ends without tidying up.
    run.work = fs::temp_directory_path() / ("orrendale-broken-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(std::random_device()()));
    fs::create_directories(run.work);
    std::fflush(nullptr);
    run.started = std::chrono::steady_clock::now();
    run.pid = ::fork();
    if (run.pid == 0) {
        setenv("TMPDIR", run.work.c_str(), 1);
        const int fd = ::open((run.work / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
        visitAndExit(TEST_GAME_DIR, c, watchReads);
    }
    return run;
}

void finishChild(ChildRun &run)
{
    std::ifstream in(run.work / "output.txt", std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::error_code ignored;
    fs::remove_all(run.work, ignored);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("READ ", 0) == 0)
            run.read.insert(line.substr(5));
    const std::size_t visit = run.output.rfind("\nVISIT ");
    if (visit == std::string::npos)
        return;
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

// Runs every case, `jobs` children at a time; each child gets two minutes.
std::vector<ChildRun> runAll(const std::vector<Case> &list, int jobs)
{
    std::vector<ChildRun> done;
    std::vector<ChildRun> running;
    std::size_t next = 0;
    while (next < list.size() || !running.empty()) {
        while (next < list.size() && static_cast<int>(running.size()) < jobs)
            running.push_back(startChild(list[next++], false));
        bool reaped = false;
        for (auto it = running.begin(); it != running.end();) {
            const bool late = std::chrono::steady_clock::now() - it->started > std::chrono::seconds(120);
            if (late)
                ::kill(it->pid, SIGKILL);
            if (::waitpid(it->pid, &it->status, late ? 0 : WNOHANG) == it->pid) {
                it->timedOut = late;
                finishChild(*it);
                done.push_back(std::move(*it));
                it = running.erase(it);
                reaped = true;
            } else {
                ++it;
            }
        }
        if (!reaped)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done;
}

ChildRun runOne(const Case &c, bool watchReads)
{
    ChildRun run = startChild(c, watchReads);
    ::waitpid(run.pid, &run.status, 0);
    finishChild(run);
    return run;
}

// The last lines of the output, for a failure's message.
std::string tail(const std::string &output)
{
    return output.substr(output.size() - std::min<std::size_t>(output.size(), 2500));
}

// What is wrong with a case's run, or "" when nothing is.
std::string faultOf(const ChildRun &run, const std::set<std::string> &readByVisit)
{
    if (run.timedOut)
        return "no end within two minutes";
    if (WIFSIGNALED(run.status))
        return "killed by signal " + std::to_string(WTERMSIG(run.status));
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        return "exit status " + std::to_string(WEXITSTATUS(run.status)) + " (a sanitizer's report?)";
    if (run.output.find("runtime error:") != std::string::npos ||
        run.output.find("Sanitizer") != std::string::npos)
        return "a sanitizer's report";
    if (run.outcome.empty())
        return "the visit never reported";
    if (run.outcome == "exception")
        return "an exception escaped the game: " + run.message;
    const Case &c = run.c;
    if (REQUIRED.count(c.file)) {
        // Damage may leave it usable; otherwise the game ends saying why.
        if (c.damage == Damage::Removed && run.outcome != "ended")
            return "a required file missing, and the game did not end with a message";
        if (run.outcome != "ended" && run.outcome != "done")
            return "outcome " + run.outcome + " at " + run.stop;
        return "";
    }
    if (run.outcome != "done")
        return "outcome " + run.outcome + " at " + run.stop + (run.message.empty() ? "" : ": " + run.message);
    // A file the visit reads, missing, is reported under its name.
    if (c.damage == Damage::Removed && readByVisit.count(c.file) && !OPTIONAL.count(c.file) &&
        run.output.find(fs::path(c.file).filename().string()) == std::string::npos)
        return "the game read it, yet nothing reported it missing";
    return "";
}

// Every test ends in the locale the run started in, whatever it chose.
class BrokenDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char *locale = std::getenv("LC_ALL");
        hadLocale = locale != nullptr;
        savedLocale = locale ? locale : "";
    }
    void TearDown() override
    {
        if (hadLocale)
            setenv("LC_ALL", savedLocale.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    bool hadLocale = false;
    std::string savedLocale;
};

// The untouched data folder visited in every language the game ships, chosen
// through the system's locale as a player's desktop would: nothing is reported
// missing and no button's text is wider than the button.
TEST_F(BrokenDataTest, EveryLanguageVisitsEveryScreen)
{
    for (const std::string code : {"en", "pl", "de"}) {
        ASSERT_TRUE(fs::is_regular_file(gameFolder() / "localized" / code / "txt/name.txt")) << code;
        setenv("LC_ALL", (code + "_XX.UTF-8").c_str(), 1);
        const ChildRun run = runOne({"", Damage::Removed}, false);
        EXPECT_EQ(faultOf(run, {}), "") << code << "\n" << tail(run.output);
        EXPECT_EQ(run.stop, "done") << code;
        EXPECT_NE(run.output.find("Language: " + code + "\n"), std::string::npos) << code << " not spoken";
        EXPECT_NE(run.output.find("QUEST_NextLevel"), std::string::npos) << code << ": no level was won";
        for (const char *problem : {"BEYOND TEXT", "Napotkano problem", "Missing", "missing", "Couldn't",
                                    "NOT FOUND", "NO FILE", "OVERFLOW", "ERROR:"}) {
            const std::size_t at = run.output.find(problem);
            EXPECT_EQ(at, std::string::npos)
                << code << ": " << run.output.substr(at == std::string::npos ? 0 : at, 200);
        }
    }
}

TEST_F(BrokenDataTest, EveryDataFileRemovedHalvedOrGarbled)
{
    // The untouched data folder takes the visit all the way, and tells which
    // files the visit reads.
    const ChildRun control = runOne({"", Damage::Removed}, true);
    ASSERT_EQ(faultOf(control, {}), "") << tail(control.output);
    ASSERT_EQ(control.stop, "done");
    for (const char *shown : {"Level grid", "QUEST_NextLevel"})
        ASSERT_NE(control.output.find(shown), std::string::npos) << "the visit did not play: " << shown;
    ASSERT_GT(control.read.size(), 100u);

    const std::vector<Case> list = cases();
    ASSERT_FALSE(list.empty());
    if (!std::getenv("ORRENDALE_BROKEN_DATA")) {
        ASSERT_GE(list.size(), 50u * damages().size());
    }
    const char *jobsText = std::getenv("ORRENDALE_TEST_JOBS");
    const int jobs = jobsText ? std::max(1, std::atoi(jobsText)) : 2;
    std::map<std::string, int> outcomes;
    for (const ChildRun &run : runAll(list, jobs)) {
        ++outcomes[run.outcome];
        const std::string fault = faultOf(run, control.read);
        EXPECT_EQ(fault, "") << run.c.file << " " << damageName(run.c.damage) << "\n" << tail(run.output);
    }
    std::printf("Files broken: %zu, cases: %zu, files the visit reads: %zu; outcomes:", list.size() / damages().size(),
                list.size(), control.read.size());
    for (const auto &[outcome, count] : outcomes)
        std::printf(" %s %d", outcome.c_str(), count);
    std::printf("\n");
}

} // namespace
