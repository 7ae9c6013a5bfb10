// The kingdom screen: its set-up, purchases, drawing and loop.
#include "progress/TKingdom.h"

#include "data/Language.h"
#include "data/TRCMFile.h"
#include "data/TTxtFile.h"
#include "effects/TCreatures.h"
#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "gui/TDim.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TMyFont.h"
#include "gui/TPopUp.h"
#include "gui/ValueRecords.h"
#include "play/TGamePanel.h"
#include "play/TTutorial.h"
#include "profile/TProfile.h"
#include "screen/Canvases.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/Pictures.h"
#include "screen/SceneCache.h"
#include "screen/SoftLayer.h"
#include "screen/TDeltaTime.h"

#include <algorithm>

std::unique_ptr<TKingdom> kingdom;

// objects is static and shared by every instance. ObjectsToDraw holds pointers into it, so
// refilling it in _SetupObjects leaves those pointers dangling until _prepareObjects rebuilds
// them.
std::vector<TKingdomObject> TKingdom::objects;

namespace {

// Where the coin counter stands on the kingdom screen, and where coins fly from.
constexpr float COUNTER_X = 420, COUNTER_Y = 710;
// Milliseconds between bursts, which only run once the kingdom is fully upgraded.
constexpr int FIREWORK_MS = 3000;

// The pivot is set only when the picture loaded; a missing one comes back null. The x handle of
// 171 used for layers is taken off again in KingdomUpgrade's flyer targets.
TImagePtr loadLayer(const String &path, float handleX, float handleY)
{
    TImagePtr image = LoadReportedImage(path);
    if (image)
        SetPivot(image, handleX, handleY);
    return image;
}

bool isWide()
{
    return isWideLayout();
}

String numbered(const String &key, int n)
{
    return key + IntToString(n);
}

} // namespace

// ---- Objects -------------------------------------------------------------------------------

TKingdomObject *TKingdom::GetKingdomObjectById(int id)
{
    // Objects are found by their id, not their place in the list. The first match wins, and null
    // means none has that id.
    for (TKingdomObject &object : objects)
        if (object.id == id)
            return &object;
    return nullptr;
}

// ---- Set-up --------------------------------------------------------------------------------

TKingdom::TKingdom() = default;
TKingdom::~TKingdom() = default;

int TKingdom::_SetupFireFlys()
{
    // The list is cleared and set up before the eight routes Dim-1 to Dim-8 are added, so repeated
    // visits do not pile up fireflies.
    TFireFly.Clear();
    TFireFly.Setup();
    for (int k = 1; k <= 8; ++k) {
        std::vector<TDim> route = LoadDims(dataPath + u"data/effects/Kingdom-FF/Dim-" + IntToString(k) + u".txt");
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
    }
    return 0;
}

namespace {

// Flows come from Water-1 to Water-n of waterfall folder n. All of them feed the one package
// passed in.
std::vector<TWaterFlow> loadWaterfall(int n, int flows, TParticlePackage *package)
{
    std::vector<TWaterFlow> set;
    for (int k = 1; k <= flows; ++k)
        set.push_back(CreateWaterFlow(LoadDimsXY(dataPath + u"data/effects/Kingdom-Waterfall-" + IntToString(n) +
                                                 u"/Water-" + IntToString(k) + u".txt"),
                                      {13}, 500, 50, 1000, package, 4));
    return set;
}

} // namespace

int TKingdom::_SetupBack()
{
    const TTxtFile texts = LoadTxtFile(dataPath + u"localized/#LANG#/txt/Kingdom.txt");
    txtCantAfford = GetTxtLine(texts, 4);
    txtPrice = GetTxtLine(texts, 5);
    txtFully = GetTxtLine(texts, 6);
    txtCoins = GetTxtLine(texts, 7);
    txtAreYouSure = GetTxtLine(LoadTxtFile(dataPath + u"localized/#LANG#/txt/options.txt"), 11);
    const String gfx = dataPath + u"gfx/gui/kingdom/";
    sky = loadLayer(gfx + u"sky.png", 171, 0);
    mountains = loadLayer(gfx + u"mountains.png", 171, 0);
    back = loadLayer(gfx + u"back.png", 171, 0);
    panel = LoadReportedImage(gfx + u"panel.png");
    CenterPivot(panel);
    tree1 = loadLayer(gfx + u"trees-0.png", 8, 8);
    tree2 = LoadReportedImage(gfx + u"trees-1.png");
    // tree2's pivot sits 9 px in from its right edge and 8 px down, mirroring tree1's 8,8 at the
    // top-left. The rotation in _drawTrees turns each tree about that corner.
    if (tree2)
        SetPivot(tree2, static_cast<float>(tree2->width - 9), 8);
    font = GetFont(dataPath + u"gfx/fonts/font.ttf", 32);
    font2 = GetFont(dataPath + u"gfx/fonts/font.ttf", 24);
    // Each tree has its own pulsar, so the two sway separately.
    for (TPulsar &pulsar : TreePulsar)
        pulsar = CreatePulsar(0.005f);
    return 0;
}

