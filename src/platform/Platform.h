#pragma once

#include "platform/Strings.h"
#include "platform/TList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The services the game asks of the machine: a 2D drawing layer with one
// global render state and a virtual resolution, images and fonts, a sound mixer,
// polled input, time, random numbers, files and a console. Every operation
// forwards to the installed back end (real window or headless); game code never
// talks to SDL, OpenGL or a decoder itself.

namespace platform {
class Texture;
struct Footprint;
class Backend;
class FontFace;
class SoundData;
class Voice;
}

// Errors the services raise (unreadable text files, failed saves). The game
// catches them only where it says so.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An array of RGBA pixels in memory, rows top to bottom.
struct TPixmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes, R G B A
    bool hasAlpha = true;             // false for JPEG and 24-bit PNG sources
};

// A picture ready to draw: one or more frames of equal size and a handle (the
// point placed at the drawing position, pivot of rotation and scale).
struct TImage {
    int width = 0;  // of one frame
    int height = 0;
    int frames = 1;
    float handleX = 0;
    float handleY = 0;
    int flags = 0; // resolved: IMAGE_DEFAULT_FLAGS never stays here
    String url;
    // The texture holding the pixels: the picture's own, or a page it shares
    // with other small pictures, with its top-left pixel at (pageX, pageY).
    std::shared_ptr<platform::Texture> texture;
    int pageX = 0;
    int pageY = 0;
    // The pixels, kept only while no texture could be made (no back end yet, or
    // one that needs its display first); the texture is made at the first draw.
    std::shared_ptr<const TPixmap> pendingPixels;
    // For a picture too large for a page: where it has visible pixels, known
    // once its pixels were decoded (platform/Footprint.h).
    std::shared_ptr<platform::Footprint> footprint;
};

// A TrueType font rasterised at one pixel size.
struct TImageFont {
    std::shared_ptr<platform::FontFace> face;
};

// A decoded (or streamed) sound and its loop flag.
struct TSound {
    std::shared_ptr<platform::SoundData> data;
    bool loop = false;
};

// One voice of the mixer holding a sound.
struct TChannel {
    std::shared_ptr<platform::Voice> voice;
};

using TImagePtr = std::shared_ptr<TImage>;
using TImageFontPtr = std::shared_ptr<TImageFont>;
using TSoundPtr = std::shared_ptr<TSound>;
using TChannelPtr = std::shared_ptr<TChannel>;
using TPixmapPtr = std::shared_ptr<TPixmap>;

// Image flags. The game passes 6 for filtered + mipmapped pictures, and -1 for
// the default, masked + filtered; the layer hands the resolved bits to the back end.
constexpr int IMAGE_MASKED = 1;
constexpr int IMAGE_FILTERED = 2;
constexpr int IMAGE_MIPMAPPED = 4;
constexpr int IMAGE_DEFAULT_FLAGS = -1; // masked + filtered

// Blend modes.
constexpr int BLEND_MASK = 1;
constexpr int BLEND_SOLID = 2;
constexpr int BLEND_ALPHA = 3;
constexpr int BLEND_LIGHT = 4;
constexpr int BLEND_SHADE = 5;
// Draws a picture whose colour is already multiplied by its coverage: a canvas.
constexpr int BLEND_PREMULTIPLIED = 6;

// Sound flags.
constexpr int SOUND_LOOP = 1;

// Key codes the game tests (Windows virtual-key numbering).
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_PAGEUP = 33;
constexpr int KEY_PAGEDOWN = 34;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;
constexpr int KEY_DELETE = 46;
constexpr int KEY_ADD = 107;      // the numeric pad's + and -
constexpr int KEY_SUBTRACT = 109;
constexpr int KEY_PLUS = 187;     // the main keys' = / + and -
constexpr int KEY_MINUS = 189;
constexpr int KEY_0 = 48; // digits 48..57, letters 65..90
constexpr int KEY_A = 65;
constexpr int KEY_F1 = 112; // F1..F12 are 112..123
constexpr int KEY_F4 = 115;
constexpr int KEY_LSHIFT = 160;
constexpr int KEY_RSHIFT = 161;
constexpr int KEY_LCONTROL = 162;
constexpr int KEY_RCONTROL = 163;
constexpr int KEY_LALT = 164;
constexpr int KEY_RALT = 165;
constexpr int KEY_SHIFT = 16; // either Shift
constexpr int KEY_CONTROL = 17;

