// Percentiles of --stats by nearest rank, whatever order the frames came in: within 1 % of the
// exact sample, the largest exact.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/FrameStats.h"

namespace {

TEST(FrameStats, NearestRankPercentilesAndSummary) {
    FrameStats s;
    EXPECT_EQ(s.percentile(0.5), 0);
    EXPECT_EQ(s.max(), 0);
    // 1..200 ms in a scrambled order, a tenth of a second of game time apart (200 ms at 6.3 s).
    for (int i = 0; i < 200; ++i) s.add(((i * 73) % 200 + 1) / 1000.0, i * 0.1);
    const struct {
        double p, ms;
    } cases[] = {{0.0, 1}, {0.005, 1}, {0.5, 100}, {0.99, 198}, {0.996, 200}, {1.0, 200}};
    for (const auto& c : cases) EXPECT_NEAR(s.percentile(c.p) * 1000, c.ms, c.ms * 0.01) << c.p;
    EXPECT_DOUBLE_EQ(s.max(), 0.2);
    std::size_t frames = 0;
    double p50 = 0, p99 = 0, max = 0, at = 0;
    ASSERT_EQ(std::sscanf(s.summary().c_str(),
                          "frame time: %zu frames, p50 %lf ms, p99 %lf ms, max %lf ms at %lf s",
                          &frames, &p50, &p99, &max, &at),
              5)
        << s.summary();
    EXPECT_EQ(frames, 200u);
    EXPECT_NEAR(p50, 100, 1);
    EXPECT_NEAR(p99, 198, 1.98);
    EXPECT_EQ(max, 200);
    EXPECT_NEAR(at, 6.3, 1e-9);
}

// Times far apart (a fraction of a microsecond, seconds) and a long run of near-equal ones keep
// their percentiles within 1 %.
TEST(FrameStats, WideRangeAndLongRuns) {
    FrameStats s;
    for (int i = 0; i < 100000; ++i) s.add(0.0004 + (i % 1000) * 1e-8);  // 0.40-0.41 ms
    s.add(3.5);
    s.add(5e-7);
    EXPECT_NEAR(s.percentile(0.5), 0.000405, 0.000405 * 0.01);
    EXPECT_DOUBLE_EQ(s.max(), 3.5);
    EXPECT_DOUBLE_EQ(s.percentile(0.0), 5e-7);
    EXPECT_EQ(s.count(), 100002u);
}

}  // namespace
