// The save files' cipher: AES-256-CBC with PKCS#7 fill over UTF-8 text, Base64 outside, key
// and IV taken from one PBKDF2-HMAC-SHA1 stream of the passphrase and salt.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct CipherSettings;

class SaveCipher {
public:
    // Settings the files can be enciphered with: a passphrase and a salt of at least 8 bytes,
    // both UTF-8 text. Otherwise *why says what is wrong.
    static bool usable(const CipherSettings& settings, std::string* why);
    static constexpr int kIterations = 1000;
    // Derives key and IV once; every call after that reuses them.
    explicit SaveCipher(const CipherSettings& settings);

    // Key (bytes 0..31) followed by IV (bytes 32..47).
    static std::array<unsigned char, 48> deriveKeyAndIv(const CipherSettings& settings);

    std::string encrypt(std::string_view plain) const;  // Base64 text
    // nullopt when the text is not Base64, not whole blocks, badly filled or not UTF-8.
    std::optional<std::string> decrypt(std::string_view base64) const;

    const std::array<unsigned char, 48>& keyAndIv() const { return keyIv_; }

private:
    std::array<unsigned char, 48> keyIv_{};
};

// Standard Base64 (RFC 4648 alphabet, "=" fill, no line breaks).
std::string base64Encode(std::string_view bytes);
// Strict: whole quads, only the alphabet, fill only at the end.
std::optional<std::string> base64Decode(std::string_view text);
bool isValidUtf8(std::string_view bytes);
