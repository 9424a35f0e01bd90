#include "core/Monster.h"

#include <climits>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/MonsterEffects.h"
#include "core/StageMusic.h"
#include "core/common.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "save/Saturating.h"
#include "save/SaveLimits.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

void Monster::start() {
    stageMove(0);
    hpObserver_.observeRef(
        engine(), [this]() -> const BigInteger& { return hp; },
        [this](const BigInteger&) { HpSliderValue(); });
}

void Monster::HpSliderValue() {
    if (hp_text) hp_text->text = main->getDigit(hp, 0);
    if (!hp_slider || hp_max <= BigInteger(0)) return;
    float v = (hp * BigInteger(100) / hp_max).toFloat();
    engine().tweens().killTarget(&hp_slider->node());
    engine().tweens().sliderValue(hp_slider, v / 100.0f, 0.2f).ease(Ease::OutCirc);
}

void Monster::shake(Node* n, float duration, float strength) {
    if (!n) return;
    engine().tweens().shakePosition(n, duration, strength, 10, 90, false, true);
}

void Monster::flash() {
    // A dying monster keeps fading out; a flash would bring it back.
    if (!image || dying_) return;
    // Pure red to white at full alpha: a fade-in under way ends here (it would end opaque).
    if (fadeIn_.isActive()) fadeIn_.kill(false);
    image->color = {1, 0, 0, 1};
    engine().tweens().color(image, Color::white(), 0.6f).onKill([this] {
        if (image) image->color = {1, 1, 1, image->color.a};
    });
}

void Monster::fadeIn() {
    if (!image) return;
    image->color = {1, 1, 1, 0};
    // Stopped early (a stage button, a flash, a tutorial closing), the picture ends opaque.
    fadeIn_ = engine().tweens().fade(image, 1, 0.4f).onKill([this] {
        if (image) image->color.a = 1;
    });
}

void Monster::Damage(const BigInteger& damage, Hand role) {
    isDamage = true;
    if (main) main->isRollStart = false;
    Node* mon = image ? &image->node() : nullptr;
    Node* bg = bg_image ? &bg_image->node() : nullptr;
    HitEffect* effect = effect_normal;
    switch (role) {
        case Hand::none:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK1);
            break;
        case Hand::OnePair:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK2);
            shake(mon, 0.5f, 4);
            break;
        case Hand::TwoPair:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK2);
            shake(mon, 0.5f, 8);
            break;
        case Hand::ThreeCard:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK3);
            shake(mon, 0.6f, 12);
            break;
        case Hand::FullHouse:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK5);
            effect = effect_power;
            shake(mon, 0.6f, 12);
            shake(bg, 0.5f, 12);
            flash();
            break;
        case Hand::FourCard:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK4);
            effect = effect_power;
            shake(bg, 0.5f, 4);
            shake(mon, 0.6f, 12);
            break;
        case Hand::FiveCard:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK6);
            effect = effect_sp;
            shake(mon, 0.6f, 12);
            shake(bg, 0.5f, 8);
            flash();
            if (red_filter) {
                red_filter->color = {0.8f, 0.5f, 0.5f, 0.7f};
                engine().tweens().fade(red_filter, 0, 0.6f);
            }
            break;
        case Hand::Straight:
            AudioManager::Play(engine(), AUDIO::SE_ATTACK5);
            effect = effect_sp;
            shake(mon, 0.6f, 12);
            shake(bg, 0.5f, 12);
            flash();
            break;
    }
    if (!effect) {
        HitEffectComplete(damage, role);
        return;
    }
    effect->play(damage, role);
}

void Monster::HitEffectComplete(const BigInteger& damage, Hand role) {
    // A hit that lands while the monster is already dying changes nothing: it pays once.
    // After a reset the old run's hits land nowhere.
    if (dying_ || main->runClosed()) return;
    hp = hp - damage;
    if (hp <= BigInteger(0)) {
        hp = 0;
        Destroy();
    } else {
        isDamage = false;
    }
}

void Monster::Destroy() {
    dying_ = true;
    if (!image) {
        DestroyComplete();
        return;
    }
    AudioManager::Play(engine(), AUDIO::SE_MONSTER_DEAD);
    Node& pic = image->node();
    image->color = DestroyColor;
    auto& tw = engine().tweens();
    deathSeq_ = tw.sequence(&pic);
    deathSeq_.append(tw.scaleY(&pic, 0, 0.4f));
    deathSeq_.join(tw.fade(image, 0, 0.4f));
    deathSeq_.onComplete([this] { DestroyComplete(); });
}

