#pragma once

#include "platform/Platform.h"
#include "play/TGamePanel.h"
#include "screen/SceneCache.h"
#include "screen/StillCache.h"
#include "screen/TEkran.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TBackground;
class THint;
class TLevel;
class TParticlePackage;
class TTile;

// The particles of the play screen (the amulet's burst), 1000 a blend mode.
extern std::unique_ptr<TParticlePackage> gameParticles;

// Play screen states.
constexpr int GAME_BEGIN = 0;         // tiles appear, then clues fade in
constexpr int GAME_NORMAL = 1;        // play
constexpr int GAME_WIN = 2;           // the picture is shown, then the summary opens
constexpr int GAME_LOSE = 3;          // tiles fall, then the lose screen opens
constexpr int GAME_AMULETH = 4;       // a hint spark is flying to its tile
constexpr int GAME_GADKA_SZMATKA = 5; // a story talk before the first level of a stage
constexpr int GAME_IN_KINGDOM = -500; // no update runs while the player is in the kingdom

// The play screen: one level from its appearance to the win or the loss. It
// turns hovering and straight-line drags over the grid into tile actions on
// the layer of the selected colour, keeps that colour's clues up to date,
// counts time, detects the win, and draws everything in a fixed order.
// Its member functions are spread over source files by job, named below; its
// state stays in one class, since the HUD, the tutorial and the tests read it.
class TMainGame : public TEkran {
public:
    // The screen and its states (TMainGame.cpp).
    TMainGame();
    ~TMainGame() override;

    int setup() override;
    int update() override;
    // Runs the screen; returns the flow code: 1 main menu, 4 stage screen, 102
    // next level, 105 restart, 201 and 202 (developer keys).
    int mainLoop();
    void _updateState_BEGIN();
    void _updateState_NORMAL();
    void _updateState_WIN();
    void _updateState_LOSE();
    void _updateState_AMULETH();
    void _updateState_GADKA_SZMATKA();
    void _updateState();
    void _updateNumbersAlpha();
    void _updateTilesAlpha();
    void _updatePanel();

    // Installing a level and entering the screen (TMainGameLevel.cpp).
    // Installs a level before the screen is entered. A level the HUD cannot
    // show (more than four colours) is refused with a report: 0, and the
    // screen keeps no level. 1 when installed.
    int SetData(std::shared_ptr<TLevel> newLevel);
    // Installs one of the player's own pictures (the collection): played over
    // stage scene `scene` (0..7), its win recorded under `pictureName` and not in
    // the campaign, and the way on after it leads back to the collection.
    int SetOwnPicture(std::shared_ptr<TLevel> newLevel, const String &pictureName, const String &title, int scene);
    void _prepareGUI_Aspect();
    void _prepareGUI_Normal();
    void _prepareGUI();
    void _prepareSelf();
    void _prepareFantomTiles();
    void _prepareFantomTilesAfterGadgkaSzmatka();
    void _prepareFirstTalk();
    void _prepareBegin();
    void prepare();
    int GetBackgroundInd() const;

    // The grid's input by mouse, keys and controller (TMainGameInput.cpp).
    void _updateKeys();
    // The grid's keys pressed while it does not play (the clues fading in, the
    // amulet striking, the level ending) are dropped: none acts once play resumes.
    void _dropGridKeys();
    void _updateTileOver();
    void _updateHoldingTiles();
    std::vector<TTile *> CreateVerticalTilesList(int col, int fromRow, int toRow);
    std::vector<TTile *> CreateHorizontalTilesList(int row, int fromCol, int toCol);
    void CreateHoldingList();
    void TilesShow(const std::vector<TTile *> &tiles);
    void TilesX(const std::vector<TTile *> &tiles);
    void HoldRelease();
    void HoldClear();
    int isTutorialNotAllowingToClickTiles() const { return 0; }

    // The view of a grid too large for the play area (TMainGameView.cpp): zoom,
    // pan and the overview, then the tiles and clues laid out again.
    void _updateView();
    // Moves the view the least way that shows the tile (a hint's target).
    void moveViewTo(const TTile &tile);
    // Where the view stands, for scripts driving the game: printed when a level
    // with a view starts and whenever the view comes to rest after moving.
    void printView() const;
    // The selected layer's tile under the pointer within the view, or null.
    TTile *tileAtPointer() const;

