#pragma once

#include "platform/HeadlessBackend.h"
#include "platform/Input.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TMainGame;
namespace puzzle {
struct Deduction;
}

// The whole game on the headless back end, as the program runs it: a program
// folder of its own (a Game/ data folder and a private per-user folder), the
// real start-up and the real screens with their own loops. Input reaches the
// screens one frame at a time through FrameInput. Ending the program throws
// GameEnded instead of leaving the process.
namespace campaign {

struct GameEnded {
    std::string message; // what the ending showed the player ("" for none)
};

// Input handed to the screens frame by frame. The screens pump events three
// times a frame; the first pump after a frame was presented runs the steps
// due in that frame, or, when none is waiting, asks onFrame what to do. It
// also pulls a frame's worth of sound from the mixer, as a device would.
class FrameInput {
public:
    explicit FrameInput(platform::HeadlessBackend &backend) : backend(backend) {}

    // Starts listening; onFrame runs in every frame with nothing else to do.
    void start(std::function<void(platform::Input &)> onFrame);
    // Runs step `frames` frames after the current one (0: in this frame).
    void at(int frames, std::function<void(platform::Input &)> step);
    // A left (1) or right (2) click: pointer and button down now, up two frames later.
    void click(float x, float y, int button = 1);
    // A key pressed and released in this frame.
    void press(int key);
    // Frames presented since start.
    int frame() const { return frameCount; }

private:
    void pump(platform::Input &input);

    platform::HeadlessBackend &backend;
    std::function<void(platform::Input &)> onFrame;
    std::multimap<int, std::function<void(platform::Input &)>> steps;
    int lastPresented = -1;
    int frameCount = 0;
};

// One stroke of the mouse over cells of one layer: a reveal (left button) or a
// cross (right button) from one cell to another along a row or a column.
struct Stroke {
    int layer = 0;
    bool reveal = true;
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
};

// The solver's moves as a player makes them: consecutive moves of one kind on
// neighbouring cells of one line become one stroke.
std::deque<Stroke> strokesOf(const std::vector<puzzle::Deduction> &moves);

// A player's hand on the play screen: it solves the level with the level
// solver's moves, picking each stroke's colour on its orb and dragging the
// mouse over the stroke's cells, and makes mistakes when asked.
class LevelHand {
public:
    // The mouse, the keyboard (the cursor with the arrows, Space and X held
    // along a stroke, 1 to 3 for colours) or a controller (the D-pad, A and B
    // held, the right shoulder for the next colour).
    enum class By { Mouse, Keys, Pad };
    explicit LevelHand(FrameInput &input, By by = By::Mouse) : input(input), by(by) {}

    // Plans the strokes for the level on the play screen; the solver's verdict
    // when it cannot settle every cell ("" when it can).
    std::string plan(const TMainGame &game);
    bool hasPlan() const { return planned; }
    void forget() { planned = false; }
    // Starts the next thing to do in a frame of play: a click on an orb or a
    // stroke. False when no stroke is left.
    bool step(TMainGame &game);
    // Reveals a hidden cell of the selected colour that holds no colour at
    // all: a mistake. False when no such cell is left.
    bool mistake(TMainGame &game);

    int strokesDone = 0; // in this plan
    int strokesMade = 0; // in all
    int coinsFound = 0;  // coin cells uncovered by the reveals made

private:
    bool trimToHidden(const TMainGame &game, Stroke &stroke) const;
    void drag(TMainGame &game, const Stroke &stroke);
    // Presses that take the cursor from where it stands to (r, c), all in one frame.
    void cursorTo(TMainGame &game, int r, int c, int frame);

    FrameInput &input;
    By by;
    std::deque<Stroke> strokes;
    bool planned = false;
};

// A program folder under the temporary folder, removed again by the destructor.
class ProgramFolder {
public:
    // Game/ links to every file of the built data folder in `programSource`
    // (hard links when they can be, else symbolic ones), and
    // its noSounds.txt is copied when it has one (a build without sounds); the
    // per-user folder holds settings for a 1024 x 768 window.
    explicit ProgramFolder(const std::filesystem::path &programSource);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    const std::filesystem::path &root() const { return rootPath; }
    std::filesystem::path game() const { return rootPath / "Game"; }
    std::filesystem::path userFolder() const { return rootPath / "home/brackenmoor/Orrendale"; }

private:
    std::filesystem::path rootPath;
};

// Installs a headless back end for a 1024 x 768 desktop that records no draw
// calls (a long run would keep them all), makes ending the program throw
// GameEnded with the message shown last, and enters the folder.
platform::HeadlessBackend &installHeadless(const ProgramFolder &folder);

// Resident memory of this process, in kB, once freed memory has gone back to
// the system (under the address sanitizer, once its quarantine of freed blocks
// is emptied too): what the game holds, not what the allocator keeps in hand.
long residentKb();

} // namespace campaign
