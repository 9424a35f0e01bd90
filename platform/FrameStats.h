// Frame times of a run and their percentiles, for --stats: how long the game's own work took
// each frame (step, sound, drawing), so a device can be checked against the frame budget.
//
// The times go into buckets growing by half a percent from 1 µs to about 100 s, so the memory
// stays the same however long the run: a percentile is the middle of its bucket (within 0.3 %
// of the sample it stands for), the largest and smallest times are kept exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FrameStats {
public:
    // `at` is the game time of the frame, kept for the largest one so a report can say when.
    void add(double seconds, double at = 0);
    std::size_t count() const { return count_; }
    // The sample that at least p of the samples do not exceed (nearest rank), 0 <= p <= 1, to
    // the bucket's precision; 0 when there are none.
    double percentile(double p) const;
    double max() const { return count_ ? max_ : 0; }
    // "frame time: 3600 frames, p50 0.41 ms, p99 1.20 ms, max 8.02 ms at 2.35 s"
    std::string summary() const;

private:
    static constexpr double kLowest = 1e-6;  // seconds at the bottom of bucket 1
    static constexpr double kGrowth = 1.005;
    static constexpr std::size_t kBuckets = 3700;
    std::vector<std::uint64_t> buckets_ = std::vector<std::uint64_t>(kBuckets, 0);
    std::size_t count_ = 0;
    double min_ = 0;
    double max_ = 0;
    double maxAt_ = 0;
};