    // Clues, colours, the clock, the win and the loss (TMainGameBookkeeping.cpp).
    void _updateNumbers();
    void _updateTime();
    void _updateWinCheck();
    void Win();
    void Lose();
    int isColorFinished(int i) const;
    void SetNextColor();
    void SetNextUnfinishedColor();
    void SetCurrentColor(int i);
    std::vector<int> CreateUnfinishedColorsList() const;
    String GetTimeString() const;
    int isTimeWithoutAnyMoveElapsed(int s) const { return NoMoveTime >= s ? 1 : 0; }

    // Hints, the amulet and coins (TMainGameHints.cpp).
    std::vector<TTile *> GetUnplayedTiles(int n);
    std::vector<TTile *> GetUnplayedTilesOfCurrentColor(int n);
    std::vector<TTile *> GetUnplayedMarks(int n);
    void UseAmuleth();
    void UseHint();
    void AddRes(int x, int y, int delay);

    // The ways off the screen (TMainGameNavigation.cpp).
    void GoMenu();
    void GoKingdom();
    void GoNextLevel();
    void GoPrevLevel();
    int isKingdomUpgradeAvailable() const;
    // The result code the play screen leaves with, for an own picture: "next"
    // goes back to the collection, "restart" plays the picture again.
    int ownPictureResult(int code) const;

    // The developer's keys and layout editor (TMainGameDeveloper.cpp).
    // The developer keys, tested after each frame while the cheat flag is set.
    void developerKeys();
    void _updateMOVING();

    // Drawing (TMainGameDraw.cpp).
    int draw() override;
    void _drawBack();
    void _drawHolded();
    void _drawFrame();
    void _drawTilesStepLines();
    void _drawTiles();
    void _drawNumbersBack();
    void _drawNumbers();
    void _drawHint();
    void _drawPanel(float f);
    void _drawRes();
    void _drawPackage();
    void _drawTalk();
    void _drawCursor();
    // A zoomable level's guide lines, highlighted lines and overview (TMainGameViewDraw.cpp).
    void _drawViewGuides();
    void _drawViewHighlight();
    void _drawOverview();
    void _drawViewNumbers();
    void SetTileRGB(int i) const;
    void SetCurrentTileRGB() const;
    void SetProperTileScale() const;

    TGamePanel panel;
    TImagePtr ramka;
    TImageFontPtr TitleFont;
    int state = GAME_BEGIN;
    int NoMoveTime = 0;
    std::shared_ptr<TLevel> level;
    // The own picture being played and its shown name; both empty in the campaign.
    String ownPicture;
    String ownTitle;
    TTile *overTile = nullptr;
    std::array<TImagePtr, 8> holdImg;
    TImagePtr numberBack;
    TImagePtr numberDiv;
    std::array<TImagePtr, 8> FrameImg;
    int CurrentColor = 0;
    TBackground *BackGround = nullptr;
    // The scene behind the grid, repainted at a lower rate in the light detail set.
    SceneCache sceneCache;
    // The grid's cells, drawn from a picture while none of them changes.
    StillCache gridCache;
    std::uint64_t gridKey() const;
    std::unique_ptr<THint> hint;
    float numbersBackA = 0, dNumbersBackA = 0;
    int holded = 0; // 0 none, 1 left button, 2 right button
    // The keyboard's cell cursor (or a controller's), and whether the drag under
    // way is the keys' (Space or X held) rather than the mouse's.
    int cursorR = 0, cursorC = 0;
    bool keyHold = false;
    // The view's drags under way: the middle button's (from its last point) and
    // the left button's on the overview; the cursor cell the view followed last.
    bool middleDrag = false, overviewDrag = false;
    float middleX = 0, middleY = 0;
    int followedR = 0, followedC = 0;
    bool viewMoving = false; // the view moved in the last frame
    // The overview's picture, kept while no cell changes.
    StillCache overviewCache;
    TTile *startingTIle = nullptr;
    std::vector<TTile *> holdedTiles;
    std::array<int, 4> ColorsFinished{};
    int secondTime = 0;
    int BeginPhase = 0;
    int LoseTime = 0;
    bool isShown = false; // while mainLoop runs

private:
    // One frame of the loop: clear, update, draw, present.
    void runFrame();
    // Lose() has run for this level.
    bool lost = false;
    // The stage element of the scene SetData chose (every tile's cover asks for it).
    int backgroundElement = 3;
    // The cells _drawTiles draws this frame, kept to reuse its storage.
    std::vector<std::pair<int, int>> drawnCells;
};

extern std::unique_ptr<TMainGame> mainGame;
