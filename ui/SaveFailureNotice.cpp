#include "ui/SaveFailureNotice.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "save/SaveStore.h"

std::string SaveFailureNotice::recordName(const std::string& key) {
    if (key == "UserData") return "プレイヤー";
    if (key == "AchievmentList") return "実績";
    if (key == "dices") return "ダイス";
    if (key == "Equips") return "装備";
    if (key == "StoryRead") return "ストーリー";
    if (key == "DestroyMonster") return "モンスター図鑑";
    return key;
}

// Records repaired since the last look become one notice: restored from the backup (the last
// save before the damage) or begun anew (nothing could be read).
void SaveFailureNotice::takeRepairs() {
    if (!store) return;
    const std::vector<SaveStore::Repair> repairs = store->takeRepairs();
    if (repairs.empty()) return;
    std::string restored, reset;
    int count = 0;
    for (const SaveStore::Repair& r : repairs) {
        std::string& list = r.fromBackup ? restored : reset;
        const std::string name = recordName(r.key);
        if (list.find(name) != std::string::npos) continue;
        list += (list.empty() ? "" : "、") + name;
        ++count;
    }
    Notice n;
    if (count == 1) {
        n.title = restored.empty() ? reset + "のデータを初期化しました"
                                   : restored + "のデータを復元しました";
    } else {
        n.title = restored.empty() ? "保存データを初期化しました" : "保存データを復元しました";
    }
    if (!restored.empty()) n.body = "前回の保存に戻しました：" + restored;
    if (!reset.empty())
        n.body += (n.body.empty() ? "" : "／") + std::string("初めからになりました：") + reset;
    engine().log().line("notice: " + n.title + " (" + n.body + ")");
    queue_.push_back(std::move(n));
}

// Timed by hand rather than by a tween: closing a tutorial stops every tween, and the notice
// must still go away.
void SaveFailureNotice::update(float dt) {
    takeRepairs();
    if (!shown_ && store && store->savingFails()) {
        shown_ = true;
        engine().log().line("notice: progress cannot be saved");
        queue_.push_back(
            {"進行状況を保存できません", "保存先に書き込めないため、この先の進み具合が残りません"});
    }
    // Looked up each frame it shows: a scene change takes the notice with its scene.
    Node* toast = showing_ ? engine().findPath("UICanvas/SaveNotice") : nullptr;
    if (!showing_ || !toast) {
        showing_ = false;
        if (!queue_.empty()) {
            show(queue_.front());
            queue_.pop_front();
        }
        return;
    }
    age_ += dt;
    const float in = std::min(age_ / kFadeSeconds, 1.0f);
    const float out = std::clamp((kShownSeconds + kFadeSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
    if (auto* g = toast->getComponent<CanvasGroup>()) g->alpha = std::min(in, out);
    toast->localPosition.y = baseY_ + 12 * (1 - in);  // slides down a little as it appears
    if (age_ >= kShownSeconds + kFadeSeconds) {
        toast->destroy();
        showing_ = false;
    }
}

void SaveFailureNotice::show(const Notice& n) {
    // Overlays go under the scene's "UICanvas"; the title has none, so it gets one.
    Node* ui = engine().find("UICanvas");
    baseY_ = ui ? 236.0f : -236.0f;
    if (!ui) {
        // Above the title's house banner (drawn at 20), so the notice is read whole.
        auto made = std::make_unique<Node>("UICanvas");
        made->sortOrder = 30;
        ui = engine().add(std::move(made));
    }
    if (!ui) return;
    std::unique_ptr<Node> toast = layout::load(engine(), "layouts/save_notice.json");
    if (!toast) return;
    auto set = [&](const char* child, const std::string& text) {
        if (Node* c = toast->child(child))
            if (auto* t = c->getComponent<Text>()) t->text = text;
    };
    set("Title", n.title);
    set("Body", n.body);
    ui->addChild(std::move(toast));
    showing_ = true;
    age_ = 0;
}
