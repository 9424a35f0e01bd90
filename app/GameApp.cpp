#include "app/GameApp.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/GameContextKeeper.h"
#include "app/GreetingBuilder.h"
#include "app/MainSceneBuilder.h"
#include "app/StoryBuilder.h"
#include "app/TitleBuilder.h"
#include "app/TutorialBuilder.h"
#include "core/BattleFormulas.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "rewards/RewardPopup.h"
#include "save/CollectionRecords.h"
#include "save/SaveCipher.h"
#include "save/SaveStore.h"
#include "save/UserData.h"
#include "services/AudioManager.h"
#include "services/DesktopAdService.h"
#include "services/FadeManager.h"
#include "services/SandboxStore.h"
#include "ui/SaveFailureNotice.h"

namespace {

template <class T>
std::optional<T> loadMaster(Engine& e, const std::string& path) {
    auto text = e.resources().loadText(path);
    if (!text) {
        e.log().line(path + " is missing");
        return std::nullopt;
    }
    auto v = T::fromJson(*text);
    if (!v) e.log().line(path + " could not be read");
    return v;
}

// The services every scene carries; a copy met in a later scene removes itself.
void addSharedServices(Engine& e, Node& root, GameContext& ctx) {
    auto am = std::make_unique<Node>("AudioManager");
    auto* audio = am->addComponent<AudioManager>();
    audio->store = ctx.store.get();
    root.addChild(std::move(am));
    auto fm = std::make_unique<Node>("FadeManager");
    fm->sortOrder = 1000;
    fm->addComponent<FadeManager>();
    root.addChild(std::move(fm));
    root.createChild("Main Camera");
}

void ensureSaveFiles(GameContext& ctx) {
    SaveStore* st = ctx.store.get();
    UserData(st).LoadUserData();
    AchievmentData(st, static_cast<int>(ctx.achievments.achievments.size())).LoadAchievment();
    DiceData(st).LoadDiceData();
    EquipData(st).LoadEquips();
    StoryData(st).LoadStoryRead();
    DestroyMonster(st, static_cast<int>(ctx.monsters.monsters.size())).LoadDestroyList();
}

}  // namespace

