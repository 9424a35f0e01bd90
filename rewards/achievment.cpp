/*
 * Compares the player's record with the achievement list, pays BP for goals reached and draws the
 * rows. start() has ShowAchievment build the rows and set up observers or events for the kinds of
 * goal; these call the Check_ methods, which mostly pass through checkType and end in
 * GetAchievment once a share of 1 is reached. The held flag set there is what keeps a goal from
 * being paid again by the next check. a_id, a_now and a_slider are filled side by side for each
 * type, so index k means the same row in all three.
 */
#include "rewards/achievment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/MasterData.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "rewards/RewardPopup.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {

constexpr float kUnlockHoldSeconds = 2.0f;

void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

Text* textOf(Node* row, const char* name) {
    Node* n = row ? row->child(name) : nullptr;
    return n ? n->getComponent<Text>() : nullptr;
}

}  // namespace

void achievment::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

// The share is not capped: 150 of 100 gives 1.5, which still counts as reached. A goal of zero or
// less is reached at once, which also avoids the division.
float achievment::progress(float value, std::int64_t num) {
    if (num <= 0) return 1.0f;
    return value / static_cast<float>(num);
}

void achievment::start() {
    if (!main) main = GameMain::find(engine());
    if (!achievments && main) achievments = records.achievment_master;
    // A flag file older than the list holds fewer flags: the new entries start locked.
    if (records.achievmentData && achievments &&
        records.achievmentData->AchievmentList.size() < achievments->achievments.size())
        records.achievmentData->AchievmentList.resize(achievments->achievments.size(), false);
    if (bindStats) bindStats();
    invokeRepeating([this] { CheckPlayTime(); }, 0, 1.0f);
    ShowAchievment();
    if (!main) return;
    // Items bought with BP count from the first one on.
    if (const int bought = itemBuyCount(); bought > 0) Check_typeItemBuy(bought);
    items_ = main->events().subscribe<ItemTaken>([this](const ItemTaken& t) {
        if (t.bought) Check_typeItemBuy(itemBuyCount());
    });
}

void achievment::onApplicationPause(bool paused) { paused_ = paused; }

int achievment::itemBuyCount() const {
    if (!records.equip) return 0;
    return static_cast<int>(std::count_if(records.equip->Equips.begin(),
                                          records.equip->Equips.end(),
                                          [](const Equip& q) { return q.status == 2; }));
}

void achievment::buildRows() {
    // Rows already built make this a no-op, so a second ShowAchievment does not add them twice.
    if (!achievments || !content || !rows_.empty()) return;
    const auto& list = achievments->achievments;
    // The row's description is read once; each row is made from what was read.
    const auto row = layout::compile(engine(), node, "layouts/achievment_row.json");
    rows_.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AchievmentMaster& m = list[i];
        std::unique_ptr<Node> built = layout::make(engine(), *row);
        built->name = std::to_string(i);
        Node* r = content->addChild(std::move(built));
        // The index in rows_ is the achievement's id, and stamps and paging look rows up by it. An
        // entry whose type is outside 1 to kTypes therefore gets a row too and is merely left out
        // of the checks.
        rows_.push_back(r);
        setText(textOf(r, "title"), m.title);
        setText(textOf(r, "info"), m.info);
        setText(textOf(r, "Reward"), "BP " + std::to_string(m.bp));
        if (m.type < 1 || m.type > kTypes) continue;
        a_id[m.type].push_back(static_cast<int>(i));
        // A missing label or slider is stored as null, not skipped, to keep the three lists in
        // step.
        a_now[m.type].push_back(textOf(r, "now"));
        Node* sl = r->child("Slider");
        a_slider[m.type].push_back(sl ? sl->getComponent<Slider>() : nullptr);
    }
}