void Monster::DestroyComplete() {
    if (main->runClosed()) return;  // a reset came first: the kill belongs to the closed run
    if (id == 181 && main->records().storyData->read(10) && !main->records().storyData->read(11))
        main->EventStart(11);
    // Idle writes: while defeats come quickly, the store writes the defeat's records at most
    // once every 2 seconds (a purchase, pause or quit still writes them at once). The defeat
    // list and the player record (the gold, the counters, the meter it moves) are saved
    // together, once.
    Wallet::Payment pay = main->wallet().begin(PayKind::Idle);
    BigInteger g = main->getKillReward(gold);
    AudioManager::Play(engine(), AUDIO::SE_GETCOIN);
    g = main->applyGoldRush(g);
    gold = g;
    pay.creditGold(gold);
    if (getGoldAnimation_) getGoldAnimation_->showGold(gold);
    if (coinmove) coinmove->showGold(gold);
    // Both counts saturate.
    if (id >= 0 && id < static_cast<int>(destroyMonster->DestroyList.size()))
        destroyMonster->countDefeat(id);
    pay.touch(*destroyMonster);
    UserData& data = pay.user();
    if (data.totalDestroyMonster < INT_MAX) data.totalDestroyMonster += 1;
    // The meters, the achievements and the book follow the defeat from here.
    main->events().publish(DefeatPaid{id, gold, pay});
    ++defeatsPaid_;
    dying_ = false;
    deathSeq_ = Sequence();
    LoadMonster();
}

void Monster::LoadMonster() {
    auto& list = destroyMonster->DestroyList;
    bool beaten = id >= 0 && id < static_cast<int>(list.size()) && list[id] > 0;
    int step = (main->records().data->AutoNextStage && beaten) ? 1 : 0;
    isDamage = false;
    // The automatic advance happens even while the next roll bounces: that roll's hit simply
    // lands on the new monster. (Only the player's stage buttons wait for a roll to end.)
    autoAdvance_ = true;
    stageMove(step);
    autoAdvance_ = false;
    if (image) {
        engine().tweens().killTarget(&image->node());
        fadeIn();
    }
}

void Monster::PressStageMoveButton(int arg) {
    if (main->isEvent() || main->isRollStart || isDamage) return;
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    stageMove(arg);
}

void Monster::stageMove(int arg) {
    auto& list = destroyMonster->DestroyList;
    if (static_cast<int>(list.size()) <= id + arg + 1) {
        list.push_back(0);
        destroyMonster->SaveDestroyList();
    }
    bool beaten = id >= 0 && id < static_cast<int>(list.size()) && list[id] > 0;
    if (arg == 1 && !beaten) return;
    if (arg != 0 && !autoAdvance_ && (main->isRollStart || isDamage)) return;
    UserData& data = *main->records().data;
    // The last stage a save file may hold is as far as play goes.
    int s = saturating::add(data.stage, arg);
    if (s < 1 || s > savelimits::kMaxStage) return;

    const auto& table = main->records().monster->monsters;
    int N = static_cast<int>(table.size());
    if (N == 0) return;
    const MonsterEntry& e = table[monsterEntryFor(s, N)];

    if (!main->rushRunning() && e.bgID >= 0 && e.bgID < static_cast<int>(common::BGMList.size()))
        if (auto* a = AudioManager::Instance(engine()))
            a->PlayBGM(std::string(common::BGMList[e.bgID]), 0.2f);

    if (image) {
        Node& pic = image->node();
        if (!homesKnown_) {
            imageHome_ = pic.localPosition;
            homesKnown_ = true;
        }
        engine().tweens().killTarget(&pic);
        image->color = Color::white();  // whatever fade or flash was cut, the new one shows whole
        pic.localPosition = imageHome_;
        pic.localScale = monsterScale;
        image->setPicture(e.sprite);
        image->setNativeSize();
    }
    if (monstername) monstername->text = e.monName;
    data.stage = s;
    if (data.stageMax < s) data.stageMax = s;
    if (bg_image) bg_image->setPicture(e.bg_sprite);

    id = s - 1;
    // A defeat list shorter than the stage (a record restored from defaults) is padded, so
    // defeats at this stage are counted and the next stage can open.
    if (static_cast<int>(list.size()) < id + 1) {
        list.resize(static_cast<std::size_t>(id) + 1, 0);
        destroyMonster->SaveDestroyList();
    }
    hp_max = main->getMonsterHP(id);
    hp = hp_max;
    gold = main->getMonsterGold(id);

    static constexpr std::pair<int, int> kStories[] = {{12, 1},  {31, 2},  {52, 3},  {83, 4},
                                                       {92, 5},  {107, 6}, {135, 7}, {146, 8},
                                                       {167, 9}, {181, 10}};
    for (auto [index, story] : kStories)
        if (id == index && !main->records().storyData->read(story)) main->EventStart(story);
}
