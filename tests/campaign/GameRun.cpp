/*
 * Runs the real game on a headless back end for tests and plays it through scheduled input. The
 * back end subclass remembers the last message box so that the end-program handler can throw
 * GameEnded carrying it. FrameInput re-queues its pump on every event pump, counts presented
 * frames, and runs steps keyed by frame number. LevelHand turns the solver's moves into strokes,
 * trims them against the board, picks colours, and schedules drags through FrameInput::at.
 * ProgramFolder builds a temporary folder of linked data files and settings, installHeadless
 * enters it and installs the back end, and residentKb reads resident memory after freed memory is
 * returned.
 */
#include "GameRun.h"

#include "play/TGamePanel.h"
#include "play/TMainGame.h"
#include "puzzle/TLevel.h"
#include "puzzle/TTile.h"
#include "rules/PictureSolver.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <random>
#include <tuple>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Empties the address sanitizer's quarantine of freed blocks and gives free
// memory back to the system.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace campaign {

namespace {

// The headless back end, telling a message shown on the way out (a message
// box and then the end, with no input read between them) from one shown while
// the game went on.
class EndingBackend : public platform::HeadlessBackend {
public:
    EndingBackend() : HeadlessBackend(1024, 768) {}

    bool messageBox(const std::string &title, const std::string &text) override
    {
        // Into the output as well, where the reports of everything else go.
        std::printf("Message box: %s\n", text.c_str());
        std::fflush(stdout);
        lastMessage = text;
        // Set here and cleared by each pump, so a message counts as the ending message only when
        // no pump has come between it and the end.
        messageSincePump = true;
        return HeadlessBackend::messageBox(title, text);
    }
    void pumpEvents(platform::Input &input) override
    {
        messageSincePump = false;
        HeadlessBackend::pumpEvents(input);
    }

    std::string lastMessage;
    bool messageSincePump = false;
};

// Points at the back end handed over to platform::install; it is set by installHeadless and read
// by throwGameEnded.
EndingBackend *installed = nullptr;

[[noreturn]] void throwGameEnded()
{
    std::fflush(stdout);
    // An empty message when nothing was shown, or when a pump followed the last message box.
    throw GameEnded{installed && installed->messageSincePump ? installed->lastMessage : std::string()};
}

} // namespace

void FrameInput::start(std::function<void(platform::Input &)> handler)
{
    onFrame = std::move(handler);
    // Taking the current count means a frame presented before start is not counted as frame 1.
    lastPresented = backend.frames();
    frameCount = 0;
    backend.queue([this](platform::Input &input) { pump(input); });
}

void FrameInput::pump(platform::Input &input)
{
    // Listening goes on at every pump, whatever the step does.
    backend.queue([this](platform::Input &in) { pump(in); });
    // An unchanged count means no frame was presented since the last pump, so only the first of a
    // frame's pumps acts.
    if (backend.frames() == lastPresented)
        return;
    lastPresented = backend.frames();
    ++frameCount;
    // A sound device pulls a frame's worth of samples in the meantime; the
    // mixer lets go of finished voices (and their stream buffers) only then.
    if (backend.audio) {
        // 44100 / 60 gives 735 sample frames per video frame, and the buffer holds two channels,
        // so 1470 floats.
        constexpr int FRAMES = 44100 / 60;
        static float samples[FRAMES * 2];
        backend.audio(samples, FRAMES);
    }
    bool acted = false;
    // Keys are absolute frame numbers, and equal keys run in insertion order. A step scheduled
    // with at(0) from inside a running step is still due, so this loop runs it in the same pump.
    while (!steps.empty() && steps.begin()->first <= frameCount) {
        auto step = std::move(steps.begin()->second);
        steps.erase(steps.begin());
        step(input);
        acted = true;
    }
    // A frame that released a button is not also the frame of the next press.
    if (!acted && steps.empty() && onFrame)
        onFrame(input);
}

void FrameInput::at(int frames, std::function<void(platform::Input &)> step)
{
    // Called at frame 10, at(2) gets key 12. Called from onFrame, at(0) gets key 10, which runs at
    // frame 11 because onFrame runs after the loop.
    steps.emplace(frameCount + frames, std::move(step));
}