int TKingdom::_SetupObjects()
{
    objects.clear();
    const auto file = LoadRCMFile(dataPath + u"data/KingdomObjects.txt");
    // "Kingdom::i" is the number of the last object: the file holds obj0 ..
    // obj(i), i + 1 objects (unlike the other lists of the data files).
    const int last = TruncInt(file->getFloat(u"Kingdom::i"));
    // Example: i = 14 reads obj0 to obj14, 15 objects. The loop never reads more than 100.
    for (int k = 0; k <= last && k < 100; ++k) {
        const String obj = numbered(u"Kingdom::obj", k);
        // An object without an id ends loading with a message. The list then stays an unbroken run
        // from obj0.
        if (file->getString(obj + u"::id").empty()) {
            TRCMFile::errorMsg(u"data/KingdomObjects.txt names objects up to obj" + IntToString(last) +
                               u" but holds " + IntToString(k) + u"; the kingdom stops there");
            break;
        }
        TKingdomObject &object = objects.emplace_back();
        object.id = TruncInt(file->getFloat(obj + u"::id"));
        // A negative price is read as 0.
        object.price = std::max(0, TruncInt(file->getFloat(obj + u"::price")));
        const int count = TruncInt(file->getFloat(obj + u"::images"));
        // Images are numbered img1..imgN, each placed by dimN, whose two values are x and y. At
        // most 49 are read.
        for (int j = 1; j <= count && j < 50; ++j) {
            TKingdomImg &image = object.images.emplace_back();
            image.img = loadLayer(dataPath + u"gfx/gui/kingdom/objects/" + file->getString(numbered(obj + u"::img", j)),
                                  171, 0);
            image.x = TruncInt(file->getFloat(numbered(obj + u"::dim", j), 0));
            image.y = TruncInt(file->getFloat(numbered(obj + u"::dim", j), 1));
        }
        const int points = TruncInt(file->getFloat(obj + u"::dims::i"));
        for (int t = 1; t <= points && t < 50; ++t) {
            // Points are numbered from d0, unlike the images, which start at 1.
            const String key = numbered(obj + u"::dims::d", t - 1);
            object.points.emplace_back(file->getFloat(key, 0), file->getFloat(key, 1));
        }
    }
    return 0;
}

int TKingdom::Setup()
{
    _SetupBack();
    _SetupObjects();
    TChmuraKind::setup();
    // Only one waterfall runs at a time (the first stops when the second is
    // bought): six flows of 50 particles every 500 ms, each in its slot for up
    // to 1.5 s, keep at most 900 alive.
    if (!waterfallParticles)
        waterfallParticles = NewParticlePackage(1000);
    // Both waterfalls are rebuilt on every Setup, but the package they share is only made the
    // first time.
    waterfall1 = loadWaterfall(1, 5, waterfallParticles.get());
    waterfall2 = loadWaterfall(2, 6, waterfallParticles.get());
    sparkImage = LoadReportedImage(dataPath + u"gfx/effects/ff.png");
    CenterPivot(sparkImage);
    if (!fireworkParticles)
        fireworkParticles = NewParticlePackage(1500);
    gui = CreateGui(dataPath + u"localized/" + language + u"/gui/kingdom.gui");
    return 0;
}

// ---- Purchases ------------------------------------------------------------------------------

int TKingdom::FullyUpgraded() const
{
    // All fifteen bought. A short objects file leaves nothing more to buy, but
    // never makes the kingdom finished.
    return currentProfile && currentProfile->UpgradeStep >= KINGDOM_OBJECTS ? 1 : 0;
}

