// Layout descriptions: any JSON builds a node tree (or an empty node) on a headless engine.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Layout.h"
#include "platform/headless/HeadlessGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessGame* game = [] {
        HeadlessGameConfig c;
        return new HeadlessGame(c);
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return 0;
    std::unique_ptr<Node> n = layout::build(game->engine(), j);
    return 0;
}
