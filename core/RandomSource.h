// The one source of chance every game model draws from. Models take it by reference, so a window
// can hand them a clock-seeded generator and a test a fixed seed or a scripted sequence.
#pragma once

#include <cstdint>
#include <random>

namespace tesmira {

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A uniform double in [0, 1).
    virtual double Next() = 0;

    // floor(U x n) for n >= 1: the one way every random choice is drawn. U x n is never negative,
    // so truncating it is flooring it, at a fraction of what std::floor costs on every draw.
    int Below(int n) {
        const int drawn = static_cast<int>(Next() * n);
        return drawn < n ? drawn : n - 1;  // guards against U x n rounding up to n
    }
};

// A 64-bit Mersenne Twister turned into doubles by hand (its top 53 bits times 2^-53) rather than
// through a standard distribution, whose output differs between libraries: a seed then gives the
// same puzzles with every compiler.
class ClockRandom : public RandomSource {
public:
    // Seeded from the clock, as every game window does once when it loads.
    ClockRandom();
    // A fixed seed, for tests and benchmarks.
    explicit ClockRandom(std::uint64_t seed) : engine_(seed) {}

    double Next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

}  // namespace tesmira
