/*
 * Ties the sliders and labels of two meters to the record by handing observers a getter and a
 * redraw step in start(). The getters read through records.data unchecked, so awake() has to have
 * found the hub before the first look. Widgets left null are skipped.
 */
#include "rewards/MeterViews.h"

#include <string>

#include "core/GameMain.h"
#include "core/MeterFormulas.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "rewards/TreasureChest.h"

void ChestMeterView::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void ChestMeterView::start() {
    if (slider && chest)
        meter_.observe(
            engine(),
            [this] {
                // Watched as a pair, so a change of either number redraws both, and the maximum is
                // set before the value that is measured against it.
                return std::pair{chest->requirement(), chest->shownLevel()};
            },
            [this](const std::pair<float, float>& m) {
                slider->setMaxValue(m.first);
                slider->setValue(m.second);
            });
    if (count)
        count_.observe(
            engine(), [this] { return records.data->ChestNum; },
            [this](const int& n) { count->text = "x " + std::to_string(n); });
}

void DimensionMeterView::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void DimensionMeterView::start() {
    value_.observe(
        engine(), [this] { return records.data->dim_val; },
        [this](const BigInteger& v) {
            if (slider) slider->setValue(v.toFloat());
            if (percent) percent->text = main->getDigit(v, 0) + "%";
            if (nextButton) nextButton->setActive(dimensionFull(v));
        });
}
