/*
 * Checks WAV output byte by byte and the game-time mixer sample by sample. The WAV tests read
 * little-endian fields back with le32 and le16, from a header in memory and from a finished file.
 * The mixer tests put clips of one constant value on channels, move time on with advance and look
 * at the interleaved stereo it writes, so a plain sum tells which clips were sounding.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sdl/GameTimeMixer.h"
#include "platform/sdl/WavWriter.h"

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, because as an int a value of 128 or more
    // would run into the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

TEST(WavWriter, HeaderDescribesSixteenBitPcm) {
    auto h = wavHeader(44100, 2, 1000);
    EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
    // The size field leaves out itself and the four bytes before it: 44 - 8 + 1000 = 1036.
    EXPECT_EQ(le32(&h[4]), 1036u);
    EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(&h[16]), 16u);
    EXPECT_EQ(le16(&h[20]), 1);  // PCM
    EXPECT_EQ(le16(&h[22]), 2);
    EXPECT_EQ(le32(&h[24]), 44100u);
    // Bytes per second are the rate times 2 channels times 2 bytes, and the 4 returns below as the
    // size of one frame.
    EXPECT_EQ(le32(&h[28]), 44100u * 4);
    EXPECT_EQ(le16(&h[32]), 4);
    EXPECT_EQ(le16(&h[34]), 16);
    EXPECT_EQ(std::string(h.begin() + 36, h.begin() + 40), "data");
    EXPECT_EQ(le32(&h[40]), 1000u);
}

TEST(WavWriter, FileSizesAreFilledInAtClose) {
    auto path = std::filesystem::temp_directory_path() / "dicebattle_wav_test.wav";
    {
        // The inner scope destroys the writer before the file is read, and closing is what fills
        // in the sizes.
        WavWriter w(path.string(), 44100, 2);
        ASSERT_TRUE(w.ok());
        std::vector<std::int16_t> s = {1, -1, 32767, -32768, 258, 0};
        w.write(s.data(), s.size());
        // write() counts single samples and framesWritten() counts stereo pairs: 6 / 2 = 3.
        EXPECT_EQ(w.framesWritten(), 3u);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(le32(&bytes[4]), 36u + 12u);
    EXPECT_EQ(le32(&bytes[40]), 12u);
    EXPECT_EQ(static_cast<std::int16_t>(le16(&bytes[44 + 2 * 3])), -32768);
    EXPECT_EQ(le16(&bytes[44 + 2 * 4]), 258);  // little-endian on disk
}

TEST(WavWriter, UnwritablePathIsNotOk) {
    WavWriter w("/nonexistent-folder/x.wav", 44100, 2);
    EXPECT_FALSE(w.ok());
}

// A clip of n frames, every sample `value`.
struct TestClip {
    std::vector<std::int16_t> data;
    TestClip(std::size_t frames, std::int16_t value) : data(2 * frames, value) {}
    // The clip points into data, so a TestClip must outlive its use by a mixer.
    MixClip clip() const { return {data.data(), data.size() / 2}; }
};

TEST(GameTimeMixer, OneShotsPlayBesideTheLoopAndCountAsTheChannel) {
    TestClip music(100, 1000), effect(30, 500);
    GameTimeMixer m;
    int bgm = m.addChannel(), se = m.addChannel();
    m.play(bgm, music.clip(), true);
    m.playOneShot(bgm, effect.clip());
    m.playOneShot(se, effect.clip());
    std::vector<std::int16_t> out(2 * 30);
    m.advance(29, out.data());
    EXPECT_EQ(out[0], 1000 + 500 + 500);
    EXPECT_TRUE(m.isPlaying(se));
    m.advance(1, out.data());
    EXPECT_FALSE(m.isPlaying(se));    // its one-shot ended exactly at its length
    EXPECT_TRUE(m.mainPlaying(bgm));  // the effect did not cut the music
    // With a null buffer time still passes, but no samples are written.
    m.advance(1000, nullptr);
    EXPECT_TRUE(m.isPlaying(bgm));  // loops forever
    m.stop(bgm);
    EXPECT_FALSE(m.isPlaying(bgm));
}

TEST(GameTimeMixer, PlayReplacesTheClipAndOneShotEndsAfterItsLength) {
    TestClip a(50, 100), b(10, 200);
    GameTimeMixer m;
    int ch = m.addChannel();
    m.play(ch, a.clip(), false);
    m.advance(20, nullptr);
    m.play(ch, b.clip(), false);  // restarts with the new clip
    std::vector<std::int16_t> out(2 * 12);
    m.advance(12, out.data());
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[2 * 9], 200);
    EXPECT_EQ(out[2 * 10], 0);  // silence after the end, not the old clip
    EXPECT_FALSE(m.isPlaying(ch));
}

TEST(GameTimeMixer, VolumeScalesAndTheSumIsClipped) {
    TestClip loud(10, 30000);
    GameTimeMixer m;
    int a = m.addChannel(), b = m.addChannel();
    m.setVolume(a, 0.5f);
    m.play(a, loud.clip(), false);
    std::vector<std::int16_t> out(2 * 2);
    m.advance(1, out.data());
    EXPECT_EQ(out[0], 15000);
    m.setVolume(a, 1);
    m.play(b, loud.clip(), false);
    m.advance(1, out.data());
    EXPECT_EQ(out[0], 32767);
    EXPECT_FLOAT_EQ(m.volume(a), 1);
    m.setVolume(a, 3);
    EXPECT_FLOAT_EQ(m.volume(a), 1);
    EXPECT_FALSE(m.isPlaying(7));  // unknown channels are quiet, not a crash
    m.play(7, loud.clip(), true);
}

}  // namespace
