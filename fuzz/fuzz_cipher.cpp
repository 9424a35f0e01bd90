// The cipher layer with random bytes: Base64 and deciphering never crash, and whatever
// deciphers enciphers back to a text that deciphers to the same plain text.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "save/SaveCipher.h"
#include "save/SaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SaveCipher cipher(CipherSettings{"zuvebhowqlytremsgix8", "mizuの夜空3ロケワ雪風"});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = base64Decode(text)) {
        std::string_view trimmed = text;
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
            trimmed.remove_suffix(1);
        FUZZ_CHECK(base64Encode(*bytes) == trimmed);
    }
    if (auto plain = cipher.decrypt(text)) {
        FUZZ_CHECK(isValidUtf8(*plain));
        FUZZ_CHECK(cipher.decrypt(cipher.encrypt(*plain)) == plain);
    }
    // Raw bytes as plain text: enciphering any text round-trips.
    if (isValidUtf8(text)) FUZZ_CHECK(cipher.decrypt(cipher.encrypt(text)) == std::string(text));
    return 0;
}
