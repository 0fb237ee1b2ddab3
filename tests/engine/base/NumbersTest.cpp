// Float-to-int truncation at the edges where a plain cast is undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Numbers.h"

using lark::truncateToInt;

// NaN fails every ordered comparison, so range checks alone would let it through to the cast; both
// signs of it are expected to give 0.
TEST(Numbers, TruncateToIntIsDefinedForEveryFloat)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int expected;
    };
    // Floats just below 2^31 lie 128 apart, so one step down gives 2147483520, the largest float
    // that fits an int. Below -2^31 the step is 256, already out of range, so it is held at kMin.
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {2.7f, 2},
        {-2.7f, -2},
        {-0.5f, 0},
        {std::nanf(""), 0},
        {-std::nanf(""), 0},
        {kInf, kMax},
        {-kInf, kMin},
        {2147483648.0f, kMax},          // 2^31, one past int's top
        {std::nextafter(2147483648.0f, 0.0f), 2147483520},
        {-2147483648.0f, kMin},         // -2^31 is int's bottom itself
        {std::nextafter(-2147483648.0f, -kInf), kMin},
        {3.0e38f, kMax},
        {-3.0e38f, kMin},
        {std::numeric_limits<float>::denorm_min(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;
    }
}
