/*
 * Sorts each frame time into a logarithmic bucket and reads percentiles back by counting up
 * through the buckets, with the exact extremes kept beside them to answer the end ranks and bound
 * the estimates.
 */
#include "platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FrameStats::add(double seconds, double at) {
    std::size_t i = 0;
    if (seconds >= kLowest) {
        // Bucket i starts at kLowest * kGrowth^(i-1), so exactly 1 µs gives 0 + 1 = bucket 1;
        // bucket 0 takes anything shorter.
        const double b = std::floor(std::log(seconds / kLowest) / std::log(kGrowth)) + 1;
        i = static_cast<std::size_t>(std::min(b, static_cast<double>(kBuckets - 1)));
    }
    ++buckets_[i];
    // The first sample replaces the initial 0, which would otherwise remain the minimum.
    min_ = count_ ? std::min(min_, seconds) : seconds;
    if (count_ == 0 || seconds > max_) {
        max_ = seconds;
        maxAt_ = at;
    }
    ++count_;
}

double FrameStats::percentile(double p) const {
    if (count_ == 0) return 0;
    const double n = static_cast<double>(count_);
    auto rank = static_cast<std::size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * n));
    // With 50 samples, p 0.99 gives ceil(49.5) = 50, the exact maximum; p 0 is raised to rank 1.
    rank = std::clamp<std::size_t>(rank, 1, count_);
    if (rank == 1) return min_;
    if (rank == count_) return max_;
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i < kBuckets; ++i) {
        seen += buckets_[i];
        if (seen >= rank) break;
    }
    // The geometric middle of the bucket, never outside the samples seen (below 1 µs: the least).
    if (i == 0) return min_;
    const double middle = kLowest * std::pow(kGrowth, static_cast<double>(i) - 0.5);
    return std::clamp(middle, min_, max_);
}

std::string FrameStats::summary() const {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "frame time: %zu frames, p50 %.3f ms, p99 %.3f ms, max %.3f ms at %.2f s", count_,
                  percentile(0.5) * 1e3, percentile(0.99) * 1e3, max() * 1e3, maxAt_);
    return buf;
}
