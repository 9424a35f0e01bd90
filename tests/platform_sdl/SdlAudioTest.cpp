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

// The 16-bit samples of a WAV file written by WavWriter.
std::vector<std::int16_t> samplesOf(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration; {} is the
    // end-of-stream iterator.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> out;
    // Samples follow the 44-byte header, low byte first: 0xE0 0x2E gives 0x2EE0, or 12000. The
    // cast to 16 bits restores the sign, and an odd last byte is left out.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

// RMS of the left channel over 10 ms windows.
std::vector<double> levels(const std::vector<std::int16_t>& s) {
    std::vector<double> out;
    // 10 ms at 44100 frames a second is 441 frames.
    const std::size_t w = 441;
    // f counts stereo frames, hence half the sample count; a last window that is not full is
    // dropped.
    for (std::size_t f = 0; f + w <= s.size() / 2; f += w) {
        double sum = 0;
        // Even indexes are the left channel. A square wave of amplitude 6000 gives a level of 6000
        // wherever the window falls, so the tests can compare levels with amplitudes.
        for (std::size_t i = f; i < f + w; ++i) sum += double(s[2 * i]) * s[2 * i];
        out.push_back(std::sqrt(sum / w));
    }
    return out;
}

// The period is the run of samples between two sign changes, counted over both channels: 100 means
// a flip every 50 frames, and a full cycle of 100 frames.
void writeSquare(const fs::path& path, double seconds, int amplitude, int period) {
    WavWriter w(path.string(), 44100, 2);
    std::vector<std::int16_t> s(2 * static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>((i / period) % 2 ? amplitude : -amplitude);
    w.write(s.data(), s.size());
}

// Peak of the 16-bit samples of a WAV file written by WavWriter.
int peak(const fs::path& wav, std::size_t* samples) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int p = 0;
    *samples = bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        // Widened to int before std::abs, so that -32768 becomes 32768 without overflow.
        int v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        p = std::max(p, std::abs(v));
    }
    return p;
}

// Gives each test a folder of its own process with tone.wav in it; the dumps go there too and
// vanish with it.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dicebattle_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Half a second of a loud square wave.
        WavWriter w((dir_ / "tone.wav").string(), 44100, 2);
        // 22050 frames of two channels make half a second.
        std::vector<std::int16_t> s(2 * 22050);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 200) % 2 ? 12000 : -12000;
        w.write(s.data(), s.size());
    }
    // Runs after a skipped or failed test as well, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// One second of game time in two halves: music and effect together, then silence after the stop.
// The dump is read only once the block has ended and the device is destroyed.
TEST_F(SdlAudioTest, ClipsKeepGameTimeAndTheDumpHearsThem) {
    fs::path dump = dir_ / "dump.wav";
    {
        SdlAudio audio(SdlAudio::Output::Silent, dump.string(), nullptr);
        if (!audio.opened()) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
        EXPECT_FALSE(audio.audible());
        ClipId tone = audio.loadClip((dir_ / "tone.wav").string());
        ASSERT_NE(tone, 0);
        EXPECT_NEAR(audio.clipLength(tone), 0.5f, 1e-4f);
        // A file that cannot be loaded gives id 0, which is why the tests check ids against 0.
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
        // Nothing plays now, yet this half second must still reach the dump: 0.5 s of sound and
        // 0.5 s of silence make the 88200 samples checked below.
        audio.advance(0.5f);
        EXPECT_FALSE(audio.isPlaying(music));
    }
    std::size_t samples = 0;
    int p = peak(dump, &samples);
    EXPECT_EQ(samples, 2u * 44100);  // one second of stereo, to the sample
    // The effect plus the music at half volume, through the master stage.
    EXPECT_EQ(p, GameTimeMixer::limit(12000 + 6000));
}

