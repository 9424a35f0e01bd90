// The shipped settings file: any text is either refused as a whole or gives settings whose
// cipher values are judged without crashing.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/System.h"
#include "save/SaveCipher.h"
#include "save/SaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return 0;
    const Settings s(std::move(j));
    CipherSettings c{s.get("cipherPassphrase"), s.get("cipherSalt")};
    std::string why;
    if (SaveCipher::usable(c, &why)) {
        FUZZ_CHECK(!c.passphrase.empty() && c.salt.size() >= 8);
    } else {
        FUZZ_CHECK(!why.empty());
    }
    for (const char* key : {"font", "fontBold", "helpUrl", "supportMail", "adAppIdAndroid"})
        (void)s.get(key);
    return 0;
}