void FrameInput::click(float x, float y, int button)
{
    at(0, [=](platform::Input &input) {
        input.mouseMove(x, y);
        input.mouseDown(button);
    });
    // The button stays down through the next frame and goes up two frames after the press.
    at(2, [=](platform::Input &input) { input.mouseUp(button); });
}

void FrameInput::press(int key)
{
    // Down and up in the same pump.
    at(0, [key](platform::Input &input) {
        input.keyDown(key);
        input.keyUp(key);
    });
}

// Example: reveals at (0,2), (0,3), (0,4) give one stroke from column 2 to column 4. A following
// move at (1,4) starts a new stroke, because the stroke already runs along a row. A one-cell
// stroke may grow in any of the four directions.
std::deque<Stroke> strokesOf(const std::vector<puzzle::Deduction> &moves)
{
    std::deque<Stroke> strokes;
    for (const puzzle::Deduction &m : moves) {
        if (!strokes.empty()) {
            Stroke &s = strokes.back();
            // The next cell of the stroke's line, in the stroke's direction.
            const int dr = s.r1 - s.r0 > 0 ? 1 : s.r1 - s.r0 < 0 ? -1 : 0;
            const int dc = s.c1 - s.c0 > 0 ? 1 : s.c1 - s.c0 < 0 ? -1 : 0;
            const bool single = dr == 0 && dc == 0;
            const bool alongRow = m.row == s.r1 && std::abs(m.col - s.c1) == 1 && dr == 0 &&
                                  (single || m.col - s.c1 == dc);
            const bool alongCol = m.col == s.c1 && std::abs(m.row - s.r1) == 1 && dc == 0 &&
                                  (single || m.row - s.r1 == dr);
            if (s.layer == m.layer && s.reveal == m.reveal && (alongRow || alongCol)) {
                s.r1 = m.row;
                s.c1 = m.col;
                continue;
            }
        }
        strokes.push_back({m.layer, m.reveal, m.row, m.col, m.row, m.col});
    }
    return strokes;
}

// planned is set even when the solver fails, so hasPlan is true afterwards and plan is not
// retried.
std::string LevelHand::plan(const TMainGame &game)
{
    const puzzle::SolveReport report = puzzle::solvePicture(game.level->picture());
    planned = true;
    strokesDone = 0;
    strokes.clear();
    if (report.verdict != puzzle::Verdict::Solved)
        return puzzle::verdictName(report.verdict);
    strokes = strokesOf(report.moves);
    return "";
}

bool LevelHand::step(TMainGame &game)
{
    // Strokes over cells the game has settled meanwhile (a finished line
    // crosses its empty cells, a finished colour passes on) are left out.
    while (!strokes.empty() &&
           (game.isColorFinished(strokes.front().layer) || !trimToHidden(game, strokes.front())))
        strokes.pop_front();
    if (strokes.empty())
        return false;
    const Stroke stroke = strokes.front();
    // The stroke stays at the front, so the next step retries it once the colour has changed.
    // Digit keys start at 1 for layer 0.
    if (game.CurrentColor != stroke.layer && by == By::Keys) {
        input.press(KEY_0 + 1 + stroke.layer);
        // The empty step keeps the queue non-empty for two frames, and onFrame (which calls step)
        // waits until the queue is empty.
        input.at(2, [](platform::Input &) {});
        return true;
    }
    // The shoulder moves to the next colour only, so several steps may pass before the wanted
    // layer is selected.
    if (game.CurrentColor != stroke.layer && by == By::Pad) {
        input.at(0, [](platform::Input &in) {
            in.padDown(PAD_RB);
            in.padUp(PAD_RB);
        });
        input.at(2, [](platform::Input &) {});
        return true;
    }
    if (game.CurrentColor != stroke.layer) {
        // On the colour shown inside the orb.
        const auto &orb = TColorsPanel::orbPositions[static_cast<std::size_t>(stroke.layer)];
        const float w = static_cast<float>(ImageWidth(TColorsPanel::colorImage));
        const float h = static_cast<float>(ImageHeight(TColorsPanel::colorImage));
        input.click(TColorsPanel::originX + static_cast<float>(orb[0]) + 6 + w / 2,
                    TColorsPanel::originY + static_cast<float>(orb[1]) + 5 + h / 2);
        return true;
    }
    // Popped only once the selected colour matches, so each stroke is dragged exactly once.
    strokes.pop_front();
    ++strokesDone;
    drag(game, stroke);
    return true;
}

