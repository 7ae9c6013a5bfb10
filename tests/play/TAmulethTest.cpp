#include "PlayFixture.h"

#include "effects/TLightning.h"
#include "effects/TParticle.h"
#include "gui/TDim.h"
#include "play/TAmuleth.h"
#include "play/TAmulethEffect.h"
#include "play/THint.h"
#include "screen/TDeltaTime.h"

#include <map>
#include <set>

namespace {

const std::vector<std::string> full8(8, "AAAAAAAA");

class AmuletTest : public PlayFixture {
protected:
    void fillAmulet()
    {
        mainGame->level->Amuleth = amulethMax;
        for (int k = 0; k < 250 && TAmuleth::fill < 1; ++k)
            frame();
        ASSERT_EQ(TAmuleth::fill, 1);
    }
};

} // namespace

// A cast: the burst of 32 streaks, four lightnings alternating between the
// two arcs and colours, each hopping along eight points from the amulet to its
// cell 50 ms apart; each target is revealed once, when the glow on it starts
// to fall, and nothing else is touched.
TEST_F(AmuletTest, BoltsHopToTheirTargetsAndRevealEachOnceWhenTheGlowFalls)
{
    ASSERT_TRUE(install(full8));
    startPlay();
    fillAmulet();
    const int firstSide = THint::boltSide;
    mainGame->UseAmuleth();
    ASSERT_TRUE(mainGame->hint);
    EXPECT_EQ(gameParticles->countInUse(), 32);

    const std::vector<TLightningPtr> casts(mainGame->hint->list.begin(), mainGame->hint->list.end());
    ASSERT_EQ(casts.size(), 4u);
    std::set<TTile *> targets;
    std::vector<TTile *> targetOf;
    for (std::size_t k = 0; k < casts.size(); ++k) {
        SCOPED_TRACE(k);
        const TLightning &l = *casts[k];
        EXPECT_EQ(l.switchSide, (firstSide + static_cast<int>(k)) % 2);
        EXPECT_EQ(l.life, 660);
        ASSERT_EQ(l.chips.size(), 8u);
        EXPECT_EQ(l.chips.front().x, TAmuleth::GetX());
        EXPECT_EQ(l.chips.front().y, TAmuleth::GetY());
        const float half = mainGame->level->GetTileWidth() / 2;
        EXPECT_EQ(l.chips.back().x, static_cast<int>(l.dTile->x + half));
        EXPECT_EQ(l.chips.back().y, static_cast<int>(l.dTile->y + half));
        // The parameters rise along the path, except that a step past the end is
        // put back at 0.9, which depends on the random draws before the cast.
        float lastW = -1;
        for (const TDim &d : l.chips) {
            if (d.w != 0.9f) {
                EXPECT_GT(d.w, lastW);
            }
            lastW = d.w;
        }
        targets.insert(l.dTile);
        targetOf.push_back(l.dTile);
    }
    ASSERT_EQ(THint::boltSide, firstSide); // flipped four times
    EXPECT_EQ(targets.size(), 4u);           // four cells, with far more than four hidden

    struct Seen {
        std::vector<int> hops; // game clock of each hop
        int hitTime = -1;      // the hop onto the target
    };
    std::vector<Seen> seen(casts.size());
    std::map<TTile *, std::vector<int>> revealTimes;
    for (int k = 0; k < 200 && mainGame->hint; ++k) {
        const int now = GameMilliSecs();
        std::map<TTile *, int> hiddenBefore;
        for (TTile *t : targets)
            hiddenBefore[t] = t->state == TILE_HIDDEN;
        frame();
        for (std::size_t c = 0; c < casts.size(); ++c) {
            const TLightning &l = *casts[c];
            const std::size_t hops = l.lightnings.size() / 2;
            if (hops > seen[c].hops.size()) {
                const TLightningBolt &bolt = *l.lightnings.back();
                seen[c].hops.push_back(bolt.lifeTime - l.life);
                EXPECT_EQ(bolt.red, 255);
                EXPECT_EQ(bolt.green, l.switchSide == 1 ? 255 : 0);
                EXPECT_EQ(bolt.blue, 0);
                if (l.chips.empty() && seen[c].hitTime < 0)
                    seen[c].hitTime = bolt.lifeTime - l.life;
            }
        }
        for (TTile *t : targets)
            if (hiddenBefore[t] && t->state != TILE_HIDDEN)
                revealTimes[t].push_back(now);
    }
    EXPECT_FALSE(mainGame->hint); // dropped once every bolt is done

    for (std::size_t c = 0; c < casts.size(); ++c) {
        SCOPED_TRACE(c);
        ASSERT_EQ(seen[c].hops.size(), 8u);
        for (std::size_t h = 1; h < 8; ++h)
            EXPECT_GE(seen[c].hops[h] - seen[c].hops[h - 1], 50);
    }
    // Each distinct target once, 160 ms after the hop onto it (when the glow,
    // 1 at first, starts to fall) and within a frame or two of that.
    for (TTile *t : targets) {
        ASSERT_EQ(revealTimes[t].size(), 1u);
        int hit = INT32_MAX;
        for (std::size_t c = 0; c < casts.size(); ++c)
            if (targetOf[c] == t)
                hit = std::min(hit, seen[c].hitTime);
        EXPECT_GT(revealTimes[t][0], hit + 160);
        EXPECT_LE(revealTimes[t][0], hit + 160 + 40);
    }
    int revealed = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            revealed += tileAt(0, r, c)->state != TILE_HIDDEN;
    EXPECT_EQ(revealed, static_cast<int>(targets.size()));
    EXPECT_EQ(mainGame->level->mistakes, 0);
}

