// The save cipher checked against independent implementations (openssl, python hashlib).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SaveFixture.h"
#include "save/SaveCipher.h"

namespace {

// Writes two lower-case digits a byte, high half first, the form Python's hex() prints, so the
// strings compare directly. The bytes must be unsigned: a negative char shifted right would index
// before the table.
std::string hex(const unsigned char* p, std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += kHex[p[i] >> 4];
        out += kHex[p[i] & 15];
    }
    return out;
}
std::string hex(std::string_view s) {
    return hex(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// Standard output of a command, or nullopt when it could not run or failed.
std::optional<std::string> run(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    // Reads to the end of the output before closing the pipe, and appends by count, so zero bytes
    // survive.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // A non-zero status means the command failed, so whatever it printed is dropped.
    if (pclose(p) != 0) return std::nullopt;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Lets a test skip, rather than fail, on a machine without the tool.
bool have(const char* program) { return ::access(program, X_OK) == 0; }

TEST(SaveCipher, KeyAndIvMatchPythonPbkdf2) {
    if (!have("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const CipherSettings c = testCipher();
    const auto ours = SaveCipher::deriveKeyAndIv(c);
    // Passphrase and salt travel as hex, so no byte in them needs quoting for the shell or Python.
    // The 48 bytes asked for are the key and the IV in one run.
    const auto theirs = run(
        "/usr/bin/python3 -c \"import hashlib;print(hashlib.pbkdf2_hmac('sha1',bytes.fromhex('" +
        hex(c.passphrase) + "'),bytes.fromhex('" + hex(c.salt) + "'),1000,48).hex())\"");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(hex(ours.data(), ours.size()), *theirs);
    EXPECT_EQ(c.salt.size(), 29u);  // UTF-8 bytes, not characters
}

TEST(SaveCipher, CiphertextMatchesOpenssl) {
    if (!have("/usr/bin/openssl")) GTEST_SKIP() << "no /usr/bin/openssl";
    const SaveCipher cipher(testCipher());
    // The first 32 of the 48 derived bytes are the AES-256 key, the last 16 the CBC starting
    // block.
    const std::string key = hex(cipher.keyAndIv().data(), 32);
    const std::string iv = hex(cipher.keyAndIv().data() + 32, 16);
    // The process id keeps test processes running at the same time from sharing the file.
    const std::filesystem::path in =
        std::filesystem::temp_directory_path() / ("dbsave-kat-" + std::to_string(getpid()));
    // The texts are empty, exactly one block, one byte over two blocks, and one with multi-byte
    // characters.
    for (const std::string& plain :
         {std::string(), std::string("0123456789abcdef"), std::string(33, 'x'),
          std::string(R"({"_LastLoginDate":"2019年5月1日 9:05:03","first":true})")}) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // openssl opens it.
        std::ofstream(in, std::ios::binary) << plain;
        // -A puts the Base64 on one line, as encrypt does.
        const auto theirs = run("/usr/bin/openssl enc -aes-256-cbc -K " + key + " -iv " + iv +
                                " -base64 -A -in " + in.string());
        ASSERT_TRUE(theirs);
        // Key and IV are fixed, so equal text gives equal ciphertext and an exact comparison
        // works.
        EXPECT_EQ(cipher.encrypt(plain), *theirs) << plain;
        EXPECT_EQ(cipher.decrypt(*theirs), plain);
    }
    std::filesystem::remove(in);
}

TEST(SaveCipher, WholeBlockOfFillOnBlockSizedText) {
    const SaveCipher cipher(testCipher());
    // The size is (length / 16 + 1) * 16: 15 bytes still fit in 16, but 16 need a further block
    // and give 32.
    const std::pair<std::size_t, std::size_t> rows[] = {{0, 16},  {15, 16}, {16, 32},
                                                        {17, 32}, {32, 48}, {48, 64}};
    for (auto [plain, cipherBytes] : rows) {
        const std::string b64 = cipher.encrypt(std::string(plain, '{'));
        EXPECT_EQ(base64Decode(b64).value().size(), cipherBytes) << plain;
        EXPECT_EQ(b64.find_first_of("\r\n"), std::string::npos);
    }
}

TEST(SaveCipher, RejectsWhatIsNotOurs) {
    const SaveCipher cipher(testCipher());
    const SaveCipher other({"zuvebhowqlytremsgix8", "another salt"});
    const std::string good = cipher.encrypt(R"({"stage":5})");
    // The rows fail at different stages. Cutting four characters from the good text leaves 15 of
    // its 16 bytes, no whole block; the last row has the right key and valid fill, so only its
    // content can be refused.
    const struct {
        const char* why;
        std::string text;
    } rows[] = {
        {"not Base64", "this is not base64!"},
        {"stray fill", "Zg=a"},
        {"not whole blocks", base64Encode(std::string(15, 'a'))},
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 4)},
        {"wrong key", other.encrypt(R"({"stage":5})")},
        {"not UTF-8", cipher.encrypt("\xff\xfe{}")},
    };
    // Empty input is refused, unlike the encrypted empty text above, which decrypts to an empty
    // string.
    for (const auto& r : rows) EXPECT_FALSE(cipher.decrypt(r.text)) << r.why;
    EXPECT_EQ(cipher.decrypt(good + "\n"), R"({"stage":5})");  // an editor's final newline
}

TEST(SaveCipher, Base64KnownVectorsAndEveryTailLength) {
    // One leftover byte ends in two fill signs, two leftover bytes in one, and a multiple of three
    // in none.
    const std::pair<const char*, const char*> rows[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (auto [plain, b64] : rows) {
        EXPECT_EQ(base64Encode(plain), b64);
        EXPECT_EQ(base64Decode(b64), plain);
    }
    std::string bytes;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes) << n;
        // The cast wraps modulo 256: n = 1 adds 237, n = 2 turns 274 into 18. Bytes above 127 are
        // thus covered as well as low ones.
        bytes += static_cast<char>(n * 37 + 200);
    }
}

}  // namespace
