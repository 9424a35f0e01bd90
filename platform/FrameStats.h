// Frame times of a run and their percentiles, for --stats: how long the game's own work took
// each frame (step, sound, drawing), so a device can be checked against the frame budget.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FrameStats {
public:
    void add(double seconds) { samples_.push_back(seconds); }
    std::size_t count() const { return samples_.size(); }
    // The smallest sample that at least p of the samples do not exceed (nearest rank), 0 <= p
    // <= 1; 0 when there are none.
    double percentile(double p) const;
    double max() const;
    // "frame time: 3600 frames, p50 0.41 ms, p99 1.20 ms, max 8.02 ms"
    std::string summary() const;

private:
    std::vector<double> samples_;
};
