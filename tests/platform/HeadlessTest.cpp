// The headless backend: picture sizes, clip lengths, channels and the recorded output.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/headless/ClipLength.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/HeadlessRenderer.h"

namespace fs = std::filesystem;

namespace {
// The process id in the name keeps test programs that run at the same time apart. Two of these
// alive in one process would share a folder, and the first to go would delete it for both, so a
// test holds just one.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("headless-test-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// Low byte first, as both WAV and Ogg want it: 300 (0x12C) becomes 2C 01 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// A mono 16-bit WAV of the given length.
void writeWav(const fs::path& p, std::uint32_t rate, double seconds) {
    // Two bytes a sample: 22050 Hz for 0.5 s is 11025 samples, or 22050 bytes. The cast drops a
    // part sample before doubling, so the count stays even.
    const std::uint32_t bytes = static_cast<std::uint32_t>(rate * seconds) * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    // Format 1 is plain PCM; the next field is the channel count.
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three must agree
    // with mono 16-bit sound.
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, bytes);
    s += std::string(bytes, '\0');
    // The temporary stream closes at the end of the statement, so the file is complete when a test
    // opens it.
    std::ofstream(p, std::ios::binary) << s;
}

// An Ogg page: header fields that matter to a length reader, one segment of payload.
std::string oggPage(std::uint64_t granule, std::uint32_t serial, const std::string& payload) {
    std::string s = "OggS";
    s += '\0';
    s += '\x02';
    // The granule position is a 64-bit count, low byte first. In Vorbis it is the number of
    // samples up to the end of the page.
    for (int i = 0; i < 8; ++i) s += static_cast<char>((granule >> (8 * i)) & 0xFF);
    put32(s, serial);
    put32(s, 0);  // sequence
    put32(s, 0);  // checksum (not checked)
    // One segment, whose length has to fit in a single byte and stay below 255, since 255 would
    // mean that the packet goes on. The longest payload here is the 28-byte id header.
    s += '\x01';
    s += static_cast<char>(payload.size());
    return s + payload;
}

// Writes an id header that carries the rate and two more pages of the same stream, at half and at
// all of the samples. The length is then the last granule divided by the rate.
void writeOgg(const fs::path& p, std::uint32_t rate, std::uint64_t samples) {
    std::string id("\x01vorbis", 7);
    put32(id, 0);
    id += '\x02';
    put32(id, rate);
    id += std::string(12, '\0');
    std::string s =
        oggPage(0, 77, id) + oggPage(samples / 2, 77, "mid") + oggPage(samples, 77, "end");
    std::ofstream(p, std::ios::binary) << s;
}
}  // namespace

TEST(ClipLength, ReadsWavAndOggHeaders) {
    TempDir d;
    writeWav(d.path / "a.wav", 22050, 0.5);
    // 66150 samples at 44100 Hz are 1.5 s. The middle page stands at 33075, so a reader that
    // stopped there would answer 0.75.
    writeOgg(d.path / "b.ogg", 44100, 44100 * 3 / 2);
    std::ofstream(d.path / "c.ogg") << "not a clip";
    // An empty result turns into -1 and fails the comparison instead of throwing.
    EXPECT_NEAR(readClipLength((d.path / "a.wav").string()).value_or(-1), 0.5, 1e-9);
    EXPECT_NEAR(readClipLength((d.path / "b.ogg").string()).value_or(-1), 1.5, 1e-9);
    EXPECT_FALSE(readClipLength((d.path / "c.ogg").string()));
    EXPECT_FALSE(readClipLength((d.path / "none.wav").string()));
}