int TKingdom::CurrentPrice() const
{
    // -1 means no price: no profile, or a step outside the loaded objects. _drawPanel then shows
    // the panel without a price.
    if (!currentProfile)
        return -1;
    const int step = currentProfile->UpgradeStep;
    if (step < 0 || step >= static_cast<int>(objects.size()))
        return -1;
    return objects[step].price;
}

int TKingdom::KingdomUpgrade()
{
    // Nothing is bought past the last object, nor one the file lacks.
    if (!currentProfile || FullyUpgraded())
        return 0;
    // The object bought is the one whose id equals the step, so the ids in the file must run 0, 1,
    // 2, ... in buying order.
    TKingdomObject *object = GetKingdomObjectById(currentProfile->UpgradeStep);
    if (!object || currentProfile->Cash < object->price)
        return 0;
    globalSnd->playMySound(u"upgrade");
    // The step is counted first. On the next visit, _prepareObjects rebuilds the same list from
    // ids below the step.
    ++currentProfile->UpgradeStep;
    ObjectsToDraw.push_back(object);
    currentProfile->Cash -= object->price;
    // Coins fly from the counter either to each listed point or to the middle of each image.
    // Example: an image at x 300 and 100 px wide gets 300 + 50 - 171 = 179.
    if (!object->points.empty()) {
        for (const auto &[px, py] : object->points)
            TRes::CreateFlyer(TruncInt(COUNTER_X), TruncInt(COUNTER_Y), TruncInt(px), TruncInt(py), 0, 0, 1);
    } else {
        for (const TKingdomImg &image : object->images) {
            const float w = image.img ? static_cast<float>(image.img->width) : 0;
            const float h = image.img ? static_cast<float>(image.img->height) : 0;
            TRes::CreateFlyer(TruncInt(COUNTER_X), TruncInt(COUNTER_Y),
                              TruncInt(static_cast<float>(image.x) + w * 0.5f - 171),
                              TruncInt(static_cast<float>(image.y) + h * 0.5f), 0, 0, 1);
        }
    }
    object->Reset();
    return 0;
}

