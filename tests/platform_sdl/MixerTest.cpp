// The game-time mixer's rules that keep play clean: starts per frame, the master ceiling and
// cross-fades between two pieces of music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/GameTimeMixer.h"

namespace {

struct ConstClip {
    std::vector<std::int16_t> data;
    ConstClip(std::size_t frames, std::int16_t value) : data(2 * frames, value) {}
    MixClip clip() const { return {data.data(), data.size() / 2}; }
};

TEST(GameTimeMixer, OneClipStartsAtMostTwiceInAFrame) {
    ConstClip coin(100, 1000), other(100, 10);
    GameTimeMixer m;
    std::vector<int> ch;
    for (int i = 0; i < 6; ++i) ch.push_back(m.addChannel());
    int accepted = 0;
    for (int i = 0; i < 5; ++i) accepted += m.playOneShot(ch[i], coin.clip());
    EXPECT_EQ(accepted, GameTimeMixer::kMaxStartsPerFrame);
    EXPECT_FALSE(m.isPlaying(ch[4]));                 // a dropped start leaves its channel free
    EXPECT_TRUE(m.playOneShot(ch[5], other.clip()));  // other clips are not held back
    std::vector<std::int16_t> out(2);
    m.advance(1, out.data());
    EXPECT_EQ(out[0], 2 * 1000 + 10);
    EXPECT_TRUE(m.playOneShot(ch[4], coin.clip()));  // the next frame may start it again
}

TEST(GameTimeMixer, MasterStageIsCleanBelowTheKneeAndNeverReachesMinusOneDb) {
    const int minusOneDb = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20));
    int previous = 0;
    for (std::int32_t in = 0; in <= 40 * 32768; in += 97) {
        int out = GameTimeMixer::limit(in);
        ASSERT_LT(out, minusOneDb) << in;
        ASSERT_GE(out, previous) << in;  // louder in is never quieter out
        EXPECT_EQ(GameTimeMixer::limit(-in), -out);
        if (in < GameTimeMixer::kKnee * 32768) {
            ASSERT_NEAR(out, in, 1) << in;
        }
        previous = out;
    }
    // Nine full-scale clips summed: still under the ceiling.
    EXPECT_LT(GameTimeMixer::limit(9 * 32767), minusOneDb);
}

TEST(GameTimeMixer, CrossFadeRampsTheOldTrackOutAndTheNewOneIn) {
    ConstClip a(500, 8000), b(700, 16000);
    GameTimeMixer m;
    int music = m.addChannel();
    m.crossFade(music, a.clip(), true, 1000);  // from silence: at once, full level
    std::vector<std::int16_t> out(2 * 2000);
    m.advance(10, out.data());
    EXPECT_EQ(out[0], 8000);
    m.crossFade(music, b.clip(), true, 1000);
    m.advance(2000, out.data());
    EXPECT_EQ(out[0], 8000);                    // starts where the old track stands
    EXPECT_NEAR(out[2 * 500], 4000 + 8000, 2);  // half way: half of each
    EXPECT_NEAR(out[2 * 999], 16000, 30);
    EXPECT_EQ(out[2 * 1500], 16000);  // after it: only the new track
    for (std::size_t i = 2; i < 2 * 2000; i += 2) ASSERT_GE(out[i], out[i - 2]) << i;
    EXPECT_TRUE(m.mainPlaying(music));
    m.stop(music);
    EXPECT_FALSE(m.isPlaying(music));
}

TEST(GameTimeMixer, ACrossFadeDuringACrossFadeStartsFromTheCurrentLevel) {
    ConstClip a(100, 10000), b(100, 20000), c(100, 30);
    GameTimeMixer m;
    int music = m.addChannel();
    m.play(music, a.clip(), true);
    m.crossFade(music, b.clip(), true, 1000);
    std::vector<std::int16_t> out(2 * 3000);
    m.advance(500, out.data());
    m.crossFade(music, c.clip(), true, 1000);
    m.advance(3000, out.data());
    // a at 5000 and b at 10000 fade out from there: no jump at the second change.
    EXPECT_NEAR(out[0], 5000 + 10000, 30);
    EXPECT_NEAR(out[2 * 2999], 30, 1);
    m.stop(music);
    m.advance(10, out.data());
    EXPECT_EQ(out[0], 0);
}