TEST_F(SdlAudioTest, ATrackChangeInTheDumpFadesWithoutAGapOrAJump) {
    fs::path dump = dir_ / "fade.wav";
    // Two seconds outlast the play time of either track, so no loop seam falls into the dump. The
    // differing periods keep the two waves from staying in step during the fade.
    writeSquare(dir_ / "a.wav", 2, 6000, 100);
    writeSquare(dir_ / "b.wav", 2, 12000, 77);
    {
        SdlAudio audio(SdlAudio::Output::Silent, dump.string(), nullptr);
        if (!audio.opened()) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
        ClipId a = audio.loadClip((dir_ / "a.wav").string());
        ClipId b = audio.loadClip((dir_ / "b.wav").string());
        int music = audio.createChannel();
        audio.crossFade(music, a, true, 0.6f);  // nothing playing: starts at once
        for (int i = 0; i < 30; ++i) audio.advance(1.0f / 60);
        audio.crossFade(music, b, true, 0.6f);
        for (int i = 0; i < 60; ++i) audio.advance(1.0f / 60);
    }
    std::vector<double> l = levels(samplesOf(dump));
    // 30 steps before the change and 60 after it are 1.5 s, or 150 windows of 10 ms.
    ASSERT_EQ(l.size(), 150u);
    EXPECT_NEAR(l[1], 6000, 60);      // track a from the first window
    EXPECT_NEAR(l[45], 6000, 60);     // until the change at 0.5 s
    EXPECT_NEAR(l[145], 12000, 120);  // track b alone after 1.1 s
    // The change comes at window 50 and the 0.6 s fade covers 60 windows, so 50 to 109 are the
    // fade itself, the first one compared with the last window before it.
    for (std::size_t i = 50; i < 110; ++i) {
        ASSERT_GT(l[i], 3000) << i;                          // never a gap
        ASSERT_LT(std::fabs(l[i] - l[i - 1]), 1500.0) << i;  // never a cut (a cut jumps 6000)
    }
}

TEST_F(SdlAudioTest, ABurstOfTheSameEffectIsHeldToTwoStartsAndUnderMinusOneDb) {
    fs::path dump = dir_ / "burst.wav";
    writeSquare(dir_ / "loud.wav", 0.2, 30000, 50);
    {
        SdlAudio audio(SdlAudio::Output::Silent, dump.string(), nullptr);
        if (!audio.opened()) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
        ClipId loud = audio.loadClip((dir_ / "loud.wav").string());
        std::vector<int> ch;
        for (int i = 0; i < 9; ++i) ch.push_back(audio.createChannel());
        // Nine channels ask for the same clip within one step. The limit is per clip and not per
        // channel, so seven of the requests start nothing.
        for (int c : ch) audio.playOneShot(c, loud);
        int busy = 0;
        for (int c : ch) busy += audio.isPlaying(c);
        EXPECT_EQ(busy, 2);
        // The clip lasts 0.2 s, so the first two starts still sound when the next two join them.
        audio.advance(0.05f);
        for (int c : ch) audio.playOneShot(c, loud);  // the next frame: two more
        // Longer than the clip, so the four sounds run out inside the dump.
        audio.advance(0.5f);
    }
    std::size_t n = 0;
    // The second pair starts 2205 frames later, which is 88 sign changes of 25 frames plus 5
    // frames. The waves therefore agree in sign for most of the overlap and all four add up to
    // 120000 before the limiter.
    EXPECT_EQ(peak(dump, &n), GameTimeMixer::limit(4 * 30000));
    // One decibel below full scale is 32767 * 0.891, about 29204.
    EXPECT_LT(peak(dump, &n), 32767 * std::pow(10.0, -1.0 / 20));
}

