// The achievement screen: one row per entry of the achievement list with its goal, current
// value and progress bar; unlocks reached goals (BP and the reward pop-up), keeps the
// statistics labels of the options screen current and counts the play time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/EventHub.h"
#include "core/GameRecords.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Observer.h"
#include "ui/Panel.h"

class GameMain;
class Text;
class Slider;
struct Achievment_Master;

class achievment : public Panel {
public:
    static constexpr int kTypes = 7;
    static constexpr int kRowsPerPage = 6;

    // Layout of one list row ("title", "info", "now", "Slider"); the screen node itself is
    // Component::node().
    nlohmann::json node;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Node* content = nullptr;  // the rows' container
    const Achievment_Master* achievments = nullptr;
    // Statistics labels hosted by the options screen (any may be missing).
    Text* opt_playtime = nullptr;
    Text* opt_totalgold = nullptr;
    Text* opt_totalmonster = nullptr;
    Text* opt_handroll = nullptr;
    Text* opt_totalitem = nullptr;
    Text* opt_demengeon = nullptr;
    // Per type 1..7 (index 0 unused): list positions, their "now" labels and sliders.
    std::array<std::vector<int>, kTypes + 1> a_id;
    std::array<std::vector<Text*>, kTypes + 1> a_now;
    std::array<std::vector<Slider*>, kTypes + 1> a_slider;
    double hour = 0, minute = 0, second = 0;
    // Page controls of the list (optional): the page label and the rows shown per page.
    Text* pageLabel = nullptr;
    Text* progressLabel = nullptr;  // "達成 n / total"
    // Run when the screen starts, before the list is built: binds labels that other screens
    // host (the statistics labels), so the order in which screens are built does not matter.
    std::function<void()> bindStats;
    int page = 0;
    float rowHeight = 76;
    float firstRowY = 0;

    void start() override;
    void onApplicationPause(bool paused) override;

    // The list's rows, one per entry, with their texts; once (ShowAchievment builds them when
    // the screen's builder has not).
    void buildRows();
    void ShowAchievment();
    void Check_TypeHandRoll();
    void Check_typeStage();
    void Check_typeDimengeon();
    void Check_typeGold();
    void Check_typeItemBuy(int count);
    void Check_typeDestroyMonsterNum();
    void Check_typeTotalPlayTime();
    void GetAchievment(int id);
    std::string getPlayTime();
    void CheckPlayTime();
    void OpenAchievment();
    void CloseAchievment();
    // One page of rows back or forward (wraps).
    void MovePage(int step);
    int pageCount() const;

    // Progress of an entry with goal num at value v, as the bar shows it (1.0 and above:
    // reached). A goal of 0 or less is reached at once.
    static float progress(float value, std::int64_t num);

private:
    // Labels and bars of one type from the value text and the value; unlocks reached entries.
    void checkType(int type, const std::string& text, float value, Text* statLabel);
    // Number of equipment entries bought with BP.
    int itemBuyCount() const;
    void showPage();
    void markHeld(int id);  // the row's stamp and the count
    void showHeld(int id);
    void showProgress();

    bool paused_ = false;
    std::vector<Node*> rows_;
    Observer<int> handRoll_, stage_, dimengeon_;
    Subscription defeats_, items_;  // the defeat count and the items bought follow these
    Observer<BigInteger> gold_;
    Observer<double> playTime_;
};