bool LevelHand::mistake(TMainGame &game)
{
    // Finds a cell that has no tile in any layer and is still hidden in the selected layer:
    // revealing it cannot be right.
    const TLevel &level = *game.level;
    const int layer = game.CurrentColor;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            bool empty = true;
            for (int l = 0; l < level.layers(); ++l)
                empty = empty && level.getTile(l, r, c)->isTile == 0;
            if (empty && level.getTile(layer, r, c)->state == TILE_HIDDEN) {
                drag(game, {layer, true, r, c, r, c});
                return true;
            }
        }
    return false;
}

// Walks from the start cell to the end cell and shrinks the stroke to its first and last hidden
// cells. Example: for a stroke over columns 0 to 4 where columns 0 and 4 are settled, the stroke
// becomes columns 1 to 3. Returns false, leaving the stroke as it was, when no cell is hidden.
bool LevelHand::trimToHidden(const TMainGame &game, Stroke &s) const
{
    const TLevel &level = *game.level;
    const int dr = s.r1 > s.r0 ? 1 : s.r1 < s.r0 ? -1 : 0;
    const int dc = s.c1 > s.c0 ? 1 : s.c1 < s.c0 ? -1 : 0;
    std::optional<std::pair<int, int>> first, last;
    for (int r = s.r0, c = s.c0;; r += dr, c += dc) {
        if (level.getTile(s.layer, r, c)->state == TILE_HIDDEN) {
            if (!first)
                first = {r, c};
            last = {r, c};
        }
        if (r == s.r1 && c == s.c1)
            break;
    }
    if (!first)
        return false;
    std::tie(s.r0, s.c0) = *first;
    std::tie(s.r1, s.c1) = *last;
    return true;
}

void LevelHand::drag(TMainGame &game, const Stroke &s)
{
    TLevel &level = *game.level;
    const int dr = s.r1 > s.r0 ? 1 : s.r1 < s.r0 ? -1 : 0;
    const int dc = s.c1 > s.c0 ? 1 : s.c1 < s.c0 ? -1 : 0;
    for (int r = s.r0, c = s.c0;; r += dr, c += dc) {
        const TTile *tile = level.getTile(s.layer, r, c);
        // Coins are counted from the board as it stands when the drag is scheduled, before the
        // input reaches the game.
        if (s.reveal && tile->state == TILE_HIDDEN && tile->isTile != 0 && tile->isCoin)
            ++coinsFound;
        if (r == s.r1 && c == s.c1)
            break;
    }
    ++strokesMade;
    if (by != By::Mouse) {
        // To the first cell, hold, to the last, let go.
        cursorTo(game, s.r0, s.c0, 0);
        const bool pad = by == By::Pad;
        // The X key for crosses, with Space for reveals.
        const int key = s.reveal ? KEY_SPACE : KEY_A + ('X' - 'A');
        const int button = s.reveal ? PAD_A : PAD_B;
        input.at(1, [=](platform::Input &in) {
            if (pad)
                in.padDown(button);
            else
                in.keyDown(key);
        });
        // The cursor stands on the first cell by then.
        const int dr = s.r1 - s.r0, dc = s.c1 - s.c0;
        input.at(2, [=](platform::Input &in) {
            // Vertical moves come first, then horizontal ones. A stroke lies along one line, so
            // one of the two counts is zero.
            for (int k = 0; k < std::abs(dr) + std::abs(dc); ++k) {
                const bool down = k < std::abs(dr) ? dr > 0 : false;
                const bool right = dc > 0;
                const int move = k < std::abs(dr) ? (down ? 0 : 1) : (right ? 2 : 3);
                const int keys[] = {KEY_DOWN, KEY_UP, KEY_RIGHT, KEY_LEFT};
                const int pads[] = {PAD_DOWN, PAD_UP, PAD_RIGHT, PAD_LEFT};
                if (pad) {
                    in.padDown(pads[move]);
                    in.padUp(pads[move]);
                } else {
                    in.keyDown(keys[move]);
                    in.keyUp(keys[move]);
                }
            }
        });
        input.at(4, [=](platform::Input &in) {
            if (pad)
                in.padUp(button);
            else
                in.keyUp(key);
        });
        // Waits one more frame after the release before onFrame is asked again.
        input.at(5, [](platform::Input &) {});
        return;
    }
    const auto centre = [&](int r, int c) {
        const TTile *tile = level.getTile(s.layer, r, c);
        // Pixel centre of the cell, from the tile's position and the level's tile size.
        return std::pair{tile->x + level.GetTileWidth() / 2, tile->y + level.GetTileHeight() / 2};
    };
    const auto [fx, fy] = centre(s.r0, s.c0);
    const auto [tx, ty] = centre(s.r1, s.c1);
    // Left button for a reveal, right button for a cross.
    const int button = s.reveal ? 1 : 2;
    // Over the first cell, press, over the last, hold a frame, release.
    input.at(0, [=](platform::Input &in) { in.mouseMove(fx, fy); });
    input.at(1, [=](platform::Input &in) { in.mouseDown(button); });
    input.at(2, [=](platform::Input &in) { in.mouseMove(tx, ty); });
    input.at(4, [=](platform::Input &in) { in.mouseUp(button); });
    input.at(5, [](platform::Input &) {});
}

