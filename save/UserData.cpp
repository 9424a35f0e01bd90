#include "save/UserData.h"

#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "save/JsonText.h"
#include "save/SaveStore.h"

namespace {

constexpr std::string_view kKey = "UserData";

// An int field and the values it may hold; anything outside is a bad field (kept as it was).
struct IntField {
    int UserData::*p;
    int min = INT_MIN;
    int max = INT_MAX;
};
using Member = std::variant<bool UserData::*, IntField, std::array<int, 8> UserData::*,
                            double UserData::*, float UserData::*, std::string UserData::*>;
struct Field {
    std::string_view key;
    Member m;
};

// The file's keys in file order: the typed big-number and date fields travel as mirrors.
const Field kFields[] = {
    {"first", &UserData::first},
    {"_gold", &UserData::_gold},
    {"_thisGameGold", &UserData::_thisGameGold},
    {"stage", IntField{&UserData::stage, 1}},
    {"_dim_xp", &UserData::_dim_xp},
    {"_dim_val", &UserData::_dim_val},
    {"ChestMeter", IntField{&UserData::ChestMeter}},
    {"ChestNum", IntField{&UserData::ChestNum}},
    {"ChestLv", IntField{&UserData::ChestLv}},
    {"HandLv", &UserData::HandLv},
    {"showTutorial", IntField{&UserData::showTutorial}},
    {"showTutorial2", IntField{&UserData::showTutorial2}},
    {"showTutorial3", IntField{&UserData::showTutorial3}},
    {"showTutorial4", IntField{&UserData::showTutorial4}},
    {"showTutorial5", IntField{&UserData::showTutorial5}},
    {"bp", IntField{&UserData::bp}},
    {"_totalGold", &UserData::_totalGold},
    {"dimengeon", IntField{&UserData::dimengeon}},
    {"_dim_bonus", &UserData::_dim_bonus},
    {"stageMax", IntField{&UserData::stageMax, 1}},
    {"HandRoll", IntField{&UserData::HandRoll}},
    {"totalItemNum", IntField{&UserData::totalItemNum}},
    {"totalDestroyMonster", IntField{&UserData::totalDestroyMonster}},
    {"DestroyMonsterNum", IntField{&UserData::DestroyMonsterNum}},
    {"GamePlayTime", &UserData::GamePlayTime},
    {"_GameStartTime", &UserData::_GameStartTime},
    {"BPShopLv", &UserData::BPShopLv},
    {"_LastLoginDate", &UserData::_LastLoginDate},
    {"TotalLogin", IntField{&UserData::TotalLogin}},
    {"ContinueLogin", IntField{&UserData::ContinueLogin}},
    {"PlayBgm", &UserData::PlayBgm},
    {"BgmVolume", &UserData::BgmVolume},
    {"PlaySe", &UserData::PlaySe},
    {"SeVolume", &UserData::SeVolume},
    {"DigitTypeJpn", &UserData::DigitTypeJpn},
    {"AutoNextStage", &UserData::AutoNextStage},
    {"HidePurchasingMessage", &UserData::HidePurchasingMessage},
    {"isShowEnding", &UserData::isShowEnding},
    {"multibutton", IntField{&UserData::multibutton, 0, 3}},  // indexes the four buy steps
};
static_assert(std::size(kFields) == 39);

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

void parseMirror(const std::string& mirror, BigInteger& field) {
    if (auto v = BigInteger::tryParse(mirror)) field = *v;
}
void parseMirror(const std::string& mirror, DateTime& field) {
    if (auto v = DateTime::parse(mirror)) field = *v;
}

}  // namespace

void UserData::OnBeforeSerialize() {
    _gold = gold.toString();
    _thisGameGold = thisGameGold.toString();
    _dim_xp = dim_xp.toString();
    _dim_val = dim_val.toString();
    _totalGold = totalGold.toString();
    _dim_bonus = dim_bonus.toString();
    _GameStartTime = GameStartTime.toText();
    _LastLoginDate = LastLoginDate.toText();
}

