/*
 * Checks the two halves of drawing apart: Below is fed chosen values through FixedValue, so its
 * rounding is tested without chance, while ClockRandom is tested for repeatable seeds, exact
 * engine bits, even spread and differing clock seeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RandomSource.h"

namespace tesmira {
namespace {

class FixedValue : public RandomSource {
public:
    explicit FixedValue(double value) : value_(value) {}
    double Next() override { return value_; }

private:
    double value_;
};

TEST(RandomSource, BelowIsFloorOfUTimesN) {
    struct Case {
        double u;
        int n;
        int expected;
    };
    // 0.2499999 x 4 is 0.9999996 and drops to 0, while 0.25 x 4 reaches 1. The last case takes the
    // largest double below 1 and must still stay below n.
    const Case cases[] = {{0.0, 99, 0}, {0.5, 4, 2},          {0.2499999, 4, 0},
                          {0.25, 4, 1}, {0.999999, 225, 224}, {1.0 - 0x1.0p-53, 1000003, 1000002}};
    for (const Case& c : cases) {
        FixedValue source(c.u);
        EXPECT_EQ(source.Below(c.n), c.expected) << "U=" << c.u << " n=" << c.n;
    }
}

TEST(ClockRandom, SameSeedGivesSameSequenceInRange) {
    ClockRandom first(12345);
    ClockRandom second(12345);
    ClockRandom other(54321);
    int differences = 0;
    for (int i = 0; i < 10000; ++i) {
        const double a = first.Next();
        ASSERT_EQ(a, second.Next());
        ASSERT_GE(a, 0.0);
        ASSERT_LT(a, 1.0);
        differences += a != other.Next();
    }
    // At least 9991 of the 10000 pairs must differ, which leaves room for nine chance matches.
    EXPECT_GT(differences, 9990);
}

TEST(ClockRandom, DoublesComeFromTheTop53BitsOfTheStandardEngine) {
    // The C++ standard fixes the 10000th output of mt19937_64 seeded with 5489.
    ClockRandom source(5489);
    for (int i = 1; i < 10000; ++i) source.Next();
    EXPECT_EQ(source.Next(), static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(ClockRandom, BelowCoversEveryValueEvenly) {
    ClockRandom source(7);
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 70000; ++i) ++counts[source.Below(7)];
    // 70000 draws over 7 values give 10000 each on average; the bounds allow 5% either way.
    for (int count : counts) {
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
}

TEST(ClockRandom, TwoClockSeededSourcesDiffer) {
    ClockRandom first;
    ClockRandom second;
    bool differ = false;
    for (int i = 0; i < 4 && !differ; ++i) differ = first.Next() != second.Next();
    EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace tesmira
