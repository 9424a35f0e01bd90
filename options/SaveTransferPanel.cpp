/*
 * Moves a whole save in and out of the game as text, holding the outgoing copy in exported_ and
 * the incoming one in pasted_. Show fills the first and empties the second, and Copy hands the
 * first out. Paste fills the second, AskLoad lets it through to the confirmation only if it passes
 * the check, and ConfirmLoad imports it and then cuts the running records off from the store.
 */
#include "options/SaveTransferPanel.h"

#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Clipboard.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "save/CollectionRecords.h"
#include "save/SaveStore.h"
#include "save/SaveTransfer.h"
#include "save/UserData.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {

// The start of a long text for a box that cannot hold it all, cut at a character boundary.
std::string preview(const std::string& t, std::size_t bytes) {
    if (t.size() <= bytes) return t;
    // t[n] is the first byte left out; while it is a UTF-8 continuation byte the cut moves back.
    // With bytes = 260 and a three-byte character at 259 to 261, n ends at 259 and that character
    // is dropped whole.
    std::size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    return t.substr(0, n) + "…\n（全" + std::to_string(t.size()) + "文字）";
}

constexpr const char* kFileName = "dicebattle-save.txt";

}  // namespace

void SaveTransferPanel::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void SaveTransferPanel::button() { AudioManager::Play(engine(), AUDIO::SE_BUTTON); }

void SaveTransferPanel::say(const std::string& text) {
    if (message) message->text = text;
}

bool SaveTransferPanel::confirmShown() const { return panelIsOpen(confirm); }

void SaveTransferPanel::Show() {
    button();
    open();
    // A confirmation left open on an earlier visit must not reappear with the panel.
    closePanel(confirm);
    std::string why;
    // An empty exported_ marks a failed export: the box then shows the reason, and Copy refuses.
    exported_ = store ? savetransfer::exportText(*store, &why) : std::string();
    if (exportBox) exportBox->text = exported_.empty() ? why : preview(exported_, 260);
    if (copyLabel) copyLabel->text = clipboard().canDownload() ? "ダウンロード" : "コピーする";
    pasted_.clear();
    if (importBox) importBox->text = "（まだ貼り付けていません）";
    say("");
}

void SaveTransferPanel::Close() {
    button();
    close();
}

void SaveTransferPanel::Copy() {
    button();
    if (exported_.empty()) return say("書き出せるデータがありません。");
    Clipboard& c = clipboard();
    const bool done = c.canDownload() ? c.download(kFileName, exported_) : c.setText(exported_);
    say(done ? (c.canDownload() ? "ファイルに保存しました。"
                                : "コピーしました。大切に保管してください。")
             : "コピーできませんでした。");
}

void SaveTransferPanel::Paste() {
    button();
    std::optional<std::string> t = clipboard().text();
    if (!t || t->empty()) return say("クリップボードに引き継ぎデータがありません。");
    // The text is kept even when the check below refuses it, which is why AskLoad checks again.
    pasted_ = std::move(*t);
    if (importBox) importBox->text = preview(pasted_, 260);
    const savetransfer::Result r = savetransfer::check(*store, pasted_);
    say(r.ok ? "「読み込む」を押すと、このデータに置き換わります。" : r.message);
}

void SaveTransferPanel::AskLoad() {
    button();
    if (pasted_.empty()) return say("先に引き継ぎデータを貼り付けてください。");
    const savetransfer::Result r = savetransfer::check(*store, pasted_);
    if (!r.ok) return say(r.message);
    openPanel(confirm);
}

void SaveTransferPanel::CancelLoad() {
    button();
    closePanel(confirm);
}

void SaveTransferPanel::ConfirmLoad() {
    button();
    closePanel(confirm);
    const savetransfer::Result r = savetransfer::importText(*store, pasted_);
    say(r.message);
    // After a refused import the records stay attached and go on saving.
    if (!r.ok) return;
    // The scene's records hold the old game: from now on they must never reach the disk.
    if (main) {
        if (records.data) records.data->setStore(nullptr);
        if (records.dice) records.dice->setStore(nullptr);
        if (records.equip) records.equip->setStore(nullptr);
        if (records.achievmentData) records.achievmentData->setStore(nullptr);
        if (records.storyData) records.storyData->setStore(nullptr);
        // This record hangs on the monster object, not on records, so it is detached separately.
        if (main->mon_object && main->mon_object->destroyMonster)
            main->mon_object->destroyMonster->setStore(nullptr);
    }
    if (onImported) onImported();
}
