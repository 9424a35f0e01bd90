/*
 * Puts the battle scene together from its layout and reports its state as one line of text. The
 * scene entry queues steps that load the main layout and then build the battle; that build creates
 * the hub, the monster, the roll view and the meters at once and queues more steps for the panels.
 * The components share the hub, which in turn points to the ones it drives. Later steps look up or
 * extend nodes made by earlier ones, so the order of the queue has to be kept.
 */
#include "app/MainSceneBuilder.h"

#include "app/ADChestBuilder.h"
#include "app/AchievmentBuilder.h"
#include "app/AutoPlayer.h"
#include "app/ComboPanelBuilder.h"
#include "app/DebugTest.h"
#include "app/DicePanelBuilder.h"
#include "app/EquipBuilder.h"
#include "app/GreetingBuilder.h"
#include "app/MonsterBookBuilder.h"
#include "app/OptionsBuilder.h"
#include "app/OverlayTemplates.h"
#include "app/PurchaseBuilder.h"
#include "app/SaveTransferBuilder.h"
#include "app/TutorialBuilder.h"
#include "app/Wiring.h"
#include "core/DiceRollView.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "rewards/DimensionReset.h"
#include "rewards/MeterViews.h"
#include "rewards/RewardPopup.h"
#include "rewards/TreasureChest.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "story/StageHint.h"
#include "ui/CoinBurst.h"
#include "ui/GoldGainLabel.h"
#include "ui/HitEffect.h"
#include "ui/LayoutsAhead.h"
#include "ui/SettingSwitch.h"
#include "ui/ValueLabels.h"
#include "upgrades/ComboUpgrade.h"
#include "upgrades/DicePanel.h"

