#include "story/StoryTalk.h"

#include "audio/TGlobalSnd.h"
#include "data/TRCMFile.h"
#include "data/TTxtFile.h"
#include "gui/TDim.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TMyFont.h"
#include "gui/TProperties.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TMouse.h"
#include "story/TIntro.h"

#include <algorithm>

std::vector<std::unique_ptr<StoryTalk>> talkList;

namespace {

constexpr int TEXT_WIDTH = 680;
// The talk layout places its buttons for a box at this corner; a box shown
// elsewhere (above the cauldron in the intro) carries them along.
constexpr float LAYOUT_BOX_X = 141;
constexpr float LAYOUT_BOX_Y = 510;

// Each widget's place in the layout, as read.
std::vector<std::pair<TGuiObjectPtr, TDim>> layoutPlaces;

struct Portrait {
    const char16_t *file;
    float handleX, handleY;
};

// By ImageN - 1.
constexpr Portrait PORTRAITS[4] = {
    {u"water.png", 388.5f, 600},
    {u"fire.png", 582, 384},
    {u"air.png", 388.5f, 550},
    {u"earth.png", 388.5f, 540},
};

TImagePtr loadReported(const String &path)
{
    TImagePtr picture = LoadImage(path);
    if (!picture)
        Print(u"Missing picture: " + path);
    return picture;
}

void sendImpulse(int kind)
{
    if (intro)
        intro->Impulse(kind);
}

} // namespace

TFormatedText fitTalkText(const String &text)
{
    // A longer translation, or a language's taller font, steps the size down
    // until the text stays above the box's button.
    TFormatedText block;
    for (int size = 24; size >= TALK_SMALLEST_FONT; size -= 2) {
        const TImageFontPtr font = size == 24 ? StoryTalk::font : GetFont(dataPath + u"gfx/fonts/font.ttf", size);
        block = CreateFormatedText(text, font, TEXT_WIDTH, 0);
        if (block.Height <= TALK_TEXT_HEIGHT)
            break;
    }
    return block;
}

void LoadTalks()
{
    StoryTalk::font = GetFont(dataPath + u"gfx/fonts/font.ttf", 24);
    StoryTalk::frame = loadReported(dataPath + u"gfx/gui/intro/talkframe.png");
    StoryTalk::talkGui = CreateGui(dataPath + u"localized/" + language + u"/gui/Talks.gui");
    layoutPlaces.clear();
    if (StoryTalk::talkGui)
        for (const TGuiObjectPtr &widget : StoryTalk::talkGui->objects)
            layoutPlaces.emplace_back(widget, widget->standardProps->dim);
    for (int k = 0; k < 4; ++k) {
        const Portrait &portrait = PORTRAITS[k];
        TImagePtr picture = loadReported(dataPath + u"gfx/gui/talking/" + portrait.file);
        if (picture)
            SetPivot(picture, portrait.handleX, portrait.handleY);
        StoryTalk::portraits[k + 1] = picture;
    }

    talkList.clear();
    StoryTalk::activeTalk = nullptr;
    const String dataFile = dataPath + u"data/talksdata.txt";
    if (PathKind(dataFile) != 1)
        Print(u"Missing story talks: " + dataFile);
    const std::unique_ptr<TRCMFile> data = LoadRCMFile(dataFile);
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/talks.txt");
    const auto number = [&data](const String &key, int index = 0) {
        return TruncInt(data->getFloat(key, index)); // a damaged number may be out of int's range
    };
    // A count beyond the talks the file holds is a damaged file: no more talks
    // are made than it has groups for, however large the number.
    const TRCMGroup *talks = data->_grupa.getGroup(u"talks");
    const int count = std::min(number(u"talks::i"), talks ? static_cast<int>(talks->_listaGrup.size()) : 0);
    for (int k = 1; k <= count; ++k) {
        const String key = u"talks::talk" + IntToString(k) + u"::";
        auto talk = std::make_unique<StoryTalk>();
        talk->n = k;
        talk->text = GetTxtLine(texts, number(key + u"txt"));
        talk->FT = fitTalkText(talk->text);
        talk->x = number(key + u"xy", 0);
        talk->y = number(key + u"xy", 1);
        talk->impulse = number(key + u"impulse", 0);
        talk->impulseTime = number(key + u"impulse", 1);
        talk->impulseAtEnd = number(key + u"impulseAtEnd");
        talk->ImageN = number(key + u"image");
        if (talk->ImageN < 0 || talk->ImageN > 4)
            talk->ImageN = 0;
        talkList.push_back(std::move(talk));
    }
}

