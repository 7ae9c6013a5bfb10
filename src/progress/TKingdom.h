#pragma once

#include "audio/TGlobalSnd.h"
#include "effects/TPulsar.h"
#include "platform/Platform.h"
#include "progress/TKingdomFireWork.h"
#include "progress/TKingdomObject.h"
#include "screen/TEkran.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class TParticlePackage;
class TWaterFlow;
struct TFireFlyOne;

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