// A mirror that does not parse leaves its typed field as it was.
void UserData::OnAfterDeserialize() {
    parseMirror(_gold, gold);
    parseMirror(_thisGameGold, thisGameGold);
    parseMirror(_dim_xp, dim_xp);
    parseMirror(_dim_val, dim_val);
    parseMirror(_totalGold, totalGold);
    parseMirror(_dim_bonus, dim_bonus);
    parseMirror(_GameStartTime, GameStartTime);
    parseMirror(_LastLoginDate, LastLoginDate);
}

std::string UserData::toJson() {
    OnBeforeSerialize();
    std::string out;
    out.reserve(1024);
    out += '{';
    bool first = true;
    for (const Field& f : kFields) {
        jsontext::appendKey(out, f.key, first);
        first = false;
        std::visit(Overload{
                       [&](bool UserData::*p) { out += this->*p ? "true" : "false"; },
                       [&](IntField i) { out += std::to_string(this->*i.p); },
                       [&](std::array<int, 8> UserData::*p) {
                           out += '[';
                           for (std::size_t k = 0; k < 8; ++k) {
                               if (k) out += ',';
                               out += std::to_string((this->*p)[k]);
                           }
                           out += ']';
                       },
                       [&](double UserData::*p) { jsontext::appendDouble(out, this->*p); },
                       [&](float UserData::*p) { jsontext::appendFloat(out, this->*p); },
                       [&](std::string UserData::*p) { jsontext::appendString(out, this->*p); },
                   },
                   f.m);
    }
    if (!PurchaseLedger.empty()) {
        jsontext::appendKey(out, "PurchaseLedger", false);
        jsontext::appendString(out, PurchaseLedger);
    }
    out += '}';
    return out;
}

// Not an object: the whole text is unusable (false, nothing changed). Otherwise every known
// key with a value of the right type and range is taken; a bad value keeps the field as it was.
bool UserData::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return false;
    for (const Field& f : kFields) {
        auto it = doc->find(f.key);
        if (it == doc->end()) continue;
        const nlohmann::json& v = *it;
        std::visit(Overload{
                       [&](bool UserData::*p) {
                           if (auto b = jsontext::toBool(v)) this->*p = *b;
                       },
                       [&](IntField i) {
                           auto n = jsontext::toInt32(v);
                           if (n && *n >= i.min && *n <= i.max) this->*i.p = *n;
                       },
                       [&](std::array<int, 8> UserData::*p) {
                           auto a = jsontext::toInt32Array(v);
                           if (a && a->size() == 8)
                               std::copy(a->begin(), a->end(), (this->*p).begin());
                       },
                       [&](double UserData::*p) {
                           if (auto d = jsontext::toDouble(v)) this->*p = *d;
                       },
                       [&](float UserData::*p) {
                           auto d = jsontext::toDouble(v);
                           if (d && std::fabs(*d) <= std::numeric_limits<float>::max()) {
                               this->*p = static_cast<float>(*d);
                           }
                       },
                       [&](std::string UserData::*p) {
                           if (v.is_string()) this->*p = v.get<std::string>();
                       },
                   },
                   f.m);
    }
    if (auto it = doc->find("PurchaseLedger"); it != doc->end() && it->is_string())
        PurchaseLedger = it->get<std::string>();
    return true;
}

void UserData::SaveUserData() {
    if (!store_) return;
    store_->write(kKey, toJson());
}

// A damaged file with no usable backup leaves the record as it is (the defaults, for a record
// just made) and saves it, so the file is good again.
void UserData::LoadUserData() {
    if (!store_) return;
    if (!store_->exists(kKey)) SaveUserData();
    if (!store_->read(kKey, [this](std::string_view t) { return fromJson(t); })) {
        SaveUserData();
        return;
    }
    OnAfterDeserialize();
}
