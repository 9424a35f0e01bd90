// Every name the code and the data use must exist among the shipped assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/MasterData.h"
#include "core/common.h"
#include "platform/headless/HeadlessGame.h"
#include "services/Audio.h"

namespace fs = std::filesystem;

namespace {

fs::path assets() { return defaultAssetsDir(); }

// A file that can't be opened gives an empty string, which the callers then see as a failed parse.
// Binary mode keeps the bytes as they are.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every "picture" value and every clip frame of a layout tree.
void collectPictures(const nlohmann::json& j, std::set<std::string>& out) {
    // Walks the tree recursively and leaves other values alone: {"picture": "a.png", "children":
    // [{"frames": ["b.png", "c.png"]}]} adds three names.
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            // An empty name is skipped because joined to the assets folder it would give the
            // folder itself, which exists and would prove nothing.
            if ((k == "picture") && v.is_string() && !v.get<std::string>().empty())
                out.insert(v.get<std::string>());
            else if (k == "frames" && v.is_array())
                for (auto& f : v) out.insert(f.get<std::string>());
            else
                collectPictures(v, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) collectPictures(v, out);
    }
}

}  // namespace

TEST(Assets, EveryClipNameExists) {
    for (const char* name : AUDIO::kAllBgm)
        EXPECT_TRUE(fs::exists(assets() / "Audio/BGM" / (std::string(name) + ".ogg"))) << name;
    for (const char* name : AUDIO::kAllSe)
        EXPECT_TRUE(fs::exists(assets() / "Audio/SE" / (std::string(name) + ".ogg"))) << name;
    // This table is the one bgID indexes, so its names are checked apart from the two lists above.
    for (auto name : common::BGMList)
        EXPECT_TRUE(fs::exists(assets() / "Audio/BGM" / (std::string(name) + ".ogg"))) << name;
}

TEST(Assets, TheMonsterTableIsCompleteAndEveryPictureExists) {
    auto table = MonsterData::fromJson(readFile(assets() / "data/MonsterData.json"));
    ASSERT_TRUE(table);
    // Fatal, unlike the checks in the loop: with another count there is no point in going through
    // the entries.
    ASSERT_EQ(table->monsters.size(), 182u);
    for (std::size_t i = 0; i < table->monsters.size(); ++i) {
        const MonsterEntry& m = table->monsters[i];
        // An entry's id must equal its position, so either can be used to find a monster.
        EXPECT_EQ(m.id, static_cast<int>(i));
        EXPECT_FALSE(m.monName.empty()) << i;
        EXPECT_FALSE(m.info.empty()) << i;
        // bgID is used as an index into common::BGMList without a further check, as in the next
        // test, so its range is held here.
        EXPECT_GE(m.bgID, 0) << i;
        EXPECT_LE(m.bgID, 28) << i;
        EXPECT_TRUE(fs::exists(assets() / m.sprite)) << m.sprite;
        EXPECT_TRUE(fs::exists(assets() / m.bg_sprite)) << m.bg_sprite;
        // HP and gold are stored as text, so each must parse as a BigInteger.
        EXPECT_TRUE(BigInteger::tryParse(m.hp)) << i;
        EXPECT_TRUE(BigInteger::tryParse(m.gold)) << i;
    }
}

TEST(Assets, EveryBattleSceneHasAFieldMusicOfItsOwn) {
    // A scene's field music is the clip most of its stages play (bosses and story stages play
    // their own); no two scenes share one.
    auto table = MonsterData::fromJson(readFile(assets() / "data/MonsterData.json"));
    ASSERT_TRUE(table);
    std::map<std::string, std::map<std::string, int>> clipsByScene;
    // Tallies, for each background picture, how many monsters play each clip.
    for (const MonsterEntry& m : table->monsters)
        ++clipsByScene[m.bg_sprite][std::string(common::BGMList[m.bgID])];
    std::map<std::string, std::string> sceneOfClip;
    for (const auto& [scene, clips] : clipsByScene) {
        int stages = 0;
        for (const auto& c : clips) stages += c.second;
        if (stages < 3) continue;  // the last boss's own scene
        auto field = std::max_element(clips.begin(), clips.end(),
                                      [](auto& a, auto& b) { return a.second < b.second; });
        // Demands a strict majority, not just the largest share: 6 stages of 10 pass (12 > 10), 5
        // of 10 fail (10 > 10).
        EXPECT_GT(field->second * 2, stages) << scene;
        // emplace leaves an existing entry alone, so a clip already taken gives fresh == false and
        // the iterator names the scene that took it first.
        auto [it, fresh] = sceneOfClip.emplace(field->first, scene);
        EXPECT_TRUE(fresh) << scene << " plays " << field->first << " as " << it->second;
    }
    // Keeps the loop from passing on too little data, for instance if most scenes were skipped as
    // too small.
    EXPECT_GE(sceneOfClip.size(), 13u);
}

TEST(Assets, EveryPictureTheLayoutsNameExists) {
    // A set, so a picture named by several layouts or items is checked once.
    std::set<std::string> pictures;
    for (auto& e : fs::directory_iterator(assets() / "layouts"))
        if (e.path().extension() == ".json")
            collectPictures(nlohmann::json::parse(readFile(e.path())), pictures);
    auto items = ItemDataBase::fromJson(readFile(assets() / "data/ItemDataBase.json"));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->items.size(), 48u);
    for (auto& it : items->items) pictures.insert(it.sprite);
    // The dice and coin pictures are added by hand, since this test does not rely on a layout or
    // item naming them.
    for (int f = 1; f <= 6; ++f) pictures.insert("pictures/dice/face" + std::to_string(f) + ".png");
    for (const char* p :
         {"pictures/dice/blank.png", "pictures/dice/locked.png", "pictures/dice/multi1.png",
          "pictures/dice/multi2.png", "pictures/dice/multi3.png", "pictures/coins/coin1.png",
          "pictures/coins/coin2.png", "pictures/coins/coin3.png", "pictures/coins/coin4.png"})
        pictures.insert(p);
    // If the collecting found next to nothing, the loop below would pass without checking much.
    ASSERT_GT(pictures.size(), 30u);
    for (const std::string& p : pictures) EXPECT_TRUE(fs::exists(assets() / p)) << p;
}

TEST(Assets, TheShippedFontsExist) {
    auto settings = nlohmann::json::parse(readFile(assets() / "settings.json"));
    // Both settings hold paths relative to the assets folder; a missing key throws and fails the
    // test.
    for (const char* key : {"font", "fontBold"})
        EXPECT_TRUE(fs::exists(assets() / settings.at(key).get<std::string>())) << key;
}