int TKingdom::FireWork()
{
    // The burst centre falls in x 0..1024 and y 0..192.
    const float cx = static_cast<float>(RandomInt(-512, 512) + 512);
    const float cy = static_cast<float>(RandomInt(-128, 64) + 128);
    const int kind = RandomInt(0, 4);
    static constexpr int colours[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
    // The light detail set throws 44 sparks instead of 64.
    const int count = isLightDetail() ? 44 : 64;
    for (int k = 0; k < count; ++k) {
        const float a = static_cast<float>(RandomInt(0, 360));
        const float s = RandomFloat(1, 3);
        TKingdomFireWork &spark = sparks.emplace_back();
        spark.x = cx;
        spark.y = cy;
        spark.ax = Cos(a) * s;
        spark.ay = Sin(a) * s;
        spark.r = colours[kind][0];
        spark.g = colours[kind][1];
        spark.b = colours[kind][2];
        spark.alpha = 1;
        spark.scale = 0.5f;
        spark.speed = RandomFloat(0.0025f, 0.005f);
    }
    globalSnd->playMySound(u"FireWorks");
    return 0;
}

// ---- Drawing -------------------------------------------------------------------------------

int TKingdom::_drawClouds()
{
    // Soft dusk clouds drifting above the mountains.
    TChmura.colours = {{235, 220, 255, 1}, {210, 200, 240, 1}, {255, 225, 235, 1}};
    TChmura.yMin = 0;
    TChmura.yMax = 220;
    TChmura.pictureMin = 0;
    TChmura.pictureMax = 4;
    TChmura.scaleMin = 0.8f;
    TChmura.scaleMax = 1.4f;
    TChmura.updateAll();
    // Soft shapes: at half resolution in the light detail set.
    static SoftLayer soft(2);
    // The clouds are drawn through the half-resolution layer down to their lowest edge.
    soft.draw([] { TChmura.drawAll(); }, 0, TChmura.lowestEdge());
    SetPlainState(1);
    return 0;
}

int TKingdom::_drawBack()
{
    SetPlainState(1);
    // The sky and its clouds drift slowly behind the valley: repainted at a
    // lower rate in the light detail set, with what is built drawn over it.
    static SceneCache scene;
    scene.draw(
        [this] {
            SetPlainState(1);
            ScrollSky(sky, backPer);
            DrawImage(mountains, 0, 97);
            _drawClouds();
            SetPlainState(1);
            DrawImage(back, 0, 0);
        },
        SceneCache::SCENE_HERTZ, true, SceneCache::SCENE_BANDS);
    SetPlainState(1);
    return 0;
}

int TKingdom::_drawUpgrades()
{
    for (TKingdomObject *object : ObjectsToDraw)
        object->draw();
    SetPlainState(1);
    return 0;
}

int TKingdom::_drawTrees()
{
    SetPlainState(1);
    const bool wide = isWide();
    // Each tree's rotation follows the cosine of its own pulsar, so it swings within 2 either way.
    SetRotation(2 * Cos(180 * TreePulsar[0].Update()));
    // In the wide layout the trees move 171 px outward at each side.
    DrawImage(tree1, wide ? -171.0f : 0.0f, 0);
    SetRotation(2 * Cos(180 * TreePulsar[1].Update()));
    DrawImage(tree2, wide ? 1195.0f : 1024.0f, 0);
    SetRotation(0);
    return 0;
}

int TKingdom::_drawPanel()
{
    if (shopAlpha <= 0)
        return 0;
    SetPlainState(shopAlpha);
    DrawImage(panel, 512, 38);
    if (CurrentPrice() < 0)
        return 0;
    const String text = txtPrice + u" " + pluralText(txtCoins, CurrentPrice());
    SetFont(font2);
    const float left = static_cast<float>(512 - TextWidth(text) / 2);
    SetColor(59, 42, 38);
    DrawText(text, left, 24);
    // The red copy of the price fades by 0.02 * delta each frame: from 1 it takes 50 units of
    // delta to vanish.
    if (wrongA > 0) {
        SetColor(255, 0, 0);
        SetAlpha(wrongA * shopAlpha);
        DrawText(text, left, 24);
        wrongA = std::max(0.0f, wrongA - 0.02f * delta);
    }
    SetPlainState(1);
    return 0;
}

int TKingdom::_drawInfo()
{
    SetPlainState(1);
    SetColor(225, 218, 178);
    SetFont(font);
    // The counter stands at COUNTER_X, COUNTER_Y, where the coin flyers of a purchase start.
    TCashPanel::Draw(COUNTER_X, COUNTER_Y, 1.0f);
    TCashPanel::Update();
    _drawPanel();
    return 0;
}

int TKingdom::_drawFireWorks()
{
    // Fireworks run only when fully upgraded. Dead sparks are erased after they are drawn.
    if (!FullyUpgraded())
        return 0;
    for (TKingdomFireWork &spark : sparks)
        spark.Draw();
    std::erase_if(sparks, [](const TKingdomFireWork &s) { return s.isDead != 0; });
    if (fireworkParticles)
        fireworkParticles->draw();
    // The first burst comes as soon as the clock passes nextFirework, then one every FIREWORK_MS.
    if (GameMilliSecs() > nextFirework) {
        nextFirework = GameMilliSecs() + FIREWORK_MS;
        FireWork();
    }
    SetPlainState(1);
    return 0;
}

int TKingdom::_drawRes()
{
    TRes::DrawAll();
    SetPlainState(1);
    return 0;
}

int TKingdom::draw()
{
    _drawBack();
    _drawUpgrades();
    // Fireflies show only after the third purchase, a step above 2.
    if (currentProfile && currentProfile->UpgradeStep > 2)
        TFireFly.DrawAll();
    _drawFireWorks();
    SetPlainState(1);
    _drawGui();
    _drawInfo();
    // The coin flyers draw over the gui and counter, and the trees over everything but the tip and
    // the fade.
    _drawRes();
    _drawTrees();
    DrawTutorialTip(*this);
    _drawFade();
    return 0;
}

// ---- Frames --------------------------------------------------------------------------------

int TKingdom::_updateUpgrading()
{
    TGuiObjectPtr button = gui ? gui->GetObject(u"upgrade") : nullptr;
    if (!button)
        return 0;
    // Once fully upgraded, the shop fades out at aSpeed. The button keeps state 1,0 while it fades
    // and 0,0 once gone; otherwise it is shown and open.
    if (FullyUpgraded()) {
        MoveToward(shopAlpha, 0, aSpeed);
        button->SetState(shopAlpha > 0 ? 1 : 0, 0);
    } else {
        shopAlpha = 1;
        button->SetState(1, 1);
    }
    button->alpha = shopAlpha;
    return 0;
}

int TKingdom::update()
{
    CommonUpdate();
    _updateFade();
    _updateAlpha();
    UpdateTutorialTip(*this);
    _updateGui();
    _updateUpgrading();
    TCashPanel::Update();
    return 0;
}

int TKingdom::_prepareSelf()
{
    // The screen starts faded out and fades in toward 0.
    fade = 1;
    dFade = 0;
    alpha = dAlpha = 1;
    wynik = 0;
    TChmura.Clear();
    // The fireflies are one list for every screen: the kingdom's own for its
    // visit, then the ones of the screen below again.
    otherFireFlies = std::move(TFireFly.list);
    TFireFly.list.clear();
    _SetupFireFlys();
    // The counter starts at the real cash, so it does not count up on entry.
    TCashPanel::shown = currentProfile ? currentProfile->Cash : 0;
    sparks.clear();
    if (fireworkParticles)
        fireworkParticles->Clear();
    if (TGuiObjectPtr button = gui ? gui->GetObject(u"upgrade") : nullptr) {
        const int open = FullyUpgraded() ? 0 : 1;
        button->SetState(open, open);
    }
    shopAlpha = FullyUpgraded() ? 0 : 1;
    // The music playing now is remembered, to be played again on leaving.
    RemMusic = globalSnd->newMusicData;
    globalSnd->playMyMusic(u"Kingdom");
    return 0;
}

int TKingdom::_prepareObjects()
{
    ObjectsToDraw.clear();
    // Bounded by the objects there are, whatever step the profile holds.
    const int step = currentProfile ? std::min(currentProfile->UpgradeStep, static_cast<int>(objects.size())) : 0;
    for (int id = 0; id < step; ++id)
        if (TKingdomObject *object = GetKingdomObjectById(id))
            ObjectsToDraw.push_back(object);
    return 0;
}

int TKingdom::_prepareDraw()
{
    draw();
    return 0;
}

int TKingdom::prepare()
{
    _prepareSelf();
    _prepareObjects();
    _prepareDraw();
    _prepareDelta();
    return 0;
}

int TKingdom::mainloop()
{
    prepare();
    running = true;
    do {
        Cls();
        update();
        draw();
        FlipFrame(0);
        // Escape is read every frame before the checks, so one pressed during a fade is used up
        // and ignored.
        const bool escape = KeyHits(KEY_ESCAPE) != 0;
        // While fading, or without a gui, no click is acted on.
        if (dFade != 0 || !gui)
            continue;
        if (gui->clickedItem(u"upgrade")) {
            // Short of cash, the click only flashes the price red. KingdomUpgrade checks the cash
            // again itself.
            if (currentProfile && currentProfile->Cash < CurrentPrice())
                wrongA = 1.0f;
            else
                KingdomUpgrade();
        } else if (gui->clickedItem(u"Continue") || escape) {
            GoBack();
        } else if (gui->clickedItem(u"Menu")) {
            GoMenu();
        }
    } while (!isFadedOut());
    running = false;
    ClearKeys();
    ClearMouse();
    // The other screen's fireflies come back, and the shared firefly alpha is reset to 1.
    TFireFly.list = std::move(otherFireFlies);
    TFireFly.sharedAlpha = 1;
    TChmura.Clear();
    if (RemMusic)
        globalSnd->playMyMusic(RemMusic);
    // 0 returns to the screen below; 1 goes to the menu.
    return wynik;
}

int TKingdom::GoBack()
{
    dFade = 1;
    wynik = 0;
    return 0;
}

int TKingdom::GoMenu()
{
    // Only an answer of 1 leaves. Anything else keeps the kingdom open.
    if (AskPopUp(this, txtAreYouSure) == 1) {
        dFade = 1;
        wynik = 1;
    }
    return 0;
}