void LevelHand::cursorTo(TMainGame &game, int r, int c, int frame)
{
    // The distance is taken from the game's cursor when the presses are scheduled, not when they
    // run.
    const int dr = r - game.cursorR, dc = c - game.cursorC;
    const bool pad = by == By::Pad;
    input.at(frame, [=](platform::Input &in) {
        const auto press = [&](int key, int button, int times) {
            for (int k = 0; k < times; ++k) {
                if (pad) {
                    in.padDown(button);
                    in.padUp(button);
                } else {
                    in.keyDown(key);
                    in.keyUp(key);
                }
            }
        };
        press(dr > 0 ? KEY_DOWN : KEY_UP, dr > 0 ? PAD_DOWN : PAD_UP, std::abs(dr));
        press(dc > 0 ? KEY_RIGHT : KEY_LEFT, dc > 0 ? PAD_RIGHT : PAD_LEFT, std::abs(dc));
    });
}

ProgramFolder::ProgramFolder(const std::filesystem::path &programSource)
{
    namespace fs = std::filesystem;
    // The process id plus a random number keeps concurrent runs in separate folders.
    rootPath = fs::temp_directory_path() /
               ("orrendale-run-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device()()));
    fs::create_directories(rootPath);
    const fs::path gameSource = programSource / "Game";
    if (fs::exists(programSource / "noSounds.txt"))
        fs::copy_file(programSource / "noSounds.txt", rootPath / "noSounds.txt");
    // Links to the files, not to the folder, so a test can replace any one of them.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(gameSource)) {
        const fs::path target = rootPath / "Game" / entry.path().lexically_relative(gameSource);
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        // Hard links where the folders share a file system: opening one is
        // then seen in the program folder, which the broken-data test watches.
        std::error_code linked;
        fs::create_hard_link(entry.path(), target, linked);
        // A hard link fails across file systems, among other cases. The symbolic link is made with
        // the throwing overload, so its failure ends the constructor with an exception.
        if (linked)
            fs::create_symlink(entry.path(), target);
    }
    fs::create_directories(userFolder() / "Data");
    std::ofstream(userFolder() / "Data/settings.txt")
        << "settings {\n\tfullscreen = 0\n\tcustomMouse = 0\n\tratio = 0\n"
           "\tsoundVolume = 5\n\tmusicVolume = 5\n}\n";
}

ProgramFolder::~ProgramFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(rootPath, ignored);
}

platform::HeadlessBackend &installHeadless(const ProgramFolder &folder)
{
    // Changes the process's working directory, which the caller has to restore.
    std::filesystem::current_path(folder.root());
    // The per-user folder is looked up under this variable, so it lands inside the program folder.
    setenv("XDG_DATA_HOME", (folder.root() / "home").c_str(), 1);
    auto backend = std::make_unique<EndingBackend>();
    installed = backend.get();
    installed->setClock(100000);
    installed->recordDraws = false;
    platform::install(std::move(backend));
    // From here on, ending the program unwinds through throwGameEnded instead of leaving the
    // process.
    SetEndProgramHandler(throwGameEnded);
    ResetGameTime();
    return *installed;
}

long residentKb()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm is resident pages. With 4096-byte pages, 1000 pages give 1000 × 4
    // = 4000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace campaign