// A clip read through decoders over samples held here; counts the decoders alive.
struct FakeSource : StreamSource {
    std::vector<std::int16_t> data;
    mutable int live = 0;
    explicit FakeSource(std::size_t frames, int salt) : data(2 * frames) {
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::int16_t>((i * 37 + salt) % 20000 - 10000);
    }
    struct Cursor : ClipStream {
        const FakeSource& s;
        std::size_t pos = 0;
        explicit Cursor(const FakeSource& src) : s(src) { ++s.live; }
        ~Cursor() override { --s.live; }
        bool seek(std::size_t f) override { return (pos = f) <= frames(); }
        std::size_t frames() const { return s.data.size() / 2; }
        std::size_t read(std::int16_t* out, std::size_t n) override {
            n = std::min(n, frames() - pos);
            std::copy_n(s.data.begin() + 2 * pos, 2 * n, out);
            pos += n;
            return n;
        }
    };
    std::size_t frames() const override { return data.size() / 2; }
    std::unique_ptr<ClipStream> open() const override { return std::make_unique<Cursor>(*this); }
    MixClip whole() const { return {data.data(), frames()}; }
    MixClip streamed() const { return {nullptr, frames(), this}; }
};

TEST(GameTimeMixer, AStreamedClipMixesLikeTheSameClipHeldWhole) {
    // Longer than a decoded block, looped past its seam, cross-faded, started in silence.
    FakeSource a(9000, 1), b(5000, 2);
    GameTimeMixer whole, streamed;
    int wm = whole.addChannel(), sm = streamed.addChannel();
    auto step = [&](std::size_t frames, bool mix) {
        std::vector<std::int16_t> x(2 * frames), y(2 * frames);
        whole.advance(frames, x.data());
        streamed.advance(frames, mix ? y.data() : nullptr);
        if (mix) {
            ASSERT_EQ(x, y);
        }
    };
    whole.play(wm, a.whole(), true);
    streamed.play(sm, a.streamed(), true);
    step(3000, false);  // time kept without decoding
    EXPECT_EQ(streamed.openStreams(), 0);
    for (std::size_t f : {735u, 1u, 8000u, 12000u}) step(f, true);
    whole.crossFade(wm, b.whole(), true, 2000);
    streamed.crossFade(sm, b.streamed(), true, 2000);
    step(500, true);
    EXPECT_EQ(streamed.openStreams(), 2);  // one decoder per voice
    for (std::size_t f : {7000u, 735u}) step(f, true);
    EXPECT_EQ(streamed.openStreams(), 1);  // the faded track let go of its decoder
    whole.stop(wm);
    streamed.stop(sm);
    EXPECT_EQ(a.live + b.live, 0);
}

TEST(GameTimeMixer, QuickTrackChangesKeepAFewDecodersAtMost) {
    FakeSource t1(3000, 1), t2(4000, 2), t3(5000, 3);
    const FakeSource* tracks[] = {&t1, &t2, &t3};
    GameTimeMixer m;
    int music = m.addChannel();
    std::vector<std::int16_t> out(2 * 2000);
    int most = 0;
    for (int i = 0; i < 500; ++i) {
        m.crossFade(music, tracks[i % 3]->streamed(), true, 26460);  // 0.6 s
        m.advance(i % 7 == 0 ? 2000 : 100, out.data());              // most changes mid-fade
        most = std::max(most, t1.live + t2.live + t3.live);
        ASSERT_EQ(m.openStreams(), t1.live + t2.live + t3.live);
    }
    EXPECT_EQ(most, 1 + static_cast<int>(GameTimeMixer::kMaxFading));
    m.stop(music);
    EXPECT_EQ(t1.live + t2.live + t3.live, 0);
}

}  // namespace
