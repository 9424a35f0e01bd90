// The save transfer panel: shows the current records as one text to copy (or download, where
// the platform offers it), takes a pasted text, and after a confirmation replaces the records
// with it. A text that is refused changes nothing and says why. After an import the running
// scene's records no longer save (they would overwrite what was read), and onImported leaves
// the scene so the next one loads the records from their files.
#pragma once

#include <functional>
#include <string>

#include "core/GameRecords.h"
#include "ui/Panel.h"

class GameMain;
class Node;
class SaveStore;
class Text;

class SaveTransferPanel : public Panel {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    SaveStore* store = nullptr;
    Text* exportBox = nullptr;
    Text* importBox = nullptr;
    Text* message = nullptr;
    Text* copyLabel = nullptr;
    Node* confirm = nullptr;
    std::function<void()> onImported;

    void Show();
    void Close();
    void Copy();
    void Paste();
    void AskLoad();
    void ConfirmLoad();
    void CancelLoad();

    const std::string& exported() const { return exported_; }
    const std::string& pasted() const { return pasted_; }
    bool confirmShown() const;

private:
    void say(const std::string& text);
    void button();
    std::string exported_;
    std::string pasted_;
};
