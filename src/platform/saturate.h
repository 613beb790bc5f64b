// Sums for counters that grow with play (score, streaks, level numbers, collected counts): they
// stop at the largest int instead of wrapping to a negative number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rf {

constexpr int saturatedSum(long long a, long long b) {
    const long long s = a + b;  // both operands come from int, so this never overflows
    return static_cast<int>(
        std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr int saturatedProduct(long long a, long long b) {
    // |a|, |b| <= 2^31, so the product fits 64 bits.
    return static_cast<int>(std::clamp<long long>(a * b, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace rf
