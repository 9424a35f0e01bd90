// The six record texts after deciphering. The first byte picks the record. Whatever is
// accepted must write out a text that reads back unchanged and without fallbacks.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"

namespace {

// Writes the record, reads that text into a copy and compares the two written texts, so no
// equality operator is needed. The caller supplies read because the records load through different
// calls.
template <class R, class Read>
void roundTrip(R& r, Read read) {
    const std::string text = r.toJson();
    // The copy keeps what the record was constructed with, such as the 50 given to AchievmentData.
    R again = r;
    const RecordCheck c = read(again, text);
    FUZZ_CHECK(c.usable && c.fallbacks.empty());
    FUZZ_CHECK(again.toJson() == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // A first byte of 8 gives 8 % 6 = 2, the DiceData case; the remaining bytes are its text.
    switch (data[0] % 6) {
        case 0: {
            UserData u;
            // Refusing the text is a valid result; only accepted records are checked further.
            if (!u.fromJson(text)) return 0;
            // Runs before the first toJson and again in the reader below, so both texts are
            // written from the same stage of loading.
            u.OnAfterDeserialize();
            roundTrip(u, [](UserData& r, const std::string& t) {
                RecordCheck c = r.fromJson(t);
                r.OnAfterDeserialize();
                return c;
            });
            break;
        }
        case 1: {
            AchievmentData a(nullptr, 50);
            if (!a.fromJson(text)) return 0;
            roundTrip(a, [](AchievmentData& r, const std::string& t) { return r.fromJson(t); });
            break;
        }
        case 2: {
            DiceData d;
            // Read with fromFileText while roundTrip writes with toJson, so that reader must
            // accept the written form too.
            if (!d.fromFileText(text)) return 0;
            roundTrip(d, [](DiceData& r, const std::string& t) { return r.fromFileText(t); });
            break;
        }
        case 3: {
            EquipData e;
            if (!e.fromFileText(text)) return 0;
            roundTrip(e, [](EquipData& r, const std::string& t) { return r.fromFileText(t); });
            break;
        }
        case 4: {
            StoryData s;
            if (!s.fromJson(text)) return 0;
            roundTrip(s, [](StoryData& r, const std::string& t) { return r.fromJson(t); });
            break;
        }
        default: {
            DestroyMonster m;
            if (!m.fromJson(text)) return 0;
            m.OnAfterDeserialize();
            roundTrip(m, [](DestroyMonster& r, const std::string& t) {
                RecordCheck c = r.fromJson(t);
                r.OnAfterDeserialize();
                return c;
            });
            break;
        }
    }
    return 0;
}
