// The master data assets: monsters, achievements and items, picked by the first byte.
#include <cstdint>
#include <string_view>

#include "core/MasterData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            (void)MonsterData::fromJson(text);
            break;
        case 1:
            (void)Achievment_Master::fromJson(text);
            break;
        default:
            (void)ItemDataBase::fromJson(text);
            break;
    }
    return 0;
}
