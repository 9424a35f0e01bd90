// Counters of the records stop at their largest value instead of overflowing.
#pragma once

#include <climits>

namespace saturating {

// v + n, held within [INT_MIN, max].
inline int add(int v, int n, int max = INT_MAX) {
    if (n > 0 && v > max - n) return max;
    if (n < 0 && v < INT_MIN - n) return INT_MIN;
    return v + n;
}

}  // namespace saturating