namespace {

// A missing node yields null, so the monster goes without that effect. The optional "Hit" child
// gets an effect of its own with no monster, which leaves the outer effect as the only one of the
// two tied to it.
effect_slash* wireEffect(Node* canvas, const char* path, Monster* mon) {
    Node* n = canvas->findPath(path);
    if (!n) return nullptr;
    auto* fx = n->addComponent<effect_slash>();
    fx->monster = mon;
    if (Node* hitNode = n->child("Hit")) {
        fx->hit = hitNode->addComponent<effect_slash>();
        fx->hit->monster = nullptr;
    }
    return fx;
}

void buildBattle(Engine& e, Node& root, GameContext& ctx) {
    Node* canvas = root.addChild(layout::load(e, "layouts/main.json"));
    // The name is a contract: GameApp finds this node as "Canvas" and reads the hub from it.
    canvas->name = "Canvas";
    Node* ui = root.createChild("UICanvas");  // overlays: fills the canvas like the battle
    ui->sortOrder = 5;
    ui->size = {1136, 640};

    auto* main = canvas->addComponent<GameMain>();
    main->context = &ctx;
    Node* monNode = canvas->findPath("MonsterArea/Monster");
    // If the layout has no monster node the component goes on the canvas instead, so the hub and
    // the stage buttons below still have a valid Monster to point to.
    auto* mon = (monNode ? monNode : canvas)->addComponent<Monster>();
    main->mon_object = mon;
    mon->main = main;
    mon->image = need<Image>(e, canvas, "MonsterArea/Monster");
    mon->hp_slider = need<Slider>(e, canvas, "HpBar");
    mon->monstername = need<Text>(e, canvas, "MonsterName");
    mon->hp_text = need<Text>(e, canvas, "HpBar/Value");
    mon->bg_image = need<Image>(e, canvas, "BG");
    mon->red_filter = need<Image>(e, canvas, "RedFilter");
    mon->effect_normal = wireEffect(canvas, "MonsterArea/EffectNormal", mon);
    mon->effect_power = wireEffect(canvas, "MonsterArea/EffectPower", mon);
    mon->effect_sp = wireEffect(canvas, "MonsterArea/EffectSp", mon);

    if (Node* coins = canvas->child("Coins")) {
        auto* ctl = coins->addComponent<CoinMoverController>();
        Node* goldIcon = canvas->findPath("GoldBox/Icon");
        // Every child of "Coins" becomes a mover, so the layout decides how many coins can fly;
        // the controller lists them in child order.
        for (auto& c : coins->children()) {
            auto* m = c->addComponent<GetCoinMover>();
            m->image = c->getComponent<Image>();
            m->sprites = {"pictures/coins/coin1.png", "pictures/coins/coin2.png",
                          "pictures/coins/coin3.png", "pictures/coins/coin4.png"};
            m->target = goldIcon;  // the coins fly to the gold counter
            ctl->coins.push_back(m);
        }
        mon->coinmove = ctl;
    }
    if (Node* gg = canvas->findPath("GoldRoot/GoldGain")) {
        auto* ga = gg->addComponent<getGoldAnimation>();
        ga->main = main;
        ga->txt = gg->getComponent<Text>();
        mon->getGoldAnimation_ = ga;
    }

    // Fetched early because DimensionReset below needs the node; the last build step moves it
    // above the panels.
    Node* resetAlert = addPanel(e, canvas, "DimengeonResetAlert");
    auto* screens = canvas->addComponent<OverlayTemplates>();
    main->screens = screens;
    auto* rollView = canvas->addComponent<DiceRollView>();
    rollView->main = main;
    main->rollView = rollView;
    // A reference to the view held inside the component, so the assignments below fill it in
    // place.
    BattleView& view = rollView->view;
    for (int i = 0; i < 8; ++i) {
        std::string p = "Die" + std::to_string(i);
        view.dice_image[i] = need<Image>(e, canvas, p);
        // Only the last three dice show a value: Die5, Die6 and Die7 fill dice_multi_text 0, 1 and
        // 2.
        if (i >= 5) view.dice_multi_text[i - 5] = need<Text>(e, canvas, p + "/Value");
    }
    // Faces count from 1 and the array from 0, so face6.png lands at index 5.
    for (int f = 1; f <= 6; ++f)
        view.dice_sprite[f - 1] = "pictures/dice/face" + std::to_string(f) + ".png";
    view.dice_sprite_null = "pictures/dice/blank.png";
    view.txtDmg = need<Text>(e, canvas, "DamageLine");
    view.txtTotalDmg = need<Text>(e, canvas, "DamageRoot/TotalDmg");
    view.textRole = need<Text>(e, canvas, "HandName");
    view.RollSlider = need<Slider>(e, canvas, "RollSlider");

    auto* chest = canvas->addComponent<TreasureChest>();
    chest->main = main;
    chest->ChestSlider = need<Slider>(e, canvas, "Meters/ChestSlider");
    chest->chestNum = need<Text>(e, canvas, "Meters/ChestNum");
    chest->fevertext = need<Text>(e, canvas, "FeverText");
    chest->fevercount = need<Text>(e, canvas, "FeverCount");
    chest->particle_gold = need<ParticleEffect>(e, canvas, "GoldParticles");
    chest->particle_star = need<ParticleEffect>(e, canvas, "Meters/StarBurst");
    chest->particle_damage = need<ParticleEffect>(e, canvas, "DamageParticles");
    main->chestMeters = chest;
    auto* dimension = canvas->addComponent<DimensionReset>();
    dimension->main = main;
    dimension->dim_text = need<Text>(e, canvas, "DimBox/Value");
    dimension->DimengeonSlider = need<Slider>(e, canvas, "Meters/DimSlider");
    dimension->NextDimengeonText = need<Text>(e, canvas, "Meters/DimPercent");
    dimension->NextDimengeonButton = canvas->child("NextDimengeon");
    dimension->DimengeonResetAlert = resetAlert;
    main->dimensionMeters = dimension;
    // The view shows the same slider and count that the chest component holds, so it copies them
    // from there and has to be wired after the chest.
    auto* chestView = canvas->addComponent<ChestMeterView>();
    chestView->main = main;
    chestView->chest = chest;
    chestView->slider = chest->ChestSlider;
    chestView->count = chest->chestNum;
    // Wired after DimensionReset for the same reason: the slider, the percentage and the button
    // are taken from it.
    auto* dimensionView = canvas->addComponent<DimensionMeterView>();
    dimensionView->main = main;
    dimensionView->slider = dimension->DimengeonSlider;
    dimensionView->percent = dimension->NextDimengeonText;
    dimensionView->nextButton = dimension->NextDimengeonButton;

    // The counters in these boxes are optional: where the layout lacks a node, no component is
    // added and the rest of the battle is still built.
    if (Node* g = canvas->findPath("GoldBox/Gold")) {
        auto* cg = g->addComponent<ChangeGold>();
        cg->main = main;
        cg->txt = g->getComponent<Text>();
    }
    if (Node* s = canvas->findPath("StageBox/Stage")) {
        auto* cs = s->addComponent<ChangeStage>();
        cs->main = main;
        cs->txt = s->getComponent<Text>();
    }
    if (Node* bp = canvas->findPath("BPBox/BP")) {
        auto* cb = bp->addComponent<ChangeBP>();
        cb->main = main;
        cb->prefix = "";
    }

    // The Roll button and a tap on the monster go through the same call, so a rule for rolling
    // belongs in PushRollDice and not in either handler.
    needClick(e, canvas, "Roll", [main] { main->PushRollDice(); });
    needClick(e, canvas, "MonsterArea/Tap", [main] { main->PushRollDice(); });
    needClick(e, canvas, "PrevStage", [mon] { mon->PressStageMoveButton(-1); });
    needClick(e, canvas, "NextStage", [mon] { mon->PressStageMoveButton(1); });
    // A reset takes two presses: this button only opens the alert, and Yes in the alert carries it
    // out.
    needClick(e, canvas, "NextDimengeon", [dimension] { dimension->ShowDimengeonResetAlert(); });
    needClick(e, canvas, "DimengeonResetAlert/Panel/Yes",
              [dimension] { dimension->DimengeonReset(); });
    needClick(e, canvas, "DimengeonResetAlert/Panel/No",
              [dimension] { dimension->CloseDimengeonResetAlert(); });
    if (auto* t = need<Toggle>(e, canvas, "AutoNext")) {
        // The switch shows the record's setting, whoever changes it.
        auto* follow = t->node().addComponent<SettingSwitch>();
        follow->toggle = t;
        // Without a player record the switch reads as off.
        follow->read = [main] {
            return main->records().data && main->records().data->AutoNextStage;
        };
        t->addListener([main](bool on) {
            // A switch like the options' own: it clicks, and the change is kept at once.
            AudioManager::Play(main->engine(), AUDIO::SE_BUTTON);
            // The sound has already played by here, so without a record the switch clicks but
            // nothing is changed or saved.
            if (!main->records().data) return;
            main->records().data->AutoNextStage = on;
            main->records().data->SaveUserData();
        });
    }
    canvas->addComponent<test>();
    auto* hint = canvas->addComponent<StageHint>();
    hint->main = main;
    hint->nextStage = canvas->child("NextStage");
    hint->autoNext = canvas->child("AutoNext");

    // Upgrade panels sit above the battle, parked off screen until opened. They are built in
    // steps, so that a battle entry can spread its build over frames: a panel a step, and a
    // large panel's file and pictures read in a step before it, its template in another.
    auto ahead = [&e](const char* layoutPath) {
        // The step keeps only the pointer and not a copy of the text, so callers must pass strings
        // that live until the step runs, as the literals below do.
        e.buildStep([&e, layoutPath] { layout::prefetch(e, layoutPath); });
        e.buildStep([&e, layoutPath] { layout::prepare(e, layoutPath); });
    };
    ahead("layouts/dice_panel.json");
    // These steps capture the canvas and the hub as pointer values because the locals are gone
    // once this function returns, while the nodes themselves stay in the scene.
    e.buildStep([&e, canvas, main] {
        if (auto dicePanel = buildDicePanel(e, *main)) {
            // The canvas takes ownership here; the plain pointer is used afterwards because
            // dicePanel has been moved from.
            Node* p = canvas->addChild(std::move(dicePanel));
            auto* dp = p->getComponent<DicePanel>();
            // Wired inside the check, so DiceButton gets no handler when the panel could not be
            // built.
            needClick(e, canvas, "DiceButton", [dp] {
                if (dp) dp->Show();
            });
        }
    });
    ahead("layouts/combo_panel.json");
    e.buildStep([&e, canvas, main] {
        if (auto comboPanel = buildComboPanel(e, *main)) {
            Node* p = canvas->addChild(std::move(comboPanel));
            // ComboUpgrade is searched for in the whole panel, not only on its top node; if none
            // is found the button does nothing.
            auto* cu = p->getComponentInChildren<ComboUpgrade>();
            needClick(e, canvas, "HandButton", [cu] {
                if (cu) cu->ShowComboUpgrade();
            });
        }
    });
    e.buildStep([&e, canvas, main] {
        buildGreetings(*main, *canvas);
        buildADChest(e, *canvas, *main);
    });
    ahead("layouts/options.json");
    e.buildStep([&e, canvas, main] { buildOptions(e, *canvas, *main); });
    e.buildStep([&e, canvas, main] {
        buildPurchase(e, *canvas, *main);
        buildSaveTransferPanel(e, *main, *canvas);
    });
    ahead("layouts/equip_panel.json");
    ahead("layouts/bp_shop.json");
    // Queues three more steps of its own when it runs. The one for the shop looks for "DicePanel"
    // on the canvas, so the dice step must stay ahead of this.
    e.buildStep([&e, canvas, main] { buildEquipScreens(e, *canvas, *main); });
    e.buildStep([&e, canvas, main] { buildAchievment(e, *canvas, *main); });
    // What the battle's first frames may open (the opening story, the item offers, the day's
    // login bonus) is read ahead of them; the other pop-ups and screens in frames of play.
    ahead("layouts/login_bonus.json");
    // Only the templates are prepared here, both in one step; nothing is added to the canvas.
    e.buildStep([&e] {
        for (const char* p : {"layouts/event.json", "layouts/item_drop_card.json"})
            layout::prepare(e, p);
    });
    e.buildStep([&e, &ctx, canvas, main] {
        buildMonsterBook(e, *canvas, *main);
        auto* later = canvas->addComponent<LayoutsAhead>();
        // Listed as reward pop-up, save notice, tutorials, ending.
        later->paths = {kRewardPopupLayout, "layouts/save_notice.json"};
        for (const std::string& p : tutorialLayouts()) later->paths.push_back(p);
        later->paths.push_back("layouts/ending.json");
        // The automatic player joins the scene only when the run was started with autoplay.
        if (ctx.autoplay) canvas->addComponent<AutoPlayer>();
        // The confirmation panel draws above the panels.
        if (Node* alert = canvas->child("DimengeonResetAlert")) alert->setAsLastSibling();
    });
}

}  // namespace