// Game controller buttons, the same whatever the controller: the face buttons
// by their places (A below, B right, X left, Y above), shoulders, Start, Back,
// and the directions of the D-pad and the left stick together.
constexpr int PAD_A = 0;
constexpr int PAD_B = 1;
constexpr int PAD_X = 2;
constexpr int PAD_Y = 3;
constexpr int PAD_LB = 4;
constexpr int PAD_RB = 5;
constexpr int PAD_START = 6;
constexpr int PAD_BACK = 7;
constexpr int PAD_UP = 8;
constexpr int PAD_DOWN = 9;
constexpr int PAD_LEFT = 10;
constexpr int PAD_RIGHT = 11;
constexpr int PAD_BUTTONS = 12;
// Past the buttons that stand for keys: the triggers and the right stick's
// directions, read as buttons held while pulled or pushed past half-way.
constexpr int PAD_LT = 12;
constexpr int PAD_RT = 13;
constexpr int PAD_RS_UP = 14;
constexpr int PAD_RS_DOWN = 15;
constexpr int PAD_RS_LEFT = 16;
constexpr int PAD_RS_RIGHT = 17;

// ---- Window, frame and virtual resolution -------------------------------------

void SelectDriver(int driver, int flags);
// depth 0 opens a window whose drawable area is width x height; depth 32 goes
// full screen. Returns false (Null) when the mode cannot be opened.
bool OpenDisplay(int width, int height, int depth, int hertz, int flags);
void CloseDisplay();
void SetAppTitle(const String &title);
void SetWindowIconPixmap(const TPixmap &icon);
int DisplayWidth();
int DisplayHeight();
int DesktopWidth();
int DesktopHeight();
// The open display's pixels are filled by the processor, not a graphics card.
bool IsSoftwareRenderer();
void SetVirtualSize(float w, float h);
float VirtualWidth();
float VirtualHeight();
float MouseVirtualX();
float MouseVirtualY();
void Cls();
// Presents the frame; sync -1 holds the frame rate to 60 Hz.
void Flip(int sync);
TPixmapPtr GrabPixmap(int x, int y, int w, int h);
// Throws PlatformError when the file cannot be written.
void SavePng(const TPixmap &pixmap, const String &url, int compression);

// ---- Render state --------------------------------------------------------------

void SetColor(int r, int g, int b);
void GetColor(int &r, int &g, int &b);
void SetAlpha(float a);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetRotation(float degrees);
float GetRotation();
void SetScale(float sx, float sy);
// White, alpha blending, no rotation, scale 1 and the given alpha: the state most
// drawing starts from.
void SetPlainState(float alpha = 1);
void GetScale(float &sx, float &sy);
void SetOrigin(float x, float y);
void GetOrigin(float &x, float &y);
void SetViewport(int x, int y, int w, int h);
void GetViewport(int &x, int &y, int &w, int &h);
void SetClsColor(int r, int g, int b);
void GetClsColor(int &r, int &g, int &b);
void SetLineWidth(float w);
float GetLineWidth();

// ---- Drawing (virtual pixels, through the drawing transform) --------------------

void DrawImage(const TImagePtr &image, float x, float y, int frame = 0);
void DrawImageRegion(const TImagePtr &image, float x, float y, float w, float h, float sx, float sy,
                     float sw, float sh, float hx = 0, float hy = 0, int frame = 0);
void DrawRect(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2, int lastPixel = 1);
void DrawOval(float x, float y, float w, float h);
void DrawText(const String &text, float x, float y);

// ---- Canvases: pictures drawn into -------------------------------------------------

// A picture of w x h real pixels that drawing can go into, filtered when drawn
// scaled; Null when the back end has none (the caller then draws onto the screen).
TImagePtr CreateCanvas(int w, int h);
// How a canvas is begun: cleared to transparent; keeping its pixels; or
// keeping them to be repainted, every pass drawing everything within its
// viewport afresh (a band of a cached scene), so that a back end may fill
// only the parts whose shapes or pictures changed since the last pass over
// the same viewport.
constexpr int CANVAS_CLEAR = 0;
constexpr int CANVAS_KEEP = 1;
constexpr int CANVAS_REPAINT = 2;
// Drawing goes into the canvas, begun as `start` says, whose whole area shows
// the virtual space virtualW x virtualH; the rest of the render state is kept.
// Draw the canvas with BLEND_PREMULTIPLIED: it then shows what drawing the same
// shapes onto the screen would have. A canvas may be begun inside another
// (a few deep); EndCanvas goes back to the outer one. False (drawing stays
// where it was) when the canvas cannot be drawn into.
bool BeginCanvas(const TImagePtr &canvas, float virtualW, float virtualH, int start = CANVAS_CLEAR);
// Back to the screen, with its virtual size and viewport as they were.
void EndCanvas();
// True when the canvas's pixels are gone (the display was replaced).
bool CanvasLost(const TImagePtr &canvas);

