/*
 * Turns save text into AES-256-CBC ciphertext written as base64, and back again. The settings are
 * judged by usable, and the constructor derives from them the 48 bytes that serve as key and IV.
 * Encryption and decryption only read those bytes and use a context of their own for each call.
 * Decryption undoes the steps in reverse order and gives nullopt at the first one that fails,
 * ending with a check that the result is UTF-8.
 */
#include "save/SaveCipher.h"

#include <openssl/evp.h>

#include <memory>
#include <mutex>
#include <utility>

#include "save/SaveStore.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

// Reports only the first problem found, and why may be null. The salt is measured in bytes, not
// characters.
bool SaveCipher::usable(const CipherSettings& settings, std::string* why) {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (settings.passphrase.empty())
        return fail("the save passphrase (cipherPassphrase) is missing");
    if (settings.salt.size() < 8)
        return fail("the save salt (cipherSalt) is missing or under 8 bytes");
    if (!isValidUtf8(settings.passphrase) || !isValidUtf8(settings.salt))
        return fail("the save cipher settings are not UTF-8 text");
    return true;
}

SaveCipher::SaveCipher(const CipherSettings& settings) : keyIv_(deriveKeyAndIv(settings)) {}

// Returns 48 bytes: the first 32 are the AES key and the last 16 the IV. Both settings must match
// the remembered pair for the kept result to be reused.
std::array<unsigned char, 48> SaveCipher::deriveKeyAndIv(const CipherSettings& settings) {
    // The settings never change within a run: the last derivation is kept, so a new store
    // (a restart in tests, an import check) costs no 1000 rounds again.
    static std::mutex m;
    static std::optional<std::pair<std::string, std::string>> lastSettings;
    static std::array<unsigned char, 48> last{};
    // Held through the derivation too, so a second thread asking for the same settings waits and
    // then takes the kept result.
    std::lock_guard lk(m);
    if (lastSettings && lastSettings->first == settings.passphrase &&
        lastSettings->second == settings.salt) {
        return last;
    }
    std::array<unsigned char, 48> out{};
    PKCS5_PBKDF2_HMAC(settings.passphrase.data(), static_cast<int>(settings.passphrase.size()),
                      bytes(settings.salt), static_cast<int>(settings.salt.size()), kIterations,
                      EVP_sha1(), static_cast<int>(out.size()), out.data());
    lastSettings.emplace(settings.passphrase, settings.salt);
    last = out;
    return out;
}

std::string SaveCipher::encrypt(std::string_view plain) const {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so 15 bytes of text become 16 and 16 become 32; the extra block
    // covers the worst case.
    std::string cipher(plain.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keyIv_.data(),
                           keyIv_.data() + 32) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &n1, bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + n1, &n2) != 1) {
        // An empty string can only mean failure, since even empty text encrypts to one full padded
        // block.
        return {};
    }
    cipher.resize(static_cast<std::size_t>(n1 + n2));
    return base64Encode(cipher);
}

std::optional<std::string> SaveCipher::decrypt(std::string_view base64) const {
    std::optional<std::string> cipher = base64Decode(base64);
    // Padded CBC output is a whole number of 16-byte blocks and never empty, so other lengths are
    // refused before the cipher runs.
    if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    std::string plain(cipher->size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keyIv_.data(),
                           keyIv_.data() + 32) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n1, bytes(*cipher), static_cast<int>(cipher->size())) !=
            1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + n1, &n2) != 1) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(n1 + n2));
    // A wrong key usually breaks the padding and fails above; when the padding happens to fit, the
    // bytes are still unlikely to be UTF-8.
    if (!isValidUtf8(plain)) return std::nullopt;
    return plain;
}

std::string base64Encode(std::string_view in) {
    // Each started group of three bytes takes four characters, so 4 bytes give 8. Filling with '='
    // up front means the tail below only overwrites the places that carry data.
    std::string out((in.size() + 2) / 3 * 4, '=');
    const auto* p = bytes(in);
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= in.size(); i += 3, o += 4) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    const std::size_t rest = in.size() - i;
    if (rest > 0) {
        // One left-over byte gives two characters and two bytes give three. "M" is 0x4D, so v is
        // 0x4D0000, the indexes are 19 and 16, and the text is "TQ==".
        const unsigned v = (p[i] << 16) | (rest == 2 ? p[i + 1] << 8 : 0);
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // A line break added by an editor at the end is tolerated; nothing else is.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            int d = base64Value(c);
            // Padding may stand only in the last two places of the final group. Once one '=' is
            // seen, fill makes a later data character fail, so "TQ=A" is refused.
            if (c == '=' && last && k >= 2) {
                d = 0;
                ++fill;
            } else if (d < 0 || fill > 0) {
                return std::nullopt;
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // Bits below the last byte must be zero, so each text has one decoding and back.
        if ((fill == 1 && (v & 0xFF) != 0) || (fill == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
        // Each '=' drops one byte: "TQ==" gives 0x4D alone. "TR==" would carry the same byte but
        // has 0x1000 in its low bits, so it was refused above.
        out += static_cast<char>((v >> 16) & 0xFF);
        if (fill < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (fill < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

// Takes the sequence length from the lead byte, then gathers six bits from each byte that follows.
// E2 82 AC has length 3 and gives 0x20AC. Empty text is valid.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it ends here, as do lead bytes from 0xF8 up.
            return false;
        }
        // Must come before the loop, which would otherwise read past the end of a sequence cut
        // short.
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
        // so it is refused.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}