void achievment::ShowAchievment() {
    if (!achievments || !content || !records.data) return;
    buildRows();
    for (std::size_t i = 0; i < rows_.size(); ++i) showHeld(static_cast<int>(i));
    showProgress();
    showPage();

    // One watch per measured quantity: every row of a type shares its check.
    Engine& e = engine();
    // The getters below keep this raw pointer, so the record must outlive the observers.
    UserData* d = records.data;
    if (!a_id[1].empty())
        handRoll_.observe(
            e, [d] { return d->HandRoll; }, [this](const int&) { Check_TypeHandRoll(); });
    if (!a_id[2].empty())
        stage_.observe(
            e, [d] { return d->stageMax; }, [this](const int&) { Check_typeStage(); });
    if (!a_id[3].empty())
        dimengeon_.observe(
            e, [d] { return d->dimengeon; }, [this](const int&) { Check_typeDimengeon(); });
    if (!a_id[4].empty())
        gold_.observeRef(
            e, [d]() -> const BigInteger& { return d->totalGold; },
            [this](const BigInteger&) { Check_typeGold(); });
    if (!a_id[6].empty()) {
        // Defeats are announced by an event, not watched, so the first check is made by hand;
        // otherwise goals already reached would wait for the next defeat.
        Check_typeDestroyMonsterNum();
        defeats_ = main->events().subscribe<DefeatPaid>(
            [this](const DefeatPaid&) { Check_typeDestroyMonsterNum(); });
    }
    if (!a_id[7].empty())
        playTime_.observe(
            e, [d] { return d->GamePlayTime; },
            [this](const double&) { Check_typeTotalPlayTime(); });
}

void achievment::checkType(int type, const std::string& text, float value, Text* statLabel) {
    setText(statLabel, text);
    const auto& ids = a_id[type];
    for (std::size_t k = 0; k < ids.size(); ++k) {
        int id = ids[k];
        setText(a_now[type][k], text);
        float p = progress(value, achievments->achievments[static_cast<std::size_t>(id)].num);
        // A NaN share draws an empty slider and fails the test for 1 below, so it pays nothing.
        if (Slider* s = a_slider[type][k]) s->setValue(std::isnan(p) ? 0.0f : p);
        if (p >= 1.0f && !records.achievmentData->held(id)) GetAchievment(id);
    }
}

void achievment::Check_TypeHandRoll() {
    int v = records.data->HandRoll;
    checkType(1, main->getDigit(v, 0), static_cast<float>(v), opt_handroll);
}

void achievment::Check_typeStage() {
    int v = records.data->stageMax;
    checkType(2, main->getDigit(v, 0), static_cast<float>(v), nullptr);
}

void achievment::Check_typeDimengeon() {
    int v = records.data->dimengeon;
    checkType(3, main->getDigit(v, 0), static_cast<float>(v), opt_demengeon);
}

void achievment::Check_typeGold() {
    const BigInteger& v = records.data->totalGold;
    // A total past the float range is infinite: reached, never NaN.
    checkType(4, main->getDigit(v, 0), v.toFloat(), opt_totalgold);
}

void achievment::Check_typeItemBuy(int count) {
    checkType(5, std::to_string(count), static_cast<float>(count), opt_totalitem);
}

void achievment::Check_typeDestroyMonsterNum() {
    int v = records.data->totalDestroyMonster;
    checkType(6, main->getDigit(v, 0), static_cast<float>(v), opt_totalmonster);
}

// Goals of this type are in minutes while the record counts seconds, hence no checkType: for a
// goal of 60, 1800 seconds give 1800 / 3600 = 0.5.
void achievment::Check_typeTotalPlayTime() {
    std::string text = getPlayTime();
    setText(opt_playtime, text);
    const auto& ids = a_id[7];
    float seconds = static_cast<float>(records.data->GamePlayTime);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        int id = ids[k];
        setText(a_now[7][k], text);
        std::int64_t num = achievments->achievments[static_cast<std::size_t>(id)].num;
        float p = num <= 0 ? 1.0f : seconds / (static_cast<float>(num) * 60.0f);
        if (Slider* s = a_slider[7][k]) s->setValue(p);
        if (p >= 1.0f && !records.achievmentData->held(id)) GetAchievment(id);
    }
}