// ---- Images and fonts ------------------------------------------------------------

// PNG or JPEG; Null when missing or unreadable. flags -1 = masked + filtered.
TImagePtr LoadImage(const String &url, int flags = IMAGE_DEFAULT_FLAGS);
// Decodes a PNG or JPEG into pixels (no masking); Null when missing or unreadable.
TPixmapPtr LoadPixmap(const String &url);
// A picture a player brings, PNG or JPEG, decoded from memory without ever asking
// for more than it can hold: the size its header declares is checked first (at
// most FOREIGN_MAX_SIDE a side and FOREIGN_MAX_PIXELS pixels, and no more pixels
// than a file of its length can hold), so a huge or lying header is refused before
// anything is decoded. A JPEG whose shorter side is at least 8 x `reduceTo` pixels
// is decoded at 1/2, 1/4 or 1/8 of its size (never below that), turned upright
// by its EXIF orientation, CMYK and YCCK made RGB. Its work is bounded: the
// first sign of damage or a few hundred progressive scans stop it. On failure
// the pixmap is left empty and `reason` says why in plain English. Safe on any
// thread: it touches no global and no back end.
constexpr int FOREIGN_MAX_SIDE = 12000;
constexpr long long FOREIGN_MAX_PIXELS = 50'000'000;
// Why a player's picture was refused, as a kind and its details (the numbers of
// `reason`, in order), so a screen can word it in the player's language.
enum class PictureFault {
    None,
    EmptySize,        // -
    TooLarge,         // size, the largest side, the most millions of pixels
    LargerThanFile,   // size, the file's bytes
    PngHeader,        // -
    PngBroken,        // -
    JpegTooManyScans, // the scan limit
    JpegBroken,       // -
    JpegHeader,       // -
    NotAPicture,      // -
};
struct PictureRefusal {
    PictureFault fault = PictureFault::None;
    std::vector<std::string> details;
};
bool DecodeForeignPicture(const std::vector<std::uint8_t> &bytes, int reduceTo, TPixmap &out, std::string &reason,
                          PictureRefusal *refusal = nullptr);
// A picture made from pixels in memory (masking applies as for files).
TImagePtr CreateImage(const TPixmap &pixmap, int flags = IMAGE_DEFAULT_FLAGS);
void SetPivot(const TImagePtr &image, float x, float y);
void CenterPivot(const TImagePtr &image);
int ImageWidth(const TImagePtr &image);
int ImageHeight(const TImagePtr &image);

// Rasterises a TrueType file at a pixel size; Null on failure.
TImageFontPtr LoadFont(const String &url, int size, int style = 4);
// Null selects the built-in font.
void SetFont(const TImageFontPtr &font);
TImageFontPtr GetFont();
int TextWidth(const String &text);
int TextHeight(const String &text);
// Whether the font has a glyph of its own for the character (the built-in font
// when font is Null). A character it lacks would draw nothing.
bool FontHasCharacter(const TImageFontPtr &font, char16_t character);

// ---- Sound -------------------------------------------------------------------------

// OGG Vorbis or WAV; flags bit 1 loops. Null when missing.
TSoundPtr LoadSound(const String &url, int flags = 0);
// A channel holding the sound paused at its start; Null for a Null sound.
TChannelPtr PrepareChannel(const TSoundPtr &sound);
void ResumeChannel(const TChannelPtr &channel);
void PauseChannel(const TChannelPtr &channel);
void StopChannel(const TChannelPtr &channel);
bool IsChannelPlaying(const TChannelPtr &channel);
void SetChannelVolume(const TChannelPtr &channel, float volume);
void SetChannelRate(const TChannelPtr &channel, float rate);

// ---- Input and application state -------------------------------------------------

void PumpEvents();
int KeyHits(int code);
// The hits KeyHits would give, left for it: for a reader that only looks.
int KeyWaiting(int code);
// Of the hits KeyHits would give, those pressed with a Shift key down; not cleared.
int KeyShiftedHits(int code);
bool KeyHeld(int code);
int NextTypedChar();
void ClearKeys();
int MouseHits(int button);
bool MouseHeld(int button);
int WheelPosition();
void ClearMouse();
void ShowPointer();
void HidePointer();
bool IsInactive();
// True once after a close request; reading clears it.
bool CloseRequested();
// Game controller buttons (PAD_ numbers), read like keys.
int PadHits(int button);
bool PadHeld(int button);
// A controller plugged in (connected, with its name) or out since the last
// call; false when nothing changed.
bool NextPadNotice(bool &connected, String &name);
// Running counts that reading never clears: presses of keys (modifiers left
// out) and pad buttons, and the mouse's moves, presses and wheel turns. Two
// readings tell whether anything happened in between.
long long InputPresses();
long long MouseActivity();
// A key pressed or released as if on the keyboard.
void SendKey(int code, bool down);

