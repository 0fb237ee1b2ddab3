// Conversions between number types that are defined for every input value.
#pragma once

#include <cmath>
#include <limits>

namespace lark {

// A float truncated toward zero to an int, as static_cast does where that is defined:
// NaN gives 0, and values beyond int's range (the infinities too) the nearest end of
// it, where a plain cast would be undefined.
inline int truncateToInt(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exact as a float; every float below it truncates into int's range.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace lark
