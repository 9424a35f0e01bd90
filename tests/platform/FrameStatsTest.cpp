// Percentiles of --stats by nearest rank, whatever order the frames came in.
#include <gtest/gtest.h>

#include "platform/FrameStats.h"

namespace {

TEST(FrameStats, NearestRankPercentilesAndSummary) {
    FrameStats s;
    EXPECT_EQ(s.percentile(0.5), 0);
    EXPECT_EQ(s.max(), 0);
    // 1..200 ms in a scrambled order.
    for (int i = 0; i < 200; ++i) s.add(((i * 73) % 200 + 1) / 1000.0);
    const struct {
        double p, ms;
    } cases[] = {{0.0, 1}, {0.005, 1}, {0.5, 100}, {0.99, 198}, {0.996, 200}, {1.0, 200}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.percentile(c.p) * 1000, c.ms) << c.p;
    EXPECT_DOUBLE_EQ(s.max(), 0.2);
    EXPECT_EQ(s.summary(),
              "frame time: 200 frames, p50 100.000 ms, p99 198.000 ms, max 200.000 ms");
}

}  // namespace