// Queues work and returns, so the canvas and the hub may not exist yet when the caller goes on.
// The root and the context are captured by reference and must outlive the queue. The third step
// queues the panel steps in turn while it runs.
void buildMainScene(Engine& e, Node& root, GameContext& ctx) {
    // The battle's layout is read and its pictures looked up in a step, its template made in
    // another, before the one that builds it, so that a spread scene entry does not carry all
    // in one frame.
    e.buildStep([&e] { layout::prefetch(e, "layouts/main.json"); });
    e.buildStep([&e] { layout::prepare(e, "layouts/main.json"); });
    e.buildStep([&e, &root, &ctx] { buildBattle(e, root, ctx); });
}

std::string mainSceneSummary(Engine& e) {
    GameMain* main = GameMain::find(e);
    // Before the battle is built, or on a scene without a hub, the summary is just the scene's
    // name, such as "scene title".
    if (!main || !main->records().data) return "scene " + e.activeSceneName();
    const UserData& d = *main->records().data;
    std::string lv;
    for (const Dice& x : main->records().dice->dices) {
        // The comma goes before every level except the first, so levels 2, 1 and 4 read "2,1,4".
        if (!lv.empty()) lv += ",";
        lv += std::to_string(x.lv);
    }
    // For stage 3 with 5 as the highest reached, the text starts "stage 3 (max 5), gold "; the
    // dice levels come last, in the order of the record.
    std::string out = "stage ";
    out += std::to_string(d.stage);
    out += " (max ";
    out += std::to_string(d.stageMax);
    out += "), gold ";
    out += d.gold.toString();
    out += ", total gold ";
    out += d.totalGold.toString();
    out += ", defeated ";
    out += std::to_string(d.totalDestroyMonster);
    out += ", rolls ";
    out += std::to_string(d.HandRoll);
    out += ", dice ";
    out += lv;
    return out;
}