TEST_F(SdlAudioTest, DecodesTheGamesOggClips) {
    // The environment variable wins over the source folder compiled into the test.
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

// Only builds the path; callers check that the clip exists and skip if it does not.
fs::path musicClip(const char* name) {
    const char* src = std::getenv("DICEBATTLE_SOURCE_DIR");
    return fs::path(src ? src : DICEBATTLE_SOURCE_DIR) / "assets/Audio/BGM" / name;
}

// The game's music, streamed, against the same clips decoded whole: the same dump across a
// loop seam and a cross-fade, and no decoded samples held.
TEST_F(SdlAudioTest, StreamedMusicDumpsTheSameSamplesAsMusicHeldWhole) {
    fs::path a = musicClip("DamageRush.ogg"), b = musicClip("GoldRush.ogg");
    if (!fs::exists(a) || !fs::exists(b)) GTEST_SKIP() << "no music at " << a;
    // Plays the same session with either way of loading and returns false when the device cannot
    // open. The first call turns that into a skip; after it has worked once, the second must work
    // too.
    auto dumpOf = [&](bool stream, const fs::path& dump) {
        SdlAudio audio(SdlAudio::Output::Silent, dump.string(), nullptr);
        if (!audio.opened()) return false;
        auto load = [&](const fs::path& p) {
            return stream ? audio.loadStream(p.string()) : audio.loadClip(p.string());
        };
        ClipId ca = load(a), cb = load(b);
        EXPECT_NE(ca, 0);
        EXPECT_NEAR(audio.clipLength(ca), 43.6, 0.1);
        if (stream) {
            EXPECT_EQ(audio.decodedBytes(), 0u);
        }
        int music = audio.createChannel();
        audio.play(music, ca, true);
        // 2700 steps are 45 s, about 1.4 s beyond the end of the 43.6 s clip.
        for (int i = 0; i < 60 * 45; ++i) audio.advance(1.0f / 60);  // past the loop seam
        audio.crossFade(music, cb, true, 0.6f);
        // Two seconds are well past the 0.6 s fade, so the old track's stream must be closed and
        // only the new one open.
        for (int i = 0; i < 60 * 2; ++i) audio.advance(1.0f / 60);
        if (stream) {
            EXPECT_EQ(audio.openStreams(), 1);
        }
        return true;
    };
    fs::path whole = dir_ / "whole.wav", streamed = dir_ / "streamed.wav";
    if (!dumpOf(false, whole)) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
    ASSERT_TRUE(dumpOf(true, streamed));
    std::vector<std::int16_t> w = samplesOf(whole), s = samplesOf(streamed);
    ASSERT_EQ(w.size(), s.size());
    // Two silent dumps would be equal as well, so one window a second into the music has to be
    // loud.
    EXPECT_GT(levels(s)[100], 100);  // music, not silence
    EXPECT_TRUE(w == s);
}

// A long session of track changes, some quicker than the cross-fade, dumping all along: the
// music holds a few decoders at most and never decoded samples.
TEST_F(SdlAudioTest, ALongSessionOfTrackChangesKeepsMusicMemoryBounded) {
    const char* names[] = {"1.ogg", "3.ogg", "DamageRush.ogg", "GoldRush.ogg", "ending.ogg"};
    if (!fs::exists(musicClip(names[0]))) GTEST_SKIP() << "no music";
    // The count covers the whole process, so the test compares against its starting value instead
    // of zero.
    int liveBefore = VorbisSource::liveStreams();
    {
        SdlAudio audio(SdlAudio::Output::Silent, (dir_ / "session.wav").string(), nullptr);
        if (!audio.opened()) GTEST_SKIP() << "SDL_mixer cannot open even the silent driver";
        std::vector<ClipId> tracks;
        for (const char* n : names) tracks.push_back(audio.loadStream(musicClip(n).string()));
        ClipId tone = audio.loadClip((dir_ / "tone.wav").string());
        const std::size_t effects = audio.decodedBytes();
        // 22050 frames of two 16-bit channels, 4 bytes a frame. The five streamed tracks add
        // nothing.
        EXPECT_EQ(effects, 22050u * 4);  // only the effect is held decoded
        int music = audio.createChannel(), se = audio.createChannel();
        int most = 0;
        for (int change = 0; change < 400; ++change) {
            audio.crossFade(music, tracks[change % tracks.size()], true, 0.6f);
            if (change % 3 == 0) audio.playOneShot(se, tone);
            // A long stay lets the 0.6 s fade finish. The four short ones after it start new fades
            // while older ones still run, which is what piles up streams.
            int frames = change % 5 == 0 ? 90 : 6;  // 1.5 s or 0.1 s of play
            for (int i = 0; i < frames; ++i) audio.advance(1.0f / 60);
            most = std::max(most, audio.openStreams());
            ASSERT_EQ(audio.openStreams(), VorbisSource::liveStreams() - liveBefore);
        }
        // The current track plus the most that may fade out at once. Equality shows that the
        // session did reach the limit and never went over it.
        EXPECT_EQ(most, 1 + static_cast<int>(GameTimeMixer::kMaxFading));
        EXPECT_EQ(audio.decodedBytes(), effects);
        audio.stop(music);
        // The streams are counted one step after the stop.
        audio.advance(1.0f / 60);
        EXPECT_EQ(audio.openStreams(), 0);
    }
    EXPECT_EQ(VorbisSource::liveStreams(), liveBefore);
}

}  // namespace
