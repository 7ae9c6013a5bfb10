#pragma once

#include "audio/TGlobalSnd.h"
#include "effects/TPulsar.h"
#include "platform/Platform.h"
#include "screen/TEkran.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class TParticlePackage;
class TWaterFlow;
struct TFireFlyOne;

// One picture of a kingdom object, drawn with its handle at (171, 0).
struct TKingdomImg {
    int x = 0, y = 0;
    TImagePtr img;
};

// One object the player buys with coins, in the order of the objects file.
class TKingdomObject {
public:
    int draw();
    int Reset();

    std::vector<std::pair<float, float>> points; // where its coins land
    std::vector<TKingdomImg> images;
    int id = 0;
    float alpha = 1.0f;
    int price = 0;
};

// One spark of a firework, falling and fading with a trail.
class TKingdomFireWork {
public:
    int Generate();
    int Update();
    int Draw();

    float x = 0, y = 0;
    float ax = 0, ay = 0;
    int r = 0, g = 0, b = 0;
    float alpha = 0;
    float scale = 0;
    float rot = 0;
    float speed = 0;
    float p = 0;
    int nextPart = 0;
    int isDead = 0;
};

// The kingdom: a landscape rebuilt one object at a time with the coins found
// in play, in the order, places and prices of "data/KingdomObjects.txt".
// Entered from the play screen, the stage screen and the level summary, it
// returns 0 to go back and 1 for the main menu. One instance, `kingdom`.
class TKingdom : public TEkran {
public:
    TKingdom();
    ~TKingdom() override;

    static TKingdomObject *GetKingdomObjectById(int id);
    int _SetupFireFlys();
    int _SetupBack();
    int _SetupObjects();
    int Setup();
    int setup() override { return Setup(); }
    int _drawClouds();
    int _drawBack();
    int _drawUpgrades();
    int _drawTrees();
    int _drawPanel();
    int _drawInfo();
    int _drawFireWorks();
    int _drawRes();
    int draw() override;
    int _updateUpgrading();
    int update() override;
    int _prepareSelf();
    int _prepareObjects();
    int _prepareDraw();
    int prepare();
    // True while its loop runs, wherever it was opened from.
    bool isOpen() const { return running; }
    int mainloop();
    int GoBack();
    int GoMenu();
    int KingdomUpgrade();
    int FullyUpgraded() const;
    // The price of the next object, -1 when there is none.
    int CurrentPrice() const;
    int FireWork();

    std::vector<TKingdomObject *> ObjectsToDraw;
    TImagePtr sky, mountains, back, panel, tree1, tree2;
    TImageFontPtr font, font2;
    std::array<TPulsar, 2> TreePulsar;
    String txtCantAfford, txtPrice, txtFully, txtAreYouSure;
    // The price in coins, its plural forms separated by "|" ("{n} coin|{n} coins").
    String txtCoins;
    float wrongA = 0;
    // The price panel and the buy button fade away once everything is bought;
    // the rest of the screen (and its way out) stays.
    float shopAlpha = 1;
    float backPer = 0;
    TMusicDataPtr RemMusic; // the music playing before the kingdom opened

    // Every object of the file, in file order.
    static std::vector<TKingdomObject> objects;
    std::vector<TKingdomFireWork> sparks;
    TImagePtr sparkImage;
    std::unique_ptr<TParticlePackage> fireworkParticles;
    int nextFirework = 0;
    // The watermill's fall (object 1) and the keep's cascade (object 13).
    std::unique_ptr<TParticlePackage> waterfallParticles;
    std::vector<TWaterFlow> waterfall1, waterfall2;
    // The fireflies of the screen the kingdom opened over, given back on leaving.
    bool running = false;
    std::list<TFireFlyOne> otherFireFlies;
};

extern std::unique_ptr<TKingdom> kingdom;