GameHandle setupGame(Engine& e, const RunnerOptions& options) {
    auto ctx = std::make_shared<GameContext>();
    ctx->autoplay = options.autoplay;
    // Without the shipped cipher settings and master data the game does not start: a save
    // store with other settings would count every good file as damaged and replace it.
    const nlohmann::json& all = e.settings().all();
    auto text = [&](const char* key) {
        auto it = all.find(key);
        return it != all.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    CipherSettings cipher{text("cipherPassphrase"), text("cipherSalt")};
    if (std::string why; !SaveCipher::usable(cipher, &why))
        throw std::runtime_error((e.resources().root() / "settings.json").string() + ": " + why +
                                 "; no save file was touched");
    // Saves made with other settings are refused, not replaced: that would lose them all.
    if (std::string why; !SaveStore::cipherFits(e.dataFolder(), cipher, &why))
        throw std::runtime_error((e.resources().root() / "settings.json").string() + ": " + why +
                                 "; the game does not start with the wrong settings and no save "
                                 "file was touched");
    auto m = loadMaster<MonsterData>(e, "data/MonsterData.json");
    auto a = loadMaster<Achievment_Master>(e, "data/AchievmentMaster.json");
    auto i = loadMaster<ItemDataBase>(e, "data/ItemDataBase.json");
    if (!m || !a || !i || m->monsters.empty())
        throw std::runtime_error("the master data in " + (e.resources().root() / "data").string() +
                                 " is missing or damaged; no save file was touched");
    ctx->monsters = std::move(*m);
    ctx->achievments = std::move(*a);
    ctx->items = std::move(*i);
    ctx->store = std::make_unique<SaveStore>(e.dataFolder(), cipher, &e.log());
    ctx->store->setClock(&e.clock());

    // Every record file exists from the first start on: a missing one is written with its
    // defaults now, as the battle scene would on its first visit.
    ensureSaveFiles(*ctx);

    auto services = std::make_unique<Node>("GameContextKeeper");
    services->addComponent<GameContextKeeper>()->context = ctx.get();
    services->addComponent<SaveFailureNotice>()->store = ctx->store.get();
    e.dontDestroyOnLoad(e.add(std::move(services)));
    // The outside services live as long as the app: the desktop's own advert and store.
    auto adNode = std::make_unique<Node>(AdService::kNodeName);
    auto* ads = adNode->addComponent<DesktopAdService>(
        std::vector<BannerConfig>{{e.settings().get("adAppIdAndroid")}});
    ads->houseUrl = e.settings().get("storeUrl");
    e.dontDestroyOnLoad(e.add(std::move(adNode)));
    auto storeNode = std::make_unique<Node>(StoreService::kNodeName);
    storeNode->addComponent<SandboxStore>(catalogueFromSettings(e.settings()),
                                          e.dataFolder() / "SandboxStore.json");
    e.dontDestroyOnLoad(e.add(std::move(storeNode)));

    GameContext* c = ctx.get();
    AdService* adp = ads;
    e.registerScene("title", [c, adp](Engine& en, Node& root) {
        if (c->autoplay) en.log().line("autoplay: on");
        addSharedServices(en, root, *c);
        buildTitle(en, root, *c, *adp);
    });
    std::shared_ptr<StoryAhead> story = registerStoryTemplates(e);
    e.registerScene("MainGame", [c, story](Engine& en, Node& root) {
        addSharedServices(en, root, *c);
        buildMainScene(en, root, *c);
        // What a story opens with, read in the battle's build rather than in its opening frame.
        story->queue(en);
    });
    registerTutorialTemplates(e);
    registerRewardPopupTemplate(e);
    registerLoginBonusTemplate(e);
    // The largest price (10^100000) is made once for the process: made here, before the first
    // frame, rather than in the battle's entry, where it alone took a phone's frame budget.
    BattleFormulas::unaffordable();
    e.loadScene("title");

    struct Keep {
        std::shared_ptr<GameContext> ctx;
    };
    auto keep = std::make_shared<Keep>(Keep{ctx});
    GameHandle h;
    h.context = keep;
    h.summary = [&e] { return mainSceneSummary(e); };
    // Scripts check the player record by its save-file keys (expect record gold 120).
    h.recordField = [&e](const std::string& field) -> std::optional<std::string> {
        Node* canvas = e.find("Canvas");
        GameMain* main = canvas ? canvas->getComponent<GameMain>() : nullptr;
        if (!main || !main->records().data) return std::nullopt;
        const nlohmann::json j =
            nlohmann::json::parse(main->records().data->toJson(), nullptr, false);
        if (!j.is_object() || !j.contains(field)) return std::nullopt;
        const nlohmann::json& v = j[field];
        return v.is_string() ? v.get<std::string>() : v.dump();
    };
    // A script's prepared player record: a JSON object of save-file keys, each written over
    // the saved record; the keys it leaves out keep their values.
    h.injectRecord = [c](const std::string& text) -> std::string {
        const nlohmann::json patch = nlohmann::json::parse(text, nullptr, false);
        if (!patch.is_object()) return "not a JSON object of the player record's keys";
        UserData u(c->store.get());
        u.LoadUserData();
        nlohmann::json whole = nlohmann::json::parse(u.toJson(), nullptr, false);
        for (const auto& [key, value] : patch.items()) {
            if (!whole.contains(key)) return "the player record has no key " + key;
            whole[key] = value;
        }
        // The record takes only whole texts, so the patch goes over the saved record's keys.
        const RecordCheck check = u.fromJson(whole.dump());
        if (!check) return check.why;
        if (!check.fallbacks.empty())
            return "a value the record cannot hold: " + check.fallbacks[0];
        u.OnAfterDeserialize();  // the typed fields from the text ones, as a load does
        u.SaveUserData();
        c->store->flush();
        return {};
    };
    return h;
}

GameContext* gameContext(Engine& engine) { return GameContextKeeper::find(engine); }