// A target the player revealed while the bolt flew is left as it is.
TEST_F(AmuletTest, TargetRevealedMeanwhileIsNotStruckAgain)
{
    ASSERT_TRUE(install(full8));
    startPlay();
    fillAmulet();
    mainGame->UseAmuleth();
    ASSERT_TRUE(mainGame->hint);
    TTile *target = mainGame->hint->list.front()->dTile;
    target->ShowUpNoMatterWhat();
    target->update();
    const int stateAfter = target->state;
    for (int k = 0; k < 200 && mainGame->hint; ++k) {
        frame();
        EXPECT_EQ(target->state, stateAfter);
    }
    EXPECT_FALSE(mainGame->hint);
}

// The orb sparkles while its liquid rises, in the amulet's own package; the
// hint spark leaves a purple trail of nine pieces a burst that fades after it.
TEST_F(AmuletTest, OrbSparklesAndHintSparkTrail)
{
    ASSERT_TRUE(install(full8));
    startPlay();
    mainGame->level->Amuleth = 50;
    for (int k = 0; k < 40; ++k)
        frame();
    EXPECT_GT(TAmuleth::fill, 0.1f);
    EXPECT_GT(TAmuleth::amuletParticles->countInUse(), 0);
    for (const TParticlePtr &p : TAmuleth::amuletParticles->lightBlend_particles)
        if (p->isOnUse) {
            EXPECT_TRUE(p->r1 == 66 || p->r1 == 255);
            EXPECT_EQ(p->isAlphaBack, 1);
        }

    currentProfile->hints = 1;
    TAmulethEffect::sparkTrailParticles->Clear();
    mainGame->UseHint();
    ASSERT_EQ(mainGame->state, GAME_AMULETH);
    frame();
    EXPECT_EQ(TAmulethEffect::sparkTrailParticles->countInUse(), 9);
    int most = 0;
    for (int k = 0; k < 100 && mainGame->state == GAME_AMULETH; ++k) {
        frame();
        most = std::max(most, TAmulethEffect::sparkTrailParticles->countInUse());
    }
    EXPECT_EQ(mainGame->state, GAME_NORMAL);
    EXPECT_GT(most, 9);
    for (const TParticlePtr &p : TAmulethEffect::sparkTrailParticles->lightBlend_particles)
        if (p->isOnUse) {
            EXPECT_TRUE(p->r1 == 255 || p->r1 == 180);
        }
    settle(30); // half a second: the trail's life is a quarter of it
    EXPECT_EQ(TAmulethEffect::sparkTrailParticles->countInUse(), 0);
}
