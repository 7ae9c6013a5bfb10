/*
 * Checks the global math helpers: seeded random integers and floats, trigonometry in degrees,
 * Sign, and the millisecond clock with Delay. Random tests seed first so each run sees the same
 * sequence, then check bounds given in either order, int extremes, seed masking and rough
 * uniformity. Clock tests install a headless back end with a hand-set clock and uninstall it with
 * nullptr afterwards; the last test runs with no back end at all.
 */
#include "platform/Platform.h"

#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// INT_MAX and INT_MIN are macros, hence the trailing underscore on these names.
constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();

// Seeds, then returns count draws from 0 to 1000000, so two seeds can be compared by their whole
// sequence.
std::vector<int> draws(int seed, int count)
{
    SeedRandom(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(RandomInt(0, 1000000));
    return out;
}

} // namespace

TEST(MathRandomTest, RandomIntBoundsInEitherOrder)
{
    SeedRandom(20261212);
    constexpr int N = 30000;
    std::map<int, int> seen;
    for (int i = 0; i < N; ++i)
        ++seen[RandomInt(5, 3)];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto &[value, count] : seen) {
        SCOPED_TRACE(value);
        EXPECT_GE(value, 3);
        EXPECT_LE(value, 5);
        // Each value expects 10000 of the 30000 draws and may stray by 600; one count's standard
        // deviation is about 82.
        EXPECT_NEAR(count, N / 3, N / 50); // 7 standard deviations
    }
}

TEST(MathRandomTest, RandomIntAtTheEdgesOfInt)
{
    SeedRandom(7);
    EXPECT_EQ(RandomInt(INT_MAX_, INT_MAX_), INT_MAX_);
    EXPECT_EQ(RandomInt(INT_MIN_, INT_MIN_), INT_MIN_);
    bool low = false, high = false, negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int edge = RandomInt(INT_MIN_ + 1, INT_MIN_);
        low |= edge == INT_MIN_;
        high |= edge == INT_MIN_ + 1;
        ASSERT_TRUE(edge == INT_MIN_ || edge == INT_MIN_ + 1);
        // The full int range spans 4294967296 values, more than an int holds, yet both signs must
        // still appear.
        const int any = RandomInt(INT_MAX_, INT_MIN_);
        negative |= any < 0;
        positive |= any > 0;
    }
    EXPECT_TRUE(low && high);
    EXPECT_TRUE(negative && positive);
}

TEST(MathRandomTest, SeedIsMaskedAndDegenerateSeedsReplaced)
{
    // Seeds 0 and 0x7FFFFFFF are replaced and must then give the same sequence as 0x1234.
    const std::vector<int> base = draws(0x1234, 16);
    EXPECT_EQ(draws(0x1234, 16), base);                 // reproducible
    EXPECT_EQ(draws(0, 16), base);
    EXPECT_EQ(draws(0x7FFFFFFF, 16), base);
    EXPECT_EQ(draws(-1, 16), base);                     // AND 0x7FFFFFFF gives 0x7FFFFFFF
    EXPECT_EQ(draws(0x80001234, 16), base);             // the top bit is dropped
    EXPECT_NE(draws(0x1235, 16), base);
    // Neighbouring ordinary seeds must stay distinct after masking.
    EXPECT_NE(draws(1, 16), draws(2, 16));
}

TEST(MathRandomTest, RandomFloatIsHalfOpen)
{
    SeedRandom(99);
    double sum = 0;
    constexpr int N = 20000;
    for (int i = 0; i < N; ++i) {
        // Reversed bounds give values in [1, 2); 20000 draws should average 1.5 within 0.01.
        const float f = RandomFloat(2.0f, 1.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 2.0f);
        sum += f;
        const float unit = RandomFloat();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
    }
    EXPECT_NEAR(sum / N, 1.5, 0.01);

    // One float wide: the only value below the upper bound is the lower bound,
    // even when the arithmetic rounds up to the upper one.
    const float next = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandomFloat(1.0f, next), 1.0f);
    // Equal bounds return the bound itself, the one case where the upper bound comes back.
    EXPECT_EQ(RandomFloat(3.5f, 3.5f), 3.5f);
    for (int i = 0; i < 1000; ++i) {
        // FLT_MAX minus -FLT_MAX overflows to infinity in float, yet every result must stay finite
        // and below FLT_MAX.
        const float wide = RandomFloat(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(wide));
        ASSERT_LT(wide, FLT_MAX);
    }
}

TEST(MathRandomTest, TrigonometryInDegrees)
{
    struct Case { float degrees; float sin, cos; };
    // 450 and -540 lie past a full turn and must act as 90 and 180.
    const Case cases[] = {
        {0, 0, 1},
        {30, 0.5f, std::sqrt(3.0f) / 2},
        {90, 1, 0},
        {180, 0, -1},
        {270, -1, 0},
        {360, 0, 1},
        {450, 1, 0},
        {-90, -1, 0},
        {-540, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_FLOAT_EQ(Sin(c.degrees), c.sin);
        EXPECT_FLOAT_EQ(Cos(c.degrees), c.cos);
    }
    // Quarter turns are exact, so products with them compare equal to zero.
    EXPECT_EQ(Sin(180), 0.0f);
    EXPECT_EQ(Cos(90), 0.0f);
    EXPECT_EQ(Cos(-270), 0.0f);
    // Infinity has no angle, so NaN is expected rather than a number.
    EXPECT_TRUE(std::isnan(Sin(std::numeric_limits<float>::infinity())));

    // ATan2 takes y first, as std::atan2 does: (1, 0) points straight up at 90 degrees.
    EXPECT_FLOAT_EQ(ATan2(1, 1), 45);
    EXPECT_FLOAT_EQ(ATan2(1, 0), 90);
    EXPECT_FLOAT_EQ(ATan2(0, -1), 180);
    EXPECT_FLOAT_EQ(ATan2(-1, 0), -90);
}

TEST(MathRandomTest, SignOfFloats)
{
    struct Case { float v; int sign; };
    // Tiny negatives still give -1, while -0.0 and NaN both give 0.
    const Case cases[] = {{-3, -1}, {-1e-30f, -1}, {0, 0}, {-0.0f, 0}, {2.5f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Sign(c.v), c.sign);
    }
}

TEST(MathRandomTest, ClockAndDelayUseTheBackEnd)
{
    auto made = std::make_unique<platform::HeadlessBackend>();
    // The reference is kept before the move, since install takes over the unique_ptr.
    platform::HeadlessBackend &backend = *made;
    platform::install(std::move(made));
    backend.setClock(1234);
    EXPECT_EQ(ClockMillis(), 1234);
    Delay(50);
    EXPECT_EQ(ClockMillis(), 1284);
    // A negative delay leaves the clock where it was.
    Delay(-5);
    EXPECT_EQ(ClockMillis(), 1284);
    // Uninstalling keeps this hand-set clock out of later tests.
    platform::install(nullptr);
}

// With no back end installed the clock still runs (start-up seeds the random
// generator from it before a window exists).
TEST(MathRandomTest, ClockWithoutBackEnd)
{
    platform::install(nullptr);
    const int before = ClockMillis();
    Delay(20);
    // Without a back end Delay really waits, so at least 20 real milliseconds must pass.
    EXPECT_GE(ClockMillis() - before, 20);
    EXPECT_GE(before, 0);
}
