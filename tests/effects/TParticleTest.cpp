#include "EffectsFixture.h"

#include "effects/TParticle.h"
#include "gui/TRGB.h"

#include <cmath>
#include <fstream>
#include <functional>

namespace {

class TParticleTest : public EffectsFixture {};

struct Sample {
    float x, y, alpha, scale;
};

TRGB white()
{
    TRGB c;
    c.r = c.g = c.b = 255;
    c.a = 1;
    return c;
}

} // namespace

// Every motion, with a delay: invisible before its start, its start values at
// the start, halfway values at the middle, and drawn once more at its end
// values on the first frame at or after the end, which frees the slot.
TEST_F(TParticleTest, EveryMotionAtStartMiddleAndEnd)
{
    struct Case {
        const char *name;
        std::function<TParticlePtr(TParticlePackage *)> emit;
        Sample start, middle, end;
    };
    const Case cases[] = {
        {"line",
         [](TParticlePackage *p) {
             return EmitParticle(0, 3, 0, 0, 100, 200, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,
                                 0.2f, 1.0f, 1, 3, 1, 3, 0, 90, BLEND_ALPHA, 200, 1000, p, -1,
                                 nullptr, 0, 0, 0, 0, 0, 0);
         },
         {0, 0, 0.2f, 1}, {50, 100, 0.6f, 2}, {100, 200, 1.0f, 3}},
        {"quadratic",
         [](TParticlePackage *p) {
             return EmitParticle(0, 3, 0, 0, 100, 0, 50, 100, 0, 0, 255, 255, 255, 255, 255, 255,
                                 0.2f, 1.0f, 1, 3, 1, 3, 0, 90, BLEND_LIGHT, 200, 1000, p, 0,
                                 nullptr, 0, 0, 0, 0, 0, 0);
         },
         {0, 0, 0.2f, 1}, {50, 50, 0.6f, 2}, {100, 0, 1.0f, 3}},
        {"cubic",
         [](TParticlePackage *p) {
             return EmitParticle(0, 3, 0, 0, 80, 0, 0, 80, 80, 80, 255, 255, 255, 255, 255, 255,
                                 0.2f, 1.0f, 1, 3, 1, 3, 0, 90, BLEND_ALPHA, 200, 1000, p, 1,
                                 nullptr, 0, 0, 0, 0, 0, 0);
         },
         {0, 0, 0.2f, 1}, {40, 60, 0.6f, 2}, {80, 0, 1.0f, 3}},
        {"ellipse",
         [](TParticlePackage *p) {
             return EmitOrbitParticle(0, 3, 100, 100, 0, 50, 0, 20, 0, 180, 0, 180, 255, 255, 255,
                                      255, 255, 255, 0.2f, 1.0f, 1, 3, 1, 3, 0, 90, BLEND_LIGHT,
                                      200, 1000, p, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
         },
         {100, 100, 0.2f, 1}, {100, 110, 0.6f, 2}, {50, 100, 1.0f, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto package = NewParticlePackage(4);
        at(0);
        const TParticlePtr particle = c.emit(package.get());
        ASSERT_TRUE(particle);
        at(199);
        EXPECT_TRUE(drawn(*package).empty());
        const std::pair<int, Sample> moments[] = {{200, c.start}, {700, c.middle}, {1200, c.end}};
        for (const auto &[ms, want] : moments) {
            SCOPED_TRACE(ms);
            at(ms);
            const auto draws = drawn(*package);
            ASSERT_EQ(draws.size(), 1u);
            const auto &info = draws[0].info;
            EXPECT_NEAR(info.x, want.x, 0.01);
            EXPECT_NEAR(info.y, want.y, 0.01);
            EXPECT_NEAR(info.alpha, want.alpha, 1e-4);
            EXPECT_NEAR(info.scaleX, want.scale, 1e-4);
            EXPECT_NEAR(info.scaleY, want.scale, 1e-4);
            EXPECT_EQ(pictureIndexOf(draws[0]), 3);
        }
        EXPECT_EQ(particle->isOnUse, 0);
        at(1300);
        EXPECT_TRUE(drawn(*package).empty());
    }
}

TEST_F(TParticleTest, AlphaShapesAndEasing)
{
    auto package = NewParticlePackage(2);
    at(0);
    TParticlePtr back = EmitLineParticle(0, 0, 0, 100, 0, 255, 255, 255, 0, 1, 1, 1, BLEND_LIGHT, 0,
                                         1000, package.get());
    back->isAlphaBack = 1;
    struct Case {
        int ms;
        float alpha;
    };
    for (const Case &c : {Case{0, 0}, Case{125, 0.5f}, Case{250, 1}, Case{500, 1}, Case{749, 1},
                          Case{850, 0.6f}, Case{1000, 0}}) {
        SCOPED_TRACE(c.ms);
        at(c.ms);
        back->update();
        EXPECT_NEAR(back->alpha, c.alpha, 1e-4);
    }

    // Eased, half the life brings a line particle sin 45° of the way.
    at(0);
    TParticlePtr eased = EmitParticle(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,
                                      1, 1, 1, 1, 1, 1, 0, 0, BLEND_ALPHA, 0, 1000, package.get(),
                                      -1, nullptr, 0, 0, 0, 0, 1, 0);
    at(500);
    eased->update();
    EXPECT_NEAR(eased->x, 100 * std::sin(M_PI / 4), 0.01);

    // A cubic route whose control points sit on its start starts slowly and speeds up.
    at(0);
    TParticlePtr cubic = EmitParticle(0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,
                                      1, 1, 1, 1, 1, 1, 0, 0, BLEND_ALPHA, 0, 1000, package.get(),
                                      1, nullptr, 0, 0, 0, 0, 0, 0);
    float last = 0, lastStep = 0;
    for (int ms = 100; ms <= 900; ms += 100) {
        at(ms);
        cubic->update();
        const float step = cubic->x - last;
        EXPECT_GT(step, lastStep) << ms;
        lastStep = step;
        last = cubic->x;
    }
}

// A parent ending at T hands its slot to its follow-up, which shows from
// T + its delay for its life; a follow-up of the other blend mode goes to the
// same index of the other pool, and chains go on.
TEST_F(TParticleTest, SubParticlesTakeOverTheSlot)
{
    auto package = NewParticlePackage(4);
    at(0);
    // Slots 0 and 1 of the light pool in use; the parent lands in slot 2.
    EmitLineParticle(1, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0, 5000, package.get());
    EmitLineParticle(1, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0, 5000, package.get());
    TParticlePtr third = EmitParticle(1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 1,
                                      1, 1, 1, 1, 1, 0, 0, BLEND_ALPHA, 50, 200, nullptr, -1,
                                      nullptr, 0, 0, 0, 0, 0, 0);
    TParticlePtr second = EmitParticle(1, 5, 10, 10, 10, 10, 0, 0, 0, 0, 255, 255, 255, 255, 255,
                                       255, 1, 1, 1, 1, 1, 1, 0, 0, BLEND_LIGHT, 100, 500, nullptr,
                                       -1, third, 0, 0, 0, 0, 0, 0);
    for (const TParticlePtr &slot : package->lightBlend_particles)
        EXPECT_NE(slot, second); // detached: in no pool yet
    TParticlePtr parent = EmitParticle(0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,
                                       1, 1, 1, 1, 1, 1, 0, 0, BLEND_LIGHT, 0, 1000, package.get(),
                                       -1, second, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(parent->myPackageIndex, 2);

    auto picturesAt = [&](int ms) {
        at(ms);
        std::vector<int> pictures;
        for (const auto &record : drawn(*package))
            pictures.push_back(pictureIndexOf(record));
        return pictures;
    };
    EXPECT_EQ(picturesAt(1000), (std::vector<int>{1, 1, 4})); // the parent's last frame
    EXPECT_EQ(package->lightBlend_particles[2], second);
    EXPECT_EQ(second->myPackageIndex, 2);
    EXPECT_EQ(picturesAt(1099), (std::vector<int>{1, 1}));
    EXPECT_EQ(picturesAt(1100), (std::vector<int>{1, 1, 5}));
    EXPECT_EQ(picturesAt(1600), (std::vector<int>{1, 1, 5})); // its end values, once more
    // The third link is alpha-blended: slot 2 of the alpha pool, drawn before the glows.
    EXPECT_EQ(package->alphaBlend_particles[2], third);
    EXPECT_EQ(picturesAt(1650), (std::vector<int>{6, 1, 1}));
    EXPECT_EQ(picturesAt(1850), (std::vector<int>{6, 1, 1}));
    EXPECT_EQ(picturesAt(1851), (std::vector<int>{1, 1}));
    EXPECT_EQ(package->countInUse(), 2);
}

// A full pool refuses without harm: the emitter gives null, the presets emit
// fewer, the other pool still takes particles, nothing running is disturbed;
// Clear() frees all and the next emission takes slot 0 again.
TEST_F(TParticleTest, FullPackageRefusesNewParticles)
{
    auto package = NewParticlePackage(3);
    at(0);
    std::vector<TParticlePtr> running;
    for (int k = 0; k < 3; ++k)
        running.push_back(EmitLineParticle(2, k, 0, k, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0,
                                           1000, package.get()));
    EXPECT_FALSE(EmitLineParticle(9, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0, 1000,
                                  package.get()));
    EXPECT_FALSE(EmitCurveParticle(0, 9, 0, 0, 1, 1, 0, 0, white(), 1, 1, 1, 1, 0, 0, BLEND_LIGHT,
                                   0, 100, package.get()));
    // Neither 3 nor 4: refused as well.
    EXPECT_FALSE(EmitLineParticle(9, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_SOLID, 0, 1000,
                                  package.get()));
    TParticlePtr alphaOne = EmitLineParticle(8, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_ALPHA,
                                             0, 1000, package.get());
    ASSERT_TRUE(alphaOne);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(package->lightBlend_particles[static_cast<std::size_t>(k)], running[static_cast<std::size_t>(k)]);
        EXPECT_EQ(running[static_cast<std::size_t>(k)]->n, 2);
    }
    at(500);
    EXPECT_EQ(drawn(*package).size(), 4u);

    // A slot freed in the middle is the one taken next.
    running[1]->destroy();
    TParticlePtr refill = EmitLineParticle(7, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0,
                                           1000, package.get());
    ASSERT_TRUE(refill);
    EXPECT_EQ(refill->myPackageIndex, 1);

    package->Clear();
    EXPECT_TRUE(drawn(*package).empty());
    TParticlePtr first = EmitLineParticle(7, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0,
                                          1000, package.get());
    EXPECT_EQ(first->myPackageIndex, 0);
}

// A slot used by an effect that set the rise-hold-fall alpha, a picture of its
// own, a follow-up and orbit values is clean when the next emitter takes it.
TEST_F(TParticleTest, ReusedSlotStartsClean)
{
    auto package = NewParticlePackage(1);
    at(0);
    TParticlePtr before = EmitOrbitParticle(0, 5, 50, 50, 10, 20, 10, 20, 0, 90, 0, 90, 255, 0, 0,
                                            255, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, BLEND_LIGHT, 0, 100,
                                            package.get(), nullptr, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1);
    before->isAlphaBack = 1;
    before->img = particleImages[9];
    before->subPart = std::make_shared<TParticle>();
    before->subPart->blend = BLEND_LIGHT;
    before->subPart->lifeTime = 10;
    package->Clear(); // the slot is freed with all of that still in it

    at(1000);
    TParticlePtr after = EmitLineParticle(2, 0, 0, 100, 0, 255, 255, 255, 0, 1, 1, 1, BLEND_LIGHT,
                                          0, 1000, package.get());
    ASSERT_EQ(after, before); // the same slot object
    EXPECT_EQ(after->isAlphaBack, 0);
    EXPECT_FALSE(after->img);
    EXPECT_FALSE(after->image);
    EXPECT_FALSE(after->subPart);
    EXPECT_EQ(after->w2, 0);
    EXPECT_EQ(after->isDistWidthSin, 0);
    at(1900);
    const auto draws = drawn(*package);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(pictureIndexOf(draws[0]), 2);
    EXPECT_NEAR(draws[0].info.alpha, 0.9f, 1e-4); // a plain glide, not rise-hold-fall
    at(2000);
    drawn(*package);
    EXPECT_EQ(package->countInUse(), 0); // no stale follow-up took the slot over
}

// A list line that cannot give a picture keeps its index with a picture that
// draws nothing; indices past the list draw nothing.
TEST_F(TParticleTest, PictureListKeepsIndicesOfBrokenLines)
{
    particleImages.clear();
    auto png = [&](const std::string &name, int width) {
        TPixmap pixmap;
        pixmap.width = width;
        pixmap.height = 2;
        pixmap.pixels.assign(static_cast<std::size_t>(width * 2 * 4), 255);
        SavePng(pixmap, FromUtf8((root / "Game/gfx" / name).string()), 5);
    };
    std::filesystem::create_directories(root / "Game/gfx");
    png("a.png", 10);
    png("atlas.png", 20);
    writeFile("Game/gfx/atlas.txt", "1\nstar\n0\n0\n5\n2\n");
    png("c.png", 30);
    // Missing file, undescribed atlas frame, a described one, blanks around a
    // name, and a final LF that makes no entry.
    writeFile("Game/list.txt",
              "gfx/a.png\ngfx/missing.png\ngfx/atlas.png|nothing\ngfx/atlas.png|star\n  gfx/c.png \n");
    LoadParticleImages(u"Game/list.txt");
    ASSERT_EQ(particleImages.size(), 5u);
    EXPECT_EQ(ImgWidth(particleImages[0]), 10);
    EXPECT_EQ(ImgWidth(particleImages[3]), 5);
    EXPECT_EQ(ImgWidth(particleImages[4]), 30);

    auto package = NewParticlePackage(8);
    at(0);
    for (int n : {0, 1, 2, 3, 4, 5, 99, -1})
        EmitLineParticle(n, 0, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1, BLEND_LIGHT, 0, 1000,
                         package.get());
    at(10);
    const auto draws = drawn(*package);
    ASSERT_EQ(draws.size(), 3u); // 0, 3 (an atlas frame) and 4
    EXPECT_EQ(draws[0].info.image->width, 10);
    EXPECT_EQ(draws[2].info.image->width, 30);
    EXPECT_EQ(package->Counter, 8); // every particle ran, drawn or not

    // A list without its file: no pictures, and the game goes on.
    LoadParticleImages(u"Game/none.txt");
    EXPECT_TRUE(particleImages.empty());
    at(20);
    EXPECT_TRUE(drawn(*package).empty());
}
