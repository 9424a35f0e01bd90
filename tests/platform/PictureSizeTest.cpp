/*
 * Checks that pictureSize finds width and height from the first bytes of a picture, and gives no
 * value when they can't be had. One test feeds it small PNG and JPEG headers built byte by byte;
 * the other feeds it the start of each .png and .jpg file under the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PictureSize.h"

namespace {

std::string png(unsigned w, unsigned h) {
    // The length is passed because the literal holds zero bytes, where a plain C string would end.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift & 0xFF);
    return s + std::string("\x08\x06\0\0\0", 5);
}

// A JPEG start, an APP0 segment, then a frame header of the given marker.
std::string jpeg(unsigned char frame, unsigned w, unsigned h) {
    std::string s("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    s += "\xFF";
    s += static_cast<char>(frame);
    // Height comes before width in a JPEG frame header, the reverse of PNG.
    s += std::string("\x00\x11\x08", 3);
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    return s + std::string("\x03\x01\x22\x00", 4);
}

}  // namespace

TEST(PictureSize, ReadsTheSizeFromTheHeaderOrRefuses) {
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;  // 0: refused
    };
    // C4 lies among the frame markers C0 to CF but starts a table, so a reader that took it for a
    // frame would fail here.
    const std::string dht("\xFF\xD8\xFF\xC4\x00\x04\x00\x00", 8);  // a table before the frame
    // Cut at 20 bytes, the PNG keeps its width (bytes 16 to 19) but loses its height; cut at 22,
    // the JPEG ends just after the frame marker.
    const Case cases[] = {
        {"png", png(1136, 640), 1136, 640},
        {"baseline jpeg", jpeg(0xC0, 1280, 720), 1280, 720},
        {"progressive jpeg", jpeg(0xC2, 800, 600), 800, 600},
        {"jpeg with a Huffman table first", dht + jpeg(0xC0, 64, 32).substr(2), 64, 32},
        {"empty (still downloading)", "", 0, 0},
        {"png cut short", png(10, 10).substr(0, 20), 0, 0},
        {"jpeg cut before its frame", jpeg(0xC0, 64, 32).substr(0, 22), 0, 0},
        {"zero width", png(0, 10), 0, 0},
        {"text", "hello, this is not a picture at all", 0, 0},
    };
    for (const Case& c : cases) {
        auto size = pictureSize(c.bytes);
        if (c.w == 0) {
            EXPECT_FALSE(size.has_value()) << c.what;
        } else {
            ASSERT_TRUE(size.has_value()) << c.what;
            EXPECT_EQ(size->width, c.w) << c.what;
            EXPECT_EQ(size->height, c.h) << c.what;
        }
    }
}

TEST(PictureSize, EveryShippedPictureHasItsSizeInItsHeader) {
    // The shipped pictures read by size alone, as the browser build makes their textures.
    namespace fs = std::filesystem;
    const fs::path root = fs::path(DICEBATTLE_SOURCE_DIR) / "assets/pictures";
    int read = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::string head(65536, '\0');
        f.read(head.data(), static_cast<std::streamsize>(head.size()));
        // A file shorter than 64 KiB leaves zeros at the end, so they are dropped.
        head.resize(static_cast<std::size_t>(f.gcount()));
        EXPECT_TRUE(pictureSize(head).has_value()) << e.path();
        ++read;
    }
    // Without this, a folder with no pictures would pass.
    EXPECT_GT(read, 0);
}
