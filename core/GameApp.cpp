/*
 * Sets up everything that lives for the whole run, then hands control to the title scene.
 * setupGame fills one GameContext with the save store and master tables, makes sure the record
 * files exist, and registers a builder for each of the two scenes. The builders run later, on each
 * scene load, and reach the context and the ad service through raw pointers. The returned handle
 * holds the shared ownership behind those pointers, so it has to be kept for as long as scenes can
 * be built.
 */
#include "core/GameApp.h"

#include "core/AutoPlayer.h"
#include "core/DiceAnimation.h"
#include "core/GameContext.h"
#include "core/GameServices.h"
#include "core/MainSceneBuilder.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "save/CollectionRecords.h"
#include "save/SaveStore.h"
#include "save/UserData.h"
#include "services/AdService.h"
#include "story/FadeManager.h"
#include "story/TemplateBuilders.h"
#include "story/title.h"
#include "ui/AudioManager.h"

namespace {

// A missing file and an unreadable one are logged differently, but both come back empty. The
// caller then keeps the default table in the context and set-up goes on.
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

// Every layout child is optional: without the node or its component, only that function is absent.
// The listeners capture the title component by raw pointer, which works because the canvas holds
// both it and the buttons.
void buildTitle(Engine& e, Node& root, GameContext& ctx, AdService& ads) {
    if (ctx.autoplay) e.log().line("autoplay: on");
    addSharedServices(e, root, ctx);
    Node* canvas = root.addChild(layout::load(e, "layouts/title.json"));
    auto* t = canvas->addComponent<title>();
    t->store = ctx.store.get();
    t->adUtility = &ads;
    if (Node* v = canvas->child("Version")) t->version = v->getComponent<Text>();
    if (Node* b = canvas->child("Start"))
        if (auto* btn = b->getComponent<Button>()) btn->addListener([t] { t->PressStartButton(); });
    if (Node* b = canvas->child("Reservation"))
        if (auto* btn = b->getComponent<Button>()) btn->addListener([t] { t->Reservation(); });
    if (ctx.autoplay) canvas->addComponent<AutoStart>();
    // The glow behind the start button breathes so the screen invites a tap.
    if (Node* glow = canvas->child("Glow")) glow->addComponent<DiceAnimation>();
}

// The loaded records are temporaries and are thrown away; only the files matter here. The
// achievement and monster records are sized from the master tables, so this has to run after those
// are loaded.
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
    CipherSettings cipher{e.settings().get("cipherPassphrase"), e.settings().get("cipherSalt")};
    if (cipher.passphrase.empty() || cipher.salt.empty())
        e.log().line("settings.json has no save cipher settings; saves cannot be read back");
    ctx->store = std::make_unique<SaveStore>(e.dataFolder(), cipher, &e.log());
    // The store keeps pointers to the engine's log and clock, so the engine has to outlive it.
    ctx->store->setClock(&e.clock());
    if (auto m = loadMaster<MonsterData>(e, "data/MonsterData.json")) ctx->monsters = std::move(*m);
    if (auto a = loadMaster<Achievment_Master>(e, "data/AchievmentMaster.json"))
        ctx->achievments = std::move(*a);
    if (auto i = loadMaster<ItemDataBase>(e, "data/ItemDataBase.json")) ctx->items = std::move(*i);

    // Every record file exists from the first start on: a missing one is written with its
    // defaults now, as the battle scene would on its first visit.
    ensureSaveFiles(*ctx);

    auto ads = std::make_shared<DesktopAdService>(
        std::vector<BannerConfig>{{e.settings().get("adAppIdAndroid")}});

    auto services = std::make_unique<Node>("GameServices");
    services->addComponent<GameServices>()->context = ctx.get();
    // Kept across scene changes, because gameContext() finds the context through this node.
    e.dontDestroyOnLoad(e.add(std::move(services)));

    // The scene builders capture plain pointers; ownership stays with the Keep object made below.
    GameContext* c = ctx.get();
    AdService* adp = ads.get();
    e.registerScene("title", [c, adp](Engine& en, Node& root) { buildTitle(en, root, *c, *adp); });
    e.registerScene("MainGame", [c](Engine& en, Node& root) {
        addSharedServices(en, root, *c);
        buildMainScene(en, root, *c);
    });
    registerTemplates(e);
    // Comes after both registerScene calls, since the scene is looked up by its registered name.
    e.loadScene("title");

    struct Keep {
        std::shared_ptr<GameContext> ctx;
        std::shared_ptr<DesktopAdService> ads;
    };
    auto keep = std::make_shared<Keep>(Keep{ctx, ads});
    GameHandle h;
    h.context = keep;
    // Captures the engine by reference, so the summary may only be asked for while the engine
    // exists.
    h.summary = [&e] { return mainSceneSummary(e); };
    return h;
}

GameContext* gameContext(Engine& engine) { return GameServices::find(engine); }