void achievment::GetAchievment(int id) {
    if (!records.achievmentData || !records.data || !achievments) return;
    if (id < 0 || id >= static_cast<int>(achievments->achievments.size())) return;
    const AchievmentMaster& m = achievments->achievments[static_cast<std::size_t>(id)];
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    {
        // The flag and its BP are saved together: a crash must not keep the goal and lose its
        // reward.
        Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
        auto& flags = records.achievmentData->AchievmentList;
        // The flag list can be shorter than the id; it grows just far enough to hold it, with the
        // added flags false.
        if (static_cast<int>(flags.size()) <= id)
            flags.resize(static_cast<std::size_t>(id) + 1, false);
        flags[static_cast<std::size_t>(id)] = true;
        // The flags live in a record of their own, so the payment has to be told of it as well as
        // of the BP.
        pay.touch(*records.achievmentData);
        pay.creditBP(m.bp);
    }
    markHeld(id);
    Node* canvas = &main->node();
    // Unlock pop-ups keep the template's own title line, so the empty title is ignored and the
    // achievement's name goes in as the info text.
    ShowRewardPopup(engine(), *canvas, RewardPopupVariant::Unlock, "", m.title,
                    "BP +" + std::to_string(m.bp), kUnlockHoldSeconds);
}

std::string achievment::getPlayTime() {
    double raw = records.data ? records.data->GamePlayTime : 0.0;
    if (!(raw >= 0)) raw = 0;  // NaN or negative from a damaged record
    // Capped before the cast, since converting a double outside int's range is undefined. 3725
    // seconds then give 1 hour, 2 minutes and 5 seconds.
    raw = std::min(raw, static_cast<double>(std::numeric_limits<int>::max()));
    int t = static_cast<int>(raw);
    hour = t / 3600;
    minute = (t % 3600) / 60;
    second = (t % 3600) % 60;
    return std::to_string(t / 3600) + "時間 " + std::to_string((t % 3600) / 60) + "分 " +
           std::to_string((t % 3600) % 60) + "秒";
}

void achievment::CheckPlayTime() {
    if (paused_ || !records.data) return;
    // This change is what playTime_ notices, so the play-time goals are checked about once a
    // second while the game is not paused.
    records.data->GamePlayTime += 1.0;
}

void achievment::OpenAchievment() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    open();
}

void achievment::CloseAchievment() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    close();
}

int achievment::pageCount() const {
    int n = static_cast<int>(rows_.size());
    // Rounds up: with 5 rows a page, 11 rows give (11 + 4) / 5 = 3. The minimum of 1 keeps
    // MovePage from dividing by zero when there are no rows.
    return std::max(1, (n + kRowsPerPage - 1) / kRowsPerPage);
}

void achievment::MovePage(int step) {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    int n = pageCount();
    // Wraps both ways. In C++ % keeps the sign, so a step back from page 0 of 3 gives -1, and
    // adding 3 makes it page 2.
    page = ((page + step) % n + n) % n;
    showPage();
}

void achievment::showPage() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Negative for rows of earlier pages. With 5 rows a page, row 7 on page 1 has slot 2 and
        // sits two row heights below the first.
        int slot = static_cast<int>(i) - page * kRowsPerPage;
        bool shown = slot >= 0 && slot < kRowsPerPage;
        rows_[i]->setActive(shown);
        if (shown)
            rows_[i]->localPosition = {0, firstRowY - rowHeight * static_cast<float>(slot), 0};
    }
    setText(pageLabel, std::to_string(page + 1) + " / " + std::to_string(pageCount()));
}

void achievment::markHeld(int id) {
    showHeld(id);
    showProgress();
}

void achievment::showHeld(int id) {
    if (id < 0 || id >= static_cast<int>(rows_.size())) return;
    bool held = records.achievmentData && records.achievmentData->held(id);
    if (Node* stamp = rows_[static_cast<std::size_t>(id)]->child("Clear")) stamp->setActive(held);
}

void achievment::showProgress() {
    // Rows exist only if achievments was set, so the list is read below without a check of its
    // own.
    if (!progressLabel || !records.achievmentData || rows_.empty()) return;
    std::size_t n = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        n += records.achievmentData->held(static_cast<int>(i));
    progressLabel->text =
        "達成 " + std::to_string(n) + " / " + std::to_string(achievments->achievments.size());
}
