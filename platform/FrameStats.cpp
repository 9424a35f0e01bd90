#include "platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double FrameStats::percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> v = samples_;
    const double n = static_cast<double>(v.size());
    auto rank = static_cast<std::size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * n));
    rank = std::clamp<std::size_t>(rank, 1, v.size());
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(rank - 1), v.end());
    return v[rank - 1];
}

double FrameStats::max() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

std::string FrameStats::summary() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame time: %zu frames, p50 %.3f ms, p99 %.3f ms, max %.3f ms",
                  samples_.size(), percentile(0.5) * 1e3, percentile(0.99) * 1e3, max() * 1e3);
    return buf;
}