TEST(ClipLength, RealEffectClipsHaveSensibleLengths) {
    const fs::path se = defaultAssetsDir() / "Audio/SE";
    // With an error code, a missing folder gives an empty walk instead of an exception, and the
    // test ends as skipped.
    std::error_code ec;
    int checked = 0;
    for (auto& e : fs::directory_iterator(se, ec)) {
        if (e.path().extension() != ".ogg") continue;
        auto len = readClipLength(e.path().string());
        ASSERT_TRUE(len) << e.path();
        EXPECT_GT(*len, 0.01) << e.path();
        EXPECT_LT(*len, 60) << e.path();
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no effect clips in " << se;
}

TEST(HeadlessAudio, ChannelsAreBusyForTheClipLengthInGameTime) {
    TempDir d;
    writeWav(d.path / "poyo.wav", 8000, 0.5);
    writeWav(d.path / "bgm.wav", 8000, 2);
    HeadlessAudio a;
    const ClipId poyo = a.loadClip((d.path / "poyo.wav").string());
    const ClipId bgm = a.loadClip((d.path / "bgm.wav").string());
    EXPECT_EQ(a.loadClip((d.path / "poyo.wav").string()), poyo);  // loaded once
    EXPECT_EQ(a.loadClip((d.path / "missing.wav").string()), 0);
    const int music = a.createChannel(), se = a.createChannel();
    a.play(music, bgm, true);
    a.advance(0.25f);
    // Starts at 0.25 s and lasts 0.5 s, so the next advance ends exactly on the clip's end, where
    // the channel must already be free.
    a.playOneShot(se, poyo);
    EXPECT_TRUE(a.isPlaying(se));
    a.advance(0.5f);
    EXPECT_FALSE(a.isPlaying(se));
    // Now at 5.75 s, well past the 2 s of the music clip, so only looping keeps the channel busy.
    a.advance(5);
    EXPECT_TRUE(a.isPlaying(music));  // looping
    a.stop(music);
    EXPECT_FALSE(a.isPlaying(music));
    ASSERT_EQ(a.played().size(), 2u);
    EXPECT_EQ(a.played()[1].name, "poyo");
    EXPECT_NEAR(a.played()[1].time, 0.25, 1e-6);
    EXPECT_TRUE(a.played()[1].oneShot);
    EXPECT_EQ(a.playCount("bgm"), 1);
    // Volumes above 1 are clamped to 1.
    a.setVolume(se, 2);
    EXPECT_EQ(a.volume(se), 1);
}

TEST(HeadlessAudio, TheRecordOfStartsStaysBoundedAndTheCountsExact) {
    TempDir d;
    writeWav(d.path / "p.wav", 8000, 0.01);
    writeWav(d.path / "bgm.wav", 8000, 2);
    HeadlessAudio a;
    const ClipId p = a.loadClip((d.path / "p.wav").string());
    const ClipId bgm = a.loadClip((d.path / "bgm.wav").string());
    const int music = a.createChannel(), se = a.createChannel();
    a.crossFade(music, bgm, true, 0.6f);  // nothing playing: no fade
    for (int i = 0; i < 20000; ++i) {     // hours of typed story text
        a.playOneShot(se, p);
        a.advance(0.05f);
    }
    a.crossFade(music, bgm, true, 0.6f);
    // The list drops its oldest entries, so the first music start is gone and the front is a typed
    // sound. The counts are kept apart from it and still know both music starts.
    EXPECT_EQ(a.played().size(), HeadlessAudio::kRecentPlays);
    EXPECT_EQ(a.playCount("p"), 20000);
    EXPECT_EQ(a.playCount("bgm"), 2);
    EXPECT_EQ(a.played().back().name, "bgm");
    EXPECT_FLOAT_EQ(a.played().back().fade, 0.6f);
    // 20000 steps of 0.05 s; the summed time may be off by no more than a millisecond.
    EXPECT_NEAR(a.played().back().time, 1000, 1e-3);
    EXPECT_EQ(a.played().front().name, "p");
}

TEST(HeadlessRenderer, PictureSizesFromPngAndJpegHeaders) {
    TempDir d;
    // The length is passed because the header holds zero bytes, which would end the string early.
    // PNG stores sizes high byte first: 0x012C is 300 and 0x64 is 100.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x64", 24);
    std::ofstream(d.path / "a.png", std::ios::binary) << png << std::string(20, '\0');
    // SOI, an APP0 block, then a baseline frame header of 80 x 48.
    std::string jpg("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x00\x30\x00\x50\x03", 18);
    std::ofstream(d.path / "b.jpg", std::ios::binary) << jpg << std::string(20, '\0');
    // The same frame after a metadata block of 300 bytes: past the first read of the file.
    std::string meta("\xff\xd8\xff\xe1\x01\x2e", 6);
    // The block length 0x012E is 302: its own two bytes and these 300.
    meta += std::string(300, 'x');
    // Skips the first eight bytes of jpg, the start marker and the APP0 block, so the frame header
    // follows the long block directly.
    std::ofstream(d.path / "c.jpg", std::ios::binary) << meta << jpg.substr(8);
    HeadlessRenderer r;
    TextureInfo c = r.loadTexture((d.path / "c.jpg").string());
    EXPECT_EQ(c.pixelWidth, 80);
    EXPECT_EQ(c.pixelHeight, 48);
    TextureInfo a = r.loadTexture((d.path / "a.png").string());
    EXPECT_EQ(a.pixelWidth, 300);
    EXPECT_EQ(a.pixelHeight, 100);
    TextureInfo b = r.loadTexture((d.path / "b.jpg").string());
    EXPECT_EQ(b.pixelWidth, 80);
    EXPECT_EQ(b.pixelHeight, 48);
    EXPECT_NE(a.id, b.id);
    // The same path gives the same id again, and id 0 stands for a picture that could not be
    // loaded.
    EXPECT_EQ(r.loadTexture((d.path / "a.png").string()).id, a.id);
    EXPECT_EQ(r.loadTexture((d.path / "none.png").string()).id, 0);
}

TEST(HeadlessGame, ClockFollowsGameTimeAndTheTempFolderGoes) {
    // Declared outside the block so that the path outlives the game, whose destructor removes the
    // folder.
    fs::path data;
    {
        HeadlessGame g;
        data = g.dataDir();
        EXPECT_TRUE(fs::is_directory(data));
        const DateTime start = g.clock().now();
        EXPECT_EQ(start.toText(), "2026/01/01 12:00:00");
        g.stepSeconds(2.5);
        // Differences are in whole seconds, so 2.5 s of game time shows as 2.
        EXPECT_EQ(g.clock().now() - start, 2);
        EXPECT_NEAR(g.engine().time(), 2.5, 1e-4);
        EXPECT_FALSE(g.settings().get("cipherPassphrase").empty());  // from the real assets
        g.prefs().setInt("Reserve", 1);
        // The file is there right after setInt, with no frame or save call in between.
        EXPECT_TRUE(fs::exists(data / "prefs.json"));
    }
    EXPECT_FALSE(fs::exists(data));
}