// ---- Time, random numbers, math ------------------------------------------------------

int ClockMillis();
void Delay(int millis);
void SeedRandom(int seed);
int RandomInt(int a, int b);
float RandomFloat(float a, float b);
float RandomFloat(); // [0, 1)
float Sin(float degrees);
float Cos(float degrees);
float ATan2(float y, float x);
// The cubic Bezier curve from a to b with inner control points c1 and c2, at t in 0..1.
float CubicBezier(float a, float c1, float c2, float b, float t);
int Sign(float v);

// ---- Files ---------------------------------------------------------------------------

// Every path operation finds an existing file or folder whatever the letter case
// of each part of its path, preferring the exact spelling; parts that do not
// exist yet keep the spelling given. Both "/" and "\" separate parts.
int PathKind(const String &path); // 0 nothing, 1 file, 2 folder
bool CreateDir(const String &path, bool recurse = false);
bool DeleteFile(const String &path);
// Moves a file or folder to a new path, replacing a file there; false on failure.
bool RenameFile(const String &from, const String &to);
// The names inside a folder (no "." or ".."), sorted; empty when it cannot be read.
std::vector<String> ListFolder(const String &path);
String RealPath(const String &path);
String StripExtension(const String &path);
String FolderOf(const String &path);
String CurrentDir();
bool ChangeDir(const String &path);
// The existing spelling of a path on disk, or the path itself when nothing matches.
String ResolvePath(const String &path);
// Folder holding the running executable.
String ExecutableFolder();
// The per-user data home ($XDG_DATA_HOME or ~/.local/share); "" when unknown.
String UserDataHome();
// The value of an environment variable, "" when unset.
String EnvironmentValue(const char *name);

// Whole file decoded by its byte-order mark (UTF-8, UTF-16 LE/BE, else Latin-1).
// Throws PlatformError when the file cannot be opened.
String LoadText(const String &url);
// One byte per character when all are <= 255, else FF FE + UTF-16 LE. Written to
// a temporary file and renamed, so a failed save leaves the old file whole.
// Throws PlatformError when the file cannot be written.
void SaveText(const String &text, const String &url);
// Whole file, one character per byte. Throws PlatformError when it cannot be opened.
String LoadBytesText(const String &url);
// Raw bytes of a file; false when it cannot be read.
bool LoadFileBytes(const String &url, std::vector<std::uint8_t> &out);

// A folder held in memory: every path beginning with `prefix` is read from and
// written to `files` (keyed by the rest of the path, "/" separated, exact
// spelling) and never reaches the disk; a path missing from the table does not
// exist. The fuzz targets feed the readers thousands of inputs a second this way.
// One folder at a time; nullptr unmounts. The table must outlive the mount.
using MemoryFolder = std::map<std::string, std::string>;
void MountMemoryFolder(const String &prefix, MemoryFolder *files);

// ---- Console, dialogs, ending ------------------------------------------------------

void Print(const String &text);
void Notify(const String &text, int serious = 0);
bool OpenURL(const String &url);
// Opens an existing folder in the system's file manager through the same opener
// as web addresses (a file:// address of its absolute path); false when it is
// no folder or cannot be opened.
bool OpenFolder(const String &path);
[[noreturn]] void ExitProgram();

// ---- Letterbox: the design area inside the real window ---------------------------

constexpr int LETTERBOX_PLAIN = 0;
constexpr int LETTERBOX_BORDERED = 1;
void SetLetterbox(float w, float h, int mode);
void LetterboxCls();
void LetterboxOrigin(float x, float y);
float LetterboxMouseX();
float LetterboxMouseY();
float LetterboxOffsetX();
float LetterboxOffsetY();

// ---- Back end ------------------------------------------------------------------------

namespace platform {
// Installs the back end every operation above forwards to (the real window
// or the headless one), resetting the render and input state.
void install(std::unique_ptr<Backend> backend);
Backend &backend();
bool hasBackend();
// Restores the initial render state (colour white, alpha 1, blend 3, no
// rotation, scale 1, origin 0, font built in).
void resetRenderState();
} // namespace platform