void FreeTalks()
{
    talkList.clear();
    layoutPlaces.clear();
    StoryTalk::activeTalk = nullptr;
    StoryTalk::font.reset();
    StoryTalk::frame.reset();
    StoryTalk::talkGui.reset();
    for (TImagePtr &portrait : StoryTalk::portraits)
        portrait.reset();
}

StoryTalk *StoryTalk::GetTalkByN(int number)
{
    for (const auto &talk : talkList)
        if (talk->n == number)
            return talk.get();
    return nullptr;
}

int StoryTalk::Activate(int number, int delay)
{
    if (intro)
        intro->SwitchGuiOff();
    activeTalk = GetTalkByN(number);
    if (!activeTalk)
        return 0;
    activeTalk->Show(delay);
    for (const auto &[widget, place] : layoutPlaces)
        widget->SetMyPosition(place.x + static_cast<float>(activeTalk->x) - LAYOUT_BOX_X,
                              place.y + static_cast<float>(activeTalk->y) - LAYOUT_BOX_Y);
    if (talkGui) {
        if (TGuiObjectPtr ok = talkGui->FindObject(u"ok"))
            ok->SetState(0, 0);
        if (TGuiObjectPtr ok2 = talkGui->FindObject(u"ok2"))
            ok2->SetState(1, 1);
    }
    return 0;
}

int StoryTalk::Disactivate()
{
    activeTalk = nullptr;
    return 0;
}

int StoryTalk::Show(int delay)
{
    const int now = GameMilliSecs();
    showTime = now + delay;
    sendTime = now + delay + impulseTime;
    a = 0;
    da = 1;
    isSend = 0;
    return 0;
}

int StoryTalk::SendImpuls()
{
    if (isSend)
        return 0;
    if (globalSnd)
        globalSnd->playMySound(u"talk");
    isSend = 1;
    sendImpulse(impulse);
    return 0;
}

int StoryTalk::UpdateAlpha()
{
    if (a < da) {
        MoveToward(a, da, 0.05f);
        return 0;
    }
    if (a > da) {
        MoveToward(a, da, 0.05f);
        if (a == da) {
            // Closed and faded out: the story may go on.
            const int atEnd = impulseAtEnd;
            Disactivate();
            sendImpulse(atEnd);
        }
    }
    return 0;
}

int StoryTalk::UpdateTalk()
{
    const int now = GameMilliSecs();
    if (now < showTime)
        return 0;
    if (now >= sendTime)
        SendImpuls();
    if (activeTalk != this) // the impulse may have started another talk
        return 0;
    UpdateAlpha();
    if (activeTalk != this)
        return 0;
    if (talkGui) {
        talkGui->setGuiAlpha(a);
        talkGui->update();
        // Only a box the player can see is closed by its button.
        if (a > 0 && (talkGui->clickedItem(u"OK") || talkGui->clickedItem(u"OK2")))
            da = 0;
    }
    // Enter or Space (a controller's A) closes a box that is fully shown, as its button does.
    if (a == 1 && (KeyHits(KEY_ENTER) | KeyHits(KEY_SPACE)))
        da = 0;
    // A layout that lost its button (a damaged or missing file) would hold the
    // story for ever: then a click anywhere closes the box.
    const bool hasButton = talkGui && (talkGui->FindObject(u"OK") || talkGui->FindObject(u"OK2"));
    if (!hasButton && a == 1 && mouse && mouse->leftPressed)
        da = 0;
    return 0;
}

int StoryTalk::DrawTalk()
{
    if (a == 0)
        return 0;
    SetPlainState(a);
    if (ImageN > 0 && ImageN <= 4)
        DrawImage(portraits[ImageN], static_cast<float>(x), static_cast<float>(y));
    DrawImage(frame, static_cast<float>(x), static_cast<float>(y));
    SetColor(255, 255, 255);
    FT.Draw(x + 31, y + 30, 1);
    if (talkGui)
        talkGui->draw();
    SetPlainState(1);
    return 0;
}

int StoryTalk::Draw()
{
    if (activeTalk)
        activeTalk->DrawTalk();
    return 0;
}

int StoryTalk::Update()
{
    if (activeTalk)
        activeTalk->UpdateTalk();
    return 0;
}
