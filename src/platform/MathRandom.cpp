#include "platform/Platform.h"

#include "platform/Backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

// The clock, the random generator and the trigonometry in degrees.
namespace {

// xoshiro256**: fast, small state, good statistics. The game seeds it from the
// clock and never depends on a particular sequence.
class Generator {
public:
    Generator() { seed(0x1234); }

    void seed(std::uint64_t value)
    {
        // splitmix64 spreads the 31-bit seed over the whole state.
        for (std::uint64_t &word : state) {
            value += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = value;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(state[1] * 5, 7) * 9;
        const std::uint64_t t = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = rotl(state[3], 45);
        return result;
    }

    // Uniform in [0, range), range >= 1, without modulo bias.
    std::uint64_t below(std::uint64_t range)
    {
        const std::uint64_t threshold = (0 - range) % range;
        for (;;) {
            const std::uint64_t r = next();
            if (r >= threshold)
                return r % range;
        }
    }

    // Uniform in [0, 1) with 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state[4] = {};
};

Generator &generator()
{
    static Generator instance;
    return instance;
}

constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

// Sine of an angle in degrees, reduced to a quarter turn first so that the
// multiples of 90 degrees come out exact (Sin(180) is 0, not 1.2e-16).
double sinDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return std::numeric_limits<double>::quiet_NaN();
    double r = std::fmod(degrees, 360.0);
    if (r < 0)
        r += 360.0;
    const int quarter = static_cast<int>(r / 90.0) & 3;
    const double rest = (r - 90.0 * quarter) * DEG_TO_RAD;
    switch (quarter) {
    case 0: return std::sin(rest);
    case 1: return std::cos(rest);
    case 2: return -std::sin(rest);
    default: return -std::cos(rest);
    }
}

} // namespace

int ClockMillis()
{
    if (platform::hasBackend())
        return platform::backend().millis();
    // Before a back end is installed: milliseconds since the first call.
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void Delay(int millis)
{
    if (millis <= 0)
        return;
    if (platform::hasBackend())
        platform::backend().sleep(millis);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

void SeedRandom(int seed)
{
    std::uint32_t value = static_cast<std::uint32_t>(seed) & 0x7FFFFFFFu;
    if (value == 0 || value == 0x7FFFFFFFu)
        value = 0x1234;
    generator().seed(value);
}

int RandomInt(int a, int b)
{
    const std::int64_t lo = std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    const std::uint64_t range = static_cast<std::uint64_t>(hi - lo) + 1; // at most 2^32
    return static_cast<int>(lo + static_cast<std::int64_t>(generator().below(range)));
}

float RandomFloat(float a, float b)
{
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    if (!(lo < hi))
        return lo; // equal bounds (or NaN): the only value there is
    // In double, so that hi - lo cannot overflow; rounding back to float may land
    // on hi, which the half-open range excludes.
    const double value = lo + (static_cast<double>(hi) - lo) * generator().unit();
    const float result = static_cast<float>(value);
    return result < hi ? result : std::nextafter(hi, lo);
}

float RandomFloat()
{
    return RandomFloat(0.0f, 1.0f);
}

float Sin(float degrees)
{
    return static_cast<float>(sinDegrees(degrees));
}

float Cos(float degrees)
{
    return static_cast<float>(sinDegrees(static_cast<double>(degrees) + 90.0));
}

float CubicBezier(float a, float c1, float c2, float b, float t)
{
    const float q = 1 - t;
    return a * q * q * q + 3 * c1 * q * q * t + 3 * c2 * q * t * t + b * t * t * t;
}

float ATan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) / DEG_TO_RAD);
}

int Sign(float v)
{
    return (v > 0) - (v < 0);
}
