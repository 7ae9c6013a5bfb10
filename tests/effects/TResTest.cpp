#include "EffectsFixture.h"

#include "effects/TParticle.h"
#include "effects/TRes.h"
#include "profile/TProfile.h"

#include <cmath>
#include <limits>

namespace {

// Coin flyers over the globals, one nominal frame of 16 ms at a time.
class TResTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        initGlobals();
        currentProfile = std::make_shared<TProfile>();
        currentProfile->Cash = 10;
        testing::internal::CaptureStdout(); // the coin picture is not in this folder
        TRes::SetupRGB();
        testing::internal::GetCapturedStdout();
        delta = 1;
        clock = 0;
        at(0);
    }

    void TearDown() override
    {
        TRes::ClearAll();
        EffectsFixture::TearDown();
    }

    void frame()
    {
        clock += 16;
        at(clock);
        TRes::DrawAll();
    }

    int clock = 0;
};

} // namespace

// A coin waits out its delay where it starts, flies, loops once where its
// progress first reaches the loop point and rejoins the curve there, turns
// once on the way, and on arrival is credited exactly once.
TEST_F(TResTest, FlyerLoopsOnceAndCreditsOnceOnArrival)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        currentProfile->Cash = 10;
        TResPtr flyer = TRes::CreateFlyer(700, 500, 30, 700, 300, 1, 0);
        for (int k = 0; k < 18; ++k) { // 288 ms
            frame();
            ASSERT_EQ(flyer->p, 0);
            ASSERT_EQ(flyer->x, 700);
            ASSERT_EQ(flyer->y, 500);
        }
        headless->clearDraws();
        frame();
        frame();
        EXPECT_GT(flyer->p, 0);

        float loopX = 0, loopY = 0, loopP = 0;
        bool looped = false;
        int frames = 0;
        while (!coinFlyers.empty() && frames++ < 1000) {
            const int initiated = flyer->SerpentInitiated;
            frame();
            if (!initiated && flyer->SerpentInitiated) {
                loopX = flyer->x;
                loopY = flyer->y;
                loopP = flyer->p;
                EXPECT_GE(loopP, flyer->SerpentPoint);
                EXPECT_LT(loopP - flyer->speed, flyer->SerpentPoint);
            }
            if (flyer->SerpentInitiated && !flyer->SerpentStart) {
                EXPECT_EQ(flyer->p, loopP); // progress waits while it loops
            }
            if (flyer->SerpentStart && !looped) {
                looped = true;
                EXPECT_NEAR(flyer->x, loopX, 0.5);
                EXPECT_NEAR(flyer->y, loopY, 0.5);
                EXPECT_EQ(currentProfile->Cash, 10);
            }
        }
        EXPECT_TRUE(looped);
        EXPECT_TRUE(coinFlyers.empty());
        EXPECT_EQ(flyer->x, 30); // shown once at the counter before it went
        EXPECT_EQ(flyer->y, 700);
        EXPECT_EQ(currentProfile->Cash, 11);
        flyer->Destroy(); // a stray second arrival
        for (int k = 0; k < 10; ++k)
            frame();
        EXPECT_EQ(currentProfile->Cash, 11);
    }
}

// A coin found with the counter at its top, as a profile changed by hand may
// hold, keeps the counter there instead of running it over.
TEST_F(TResTest, ACoinFoundAtTheTopOfTheCounterKeepsItThere)
{
    for (const int cash : {CASH_MAX, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(cash);
        currentProfile->Cash = cash;
        TRes::CreateFlyer(700, 500, 30, 700, 0, 5, 0)->Destroy();
        EXPECT_EQ(currentProfile->Cash, CASH_MAX);
    }
    EXPECT_EQ(AddCash(3, -5), 0);
    EXPECT_EQ(AddCash(3, 4), 7);
}

// The coin fades in over the first tenth and out over the last, and turns
// with its progress: once from start to end.
TEST_F(TResTest, CoinFadesAndTurnsWithProgress)
{
    struct Case {
        float p, alpha, rotation;
    };
    for (const Case &c : {Case{0.05f, 0.5f, 18}, Case{0.5f, 1, 180}, Case{0.95f, 0.5f, 342}}) {
        SCOPED_TRACE(c.p);
        TRes flyer;
        flyer.p = c.p;
        flyer.startTime = -1;
        flyer.x = 10;
        flyer.y = 20;
        TImage picture;
        picture.width = picture.height = 8;
        coinImage = std::make_shared<TImage>(picture);
        headless->clearDraws();
        flyer.Draw();
        coinImage.reset();
        ASSERT_EQ(headless->draws().size(), 1u);
        EXPECT_NEAR(headless->draws()[0].info.alpha, c.alpha, 1e-4);
        EXPECT_NEAR(headless->draws()[0].info.rotation, c.rotation, 1e-3);
    }
}

// The trail: twenty pieces a burst, light-blended, in the element's colours,
// gone 700 ms after they were left; a kingdom flyer's trail is gold.
TEST_F(TResTest, TrailInTheFlyersColours)
{
    TRes::CreateFlyer(100, 100, 600, 600, 0, 0, 1);
    frame();
    frame();
    const int afterTwo = coinTrailParticles->countInUse();
    EXPECT_GT(afterTwo, 0);
    EXPECT_EQ(afterTwo % 20, 0);
    for (const TParticlePtr &p : coinTrailParticles->lightBlend_particles) {
        if (!p->isOnUse)
            continue;
        EXPECT_EQ(p->n, 12);
        EXPECT_EQ(p->lifeTime, 700);
        const bool gold = (p->r1 == 255 && p->g1 == 255) || (p->r1 == 255 && p->g1 == 150) ||
                          (p->r1 == 200 && p->g1 == 200) || (p->r1 == 200 && p->g1 == 100);
        EXPECT_TRUE(gold && p->b1 == 0) << p->r1 << "," << p->g1 << "," << p->b1;
    }
    for (int k = 0; k < 1000 && !coinFlyers.empty(); ++k)
        frame();
    ASSERT_TRUE(coinFlyers.empty());
    EXPECT_EQ(currentProfile->Cash, 10); // a kingdom flyer carries nothing
    for (int k = 0; k < 45; ++k)
        frame();
    EXPECT_EQ(coinTrailParticles->countInUse(), 0);
}
