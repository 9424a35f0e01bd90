/*
 * Counts defeats by list position and saves them through a delayed write, since the list can grow
 * long. Loading first takes a list parsed ahead by Prefetch, if the store has one, and otherwise
 * reads the record itself. Both paths use fromJson, which fills _DestroyList; OnAfterDeserialize
 * must follow to bring the counts into DestroyList.
 */
#include "save/DestroyMonster.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "save/JsonText.h"
#include "save/RecordText.h"
#include "save/SaveLimits.h"
#include "save/SaveStore.h"

namespace {
constexpr std::string_view kKey = "DestroyMonster";
}

void DestroyMonster::setDestroyList() {
    DestroyList.assign(static_cast<std::size_t>(std::max(monsterCount_, 0)), 0);
}

void DestroyMonster::SaveDestroyList() {
    if (!store_) return;
    // One entry per stage: the text of a long list is made from a copy on the writer thread,
    // copied once a group however often the list is saved in it.
    store_->writeAtClose(kKey, pending_, [this]() -> std::function<std::string()> {
        // The returned function holds only this snapshot, so defeats counted later cannot change
        // the list while its text is being made.
        auto snapshot = std::make_shared<DestroyMonster>();
        snapshot->DestroyList = DestroyList;
        return [snapshot] { return snapshot->toJson(); };
    });
}

// The function given to writeAtClose captures this object, so the pending write is settled while
// the object still exists.
DestroyMonster::~DestroyMonster() { pending_.settle(store_); }

void DestroyMonster::setStore(SaveStore* s) {
    // A pending write belongs to the old store and is settled there before the switch; setting the
    // same store again leaves it waiting.
    if (store_ != s) pending_.settle(store_);
    store_ = s;
}

void DestroyMonster::OnBeforeSerialize() { _DestroyList = DestroyList; }
void DestroyMonster::OnAfterDeserialize() { DestroyList = _DestroyList; }

std::string DestroyMonster::toJson() {
    OnBeforeSerialize();
    std::string out = "{";
    out.reserve(24 * (DestroyList.size() + 2));
    jsontext::appendKey(out, "_DestroyList", true);
    recordtext::appendIntArray(out, _DestroyList);
    jsontext::appendKey(out, "DestroyList");
    recordtext::appendIntArray(out, DestroyList);
    out += '}';
    return out;
}

RecordCheck DestroyMonster::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return RecordCheck::damaged("is not a JSON object");
    auto it = doc->find("_DestroyList");
    if (it == doc->end()) return RecordCheck::damaged("has no _DestroyList");
    // The length is tested before conversion, so an oversized array is refused without being
    // copied.
    if (it->is_array() && it->size() > savelimits::kMaxDestroyEntries)
        return RecordCheck::damaged("_DestroyList has " + std::to_string(it->size()) + " entries");
    auto counts = jsontext::toInt32Array(*it);
    if (!counts) return RecordCheck::damaged("_DestroyList is not a list of counts");
    RecordCheck check;
    for (std::size_t i = 0; i < counts->size(); ++i) {
        // A negative count costs only its own entry: 4,-1,7 loads as 4,0,7, and the check names
        // _DestroyList[1] as fallen back.
        if ((*counts)[i] < 0) {
            (*counts)[i] = 0;
            check.fellBack("_DestroyList[" + std::to_string(i) + "]");
        }
    }
    _DestroyList = std::move(*counts);
    return check;
}

void DestroyMonster::countDefeat(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= savelimits::kMaxDestroyEntries) return;
    const auto i = static_cast<std::size_t>(index);
    // The list grows on demand: index 5 on a list of three extends it to six, with zeros at 3 and
    // 4 before the count is added.
    if (DestroyList.size() <= i) DestroyList.resize(i + 1, 0);
    // A full counter stays at INT_MAX, because incrementing it further would be signed overflow.
    if (DestroyList[i] < INT_MAX) ++DestroyList[i];
}

void DestroyMonster::Prefetch(SaveStore* store) {
    if (!store) return;
    store->prefetch(kKey, [](std::string_view t) -> SaveStore::Parsed {
        auto list = std::make_shared<DestroyMonster>();
        const RecordCheck c = list->fromJson(t);
        // Fallbacks are refused here as well as damage, so a prefetched list is one that was read
        // without any correction.
        if (!c || !c.fallbacks.empty()) return nullptr;  // the main thread's read tells
        list->OnAfterDeserialize();
        return list;
    });
}

void DestroyMonster::LoadDestroyList() {
    if (!store_) return;
    // The cast relies on Prefetch being what stored the object under this key, as a
    // DestroyMonster.
    if (auto ahead = std::static_pointer_cast<DestroyMonster>(store_->takePrefetched(kKey))) {
        _DestroyList = std::move(ahead->_DestroyList);
        DestroyList = std::move(ahead->DestroyList);
        return;
    }
    if (!store_->exists(kKey)) {
        setDestroyList();
        SaveDestroyList();
    }
    auto accept = [this](std::string_view t) {
        RecordCheck c = fromJson(t);
        // DestroyList changes only when the check passes; the check itself is returned so that the
        // store also receives any fallbacks.
        if (c) OnAfterDeserialize();
        return c;
    };
    if (!store_->read(kKey, accept)) {
        setDestroyList();
        SaveDestroyList();
    }
}
