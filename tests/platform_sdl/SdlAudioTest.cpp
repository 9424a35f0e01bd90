// The mixer-backed device on SDL's silent driver: decoding, timing and the dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sdl/SdlAudio.h"

namespace fs = std::filesystem;

namespace {

// Peak of the 16-bit samples of a WAV file written by WavWriter.
int peak(const fs::path& wav, std::size_t* samples) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int p = 0;
    *samples = bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        p = std::max(p, std::abs(v));
    }
    return p;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dicebattle_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Half a second of a loud square wave.
        WavWriter w((dir_ / "tone.wav").string(), 44100, 2);
        std::vector<std::int16_t> s(2 * 22050);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 200) % 2 ? 12000 : -12000;
        w.write(s.data(), s.size());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SdlAudioTest, ClipsKeepGameTimeAndTheDumpHearsThem) {
    fs::path dump = dir_ / "dump.wav";
    {
        SdlAudio audio(SdlAudio::Output::Silent, dump.string(), nullptr);
        if (!audio.opened()) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
        EXPECT_FALSE(audio.audible());
        ClipId tone = audio.loadClip((dir_ / "tone.wav").string());
        ASSERT_NE(tone, 0);
        EXPECT_NEAR(audio.clipLength(tone), 0.5f, 1e-4f);
        EXPECT_EQ(audio.loadClip((dir_ / "missing.wav").string()), 0);

        int music = audio.createChannel(), se = audio.createChannel();
        audio.play(music, tone, true);
        audio.setVolume(music, 0.5f);
        audio.playOneShot(se, tone);
        for (int i = 0; i < 29; ++i) audio.advance(1.0f / 60);  // 0.483 s
        EXPECT_TRUE(audio.isPlaying(se));
        audio.advance(1.0f / 60);  // 0.5 s: the effect ends exactly at its length
        EXPECT_FALSE(audio.isPlaying(se));
        EXPECT_TRUE(audio.isPlaying(music));
        audio.stop(music);
        audio.advance(0.5f);
        EXPECT_FALSE(audio.isPlaying(music));
    }
    std::size_t samples = 0;
    int p = peak(dump, &samples);
    EXPECT_EQ(samples, 2u * 44100);  // one second of stereo, to the sample
    // The effect plus the music at half volume, through the master stage.
    EXPECT_EQ(p, GameTimeMixer::limit(12000 + 6000));
}

TEST_F(SdlAudioTest, DecodesTheGamesOggClips) {
    const char* src = std::getenv("DICEBATTLE_SOURCE_DIR");
    fs::path clip = fs::path(src ? src : DICEBATTLE_SOURCE_DIR) / "assets/Audio/SE/button.ogg";
    if (!fs::exists(clip)) GTEST_SKIP() << "no clip at " << clip;
    SdlAudio audio(SdlAudio::Output::Silent, "", nullptr);
    if (!audio.opened()) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
    ClipId id = audio.loadClip(clip.string());
    ASSERT_NE(id, 0);
    EXPECT_GT(audio.clipLength(id), 0.01f);
    EXPECT_LT(audio.clipLength(id), 10.0f);
}

}  // namespace
