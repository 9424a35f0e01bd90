#include "save/UserData.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <variant>

#include "save/JsonText.h"
#include "save/SaveLimits.h"
#include "save/SaveStore.h"

namespace {

constexpr std::string_view kKey = "UserData";

// An int field and the values it may hold; a value outside is a bad field (default used).
struct IntField {
    int UserData::*p;
    int min = 0;
    int max = INT_MAX;
};
// An array of 8 levels and the values each entry may hold.
struct LevelsField {
    std::array<int, 8> UserData::*p;
    int min;
    int max;
};
// A text mirror: an amount (digits, bounded) or a date.
struct AmountMirror {
    std::string UserData::*p;
};
struct DateMirror {
    std::string UserData::*p;
};
using Member = std::variant<bool UserData::*, IntField, LevelsField, double UserData::*,
                            float UserData::*, AmountMirror, DateMirror>;
struct Field {
    std::string_view key;
    Member m;
};

using namespace savelimits;

// The file's keys in file order: the typed big-number and date fields travel as mirrors.
const Field kFields[] = {
    {"first", &UserData::first},
    {"_gold", AmountMirror{&UserData::_gold}},
    {"_thisGameGold", AmountMirror{&UserData::_thisGameGold}},
    {"stage", IntField{&UserData::stage, 1, kMaxStage}},
    {"_dim_xp", AmountMirror{&UserData::_dim_xp}},
    {"_dim_val", AmountMirror{&UserData::_dim_val}},
    {"ChestMeter", IntField{&UserData::ChestMeter}},
    {"ChestNum", IntField{&UserData::ChestNum}},
    {"ChestLv", IntField{&UserData::ChestLv, 1, kMaxChestLv}},
    {"HandLv", LevelsField{&UserData::HandLv, 1, kMaxHandLv}},
    {"showTutorial", IntField{&UserData::showTutorial, INT_MIN}},
    {"showTutorial2", IntField{&UserData::showTutorial2, INT_MIN}},
    {"showTutorial3", IntField{&UserData::showTutorial3, INT_MIN}},
    {"showTutorial4", IntField{&UserData::showTutorial4, INT_MIN}},
    {"showTutorial5", IntField{&UserData::showTutorial5, INT_MIN}},
    {"bp", IntField{&UserData::bp}},
    {"_totalGold", AmountMirror{&UserData::_totalGold}},
    {"dimengeon", IntField{&UserData::dimengeon, 0, kMaxDimengeon}},
    {"_dim_bonus", AmountMirror{&UserData::_dim_bonus}},
    {"stageMax", IntField{&UserData::stageMax, 1, kMaxStage}},
    {"HandRoll", IntField{&UserData::HandRoll}},
    {"totalItemNum", IntField{&UserData::totalItemNum}},
    {"totalDestroyMonster", IntField{&UserData::totalDestroyMonster}},
    {"DestroyMonsterNum", IntField{&UserData::DestroyMonsterNum}},
    {"GamePlayTime", &UserData::GamePlayTime},
    {"_GameStartTime", DateMirror{&UserData::_GameStartTime}},
    {"BPShopLv", LevelsField{&UserData::BPShopLv, 0, kMaxBPShopLv}},
    {"_LastLoginDate", DateMirror{&UserData::_LastLoginDate}},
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

// The purchase ledger is kept short by its writer; anything far longer is not ours.
constexpr std::size_t kMaxLedgerBytes = 64 * 1024;

// A non-negative amount of at most kMaxAmountDigits digits.
bool amountText(const std::string& t) {
    if (t.empty() || t.size() > kMaxAmountDigits) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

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

void UserData::OnBeforeSerialize() { fillMirrors(nullptr); }

void UserData::fillMirrors(AmountTexts* texts) {
    const std::pair<BigInteger*, std::string*> amounts[] = {
        {&gold, &_gold},       {&thisGameGold, &_thisGameGold}, {&dim_xp, &_dim_xp},
        {&dim_val, &_dim_val}, {&totalGold, &_totalGold},       {&dim_bonus, &_dim_bonus},
    };
    static_assert(std::size(amounts) == 6);
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        const auto& [value, mirror] = amounts[i];
        if (texts) {
            texts->with(i, *value, [m = mirror](const std::string& t) { *m = t; });
        } else {
            *mirror = value->toString();
        }
    }
    _GameStartTime = GameStartTime.toText();
    _LastLoginDate = LastLoginDate.toText();
    _LoginBonusDate = LoginBonusDate == DateTime::MinValue() ? "" : LoginBonusDate.toText();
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
    LoginBonusDate = DateTime::MinValue();
    parseMirror(_LoginBonusDate, LoginBonusDate);
}

std::string UserData::toJson() {
    fillMirrors(&texts_.get());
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
                       [&](LevelsField l) {
                           out += '[';
                           for (std::size_t k = 0; k < 8; ++k) {
                               if (k) out += ',';
                               out += std::to_string((this->*l.p)[k]);
                           }
                           out += ']';
                       },
                       [&](double UserData::*p) { jsontext::appendDouble(out, this->*p); },
                       [&](float UserData::*p) { jsontext::appendFloat(out, this->*p); },
                       [&](AmountMirror m) {
                           // Digits and a sign, made just above: nothing to escape.
                           out += '"';
                           out += this->*m.p;
                           out += '"';
                       },
                       [&](DateMirror m) { jsontext::appendString(out, this->*m.p); },
                   },
                   f.m);
    }
    if (!PurchaseLedger.empty()) {
        jsontext::appendKey(out, "PurchaseLedger", false);
        jsontext::appendString(out, PurchaseLedger);
    }
    if (!_LoginBonusDate.empty()) {
        jsontext::appendKey(out, "_LoginBonusDate", false);
        jsontext::appendString(out, _LoginBonusDate);
    }
    out += '}';
    return out;
}

// Read into a copy and taken over only when usable, so damage changes nothing.
RecordCheck UserData::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return RecordCheck::damaged("is not a JSON object");
    UserData r = *this;
    RecordCheck check;
    bool anyKey = false;
    std::string wrong;    // the first field of the wrong type or length
    std::string missing;  // the first field a new game writes that the file lacks
    int missingCount = 0;
    for (const Field& f : kFields) {
        auto it = doc->find(f.key);
        if (it == doc->end()) {
            if (missing.empty()) missing = std::string(f.key);
            ++missingCount;
            continue;
        }
        anyKey = true;
        const nlohmann::json& v = *it;
        const std::string key(f.key);
        auto bad = [&] {
            if (wrong.empty()) wrong = key;
        };
        std::visit(Overload{
                       [&](bool UserData::*p) {
                           if (auto b = jsontext::toBool(v))
                               r.*p = *b;
                           else
                               bad();
                       },
                       [&](IntField i) {
                           if (!jsontext::isInteger(v)) return bad();
                           auto n = jsontext::toInt32(v);
                           if (n && *n >= i.min && *n <= i.max) {
                               r.*i.p = *n;
                           } else {
                               r.*i.p = UserData().*i.p;
                               check.fellBack(key);
                           }
                       },
                       [&](LevelsField l) {
                           if (!v.is_array() || v.size() != 8) return bad();
                           for (std::size_t k = 0; k < 8; ++k) {
                               if (!jsontext::isInteger(v[k])) return bad();
                           }
                           for (std::size_t k = 0; k < 8; ++k) {
                               auto n = jsontext::toInt32(v[k]);
                               if (n && *n >= l.min && *n <= l.max) {
                                   (r.*l.p)[k] = *n;
                               } else {
                                   (r.*l.p)[k] = (UserData().*l.p)[k];
                                   check.fellBack(key + "[" + std::to_string(k) + "]");
                               }
                           }
                       },
                       [&](double UserData::*p) {
                           auto d = jsontext::toDouble(v);
                           if (!v.is_number()) return bad();
                           if (d && *d >= 0) {
                               r.*p = *d;
                           } else {
                               r.*p = 0;
                               check.fellBack(key);
                           }
                       },
                       [&](float UserData::*p) {
                           if (!v.is_number()) return bad();
                           auto d = jsontext::toDouble(v);
                           if (d && std::fabs(*d) <= std::numeric_limits<float>::max()) {
                               r.*p = static_cast<float>(*d);
                           } else {
                               r.*p = 1.0f;
                               check.fellBack(key);
                           }
                       },
                       [&](AmountMirror m) {
                           if (!v.is_string()) return bad();
                           const std::string t = v.get<std::string>();
                           if (amountText(t)) {
                               r.*m.p = t;
                           } else {
                               r.*m.p = UserData().*m.p;
                               check.fellBack(key);
                           }
                       },
                       [&](DateMirror m) {
                           if (!v.is_string()) return bad();
                           std::string t = v.get<std::string>();
                           if (t.size() <= 64 && DateTime::parse(t)) {
                               r.*m.p = std::move(t);
                           } else {
                               r.*m.p = UserData().*m.p;
                               check.fellBack(key);
                           }
                       },
                   },
                   f.m);
    }
    if (auto it = doc->find("PurchaseLedger"); it != doc->end()) {
        if (!it->is_string())
            return RecordCheck::damaged("field PurchaseLedger has the wrong type");
        if (it->get_ref<const std::string&>().size() <= kMaxLedgerBytes) {
            r.PurchaseLedger = it->get<std::string>();
        } else {
            check.fellBack("PurchaseLedger");
        }
    }
    if (auto it = doc->find("_LoginBonusDate"); it != doc->end()) {
        if (it->is_string() && it->get_ref<const std::string&>().size() <= 64 &&
            DateTime::parse(it->get<std::string>()))
            r._LoginBonusDate = it->get<std::string>();
        else
            check.fellBack("_LoginBonusDate");
    }
    if (!anyKey) return RecordCheck::damaged("has none of the player record's keys");
    if (!wrong.empty()) return RecordCheck::damaged("field " + wrong + " has the wrong type");
    // Every file the game writes holds all the keys: one without some is not a whole record.
    if (missingCount > 0)
        return RecordCheck::damaged(
            "lacks field " + missing +
            (missingCount > 1 ? " and " + std::to_string(missingCount - 1) + " more" : ""));
    r.store_ = store_;
    *this = std::move(r);
    return check;
}

namespace {

// An amount held within what a save file may hold (0 to kMaxAmountDigits nines), so a value
// play reaches always loads again. True when it had to be held.
bool holdAmount(BigInteger& v) {
    if (v.sign() < 0) {
        v = 0;
        return true;
    }
    // The size in base 10 is exact or one too many: only a value near the bound is compared.
    if (mpz_sizeinbase(v.raw().get_mpz_t(), 10) <= savelimits::kMaxAmountDigits) return false;
    static const BigInteger kMax =
        BigInteger::Pow(10, static_cast<int>(savelimits::kMaxAmountDigits)) - 1;
    if (v <= kMax) return false;
    v = kMax;
    return true;
}

}  // namespace

bool UserData::holdAmounts() {
    bool held = false;
    for (BigInteger* v : {&gold, &thisGameGold, &totalGold, &dim_xp, &dim_val, &dim_bonus})
        held = holdAmount(*v) || held;
    return held;
}

void UserData::SaveUserData() {
    if (!store_) return;
    holdAndSay();
    // Decimal text of long amounts is the costly part: made from a copy on the writer thread,
    // copied once a group however often the record is saved in it.
    store_->writeAtClose(kKey, pending_, [this]() -> std::function<std::string()> {
        holdAndSay();
        return [snapshot = saveCopy()] { return snapshot->toJson(); };
    });
}

std::shared_ptr<UserData> UserData::saveCopy() {
    std::string* mirrors[] = {&_gold,    &_thisGameGold, &_dim_xp,
                              &_dim_val, &_totalGold,    &_dim_bonus};
    std::string kept[std::size(mirrors)];
    for (std::size_t i = 0; i < std::size(mirrors); ++i) kept[i].swap(*mirrors[i]);
    auto copy = std::make_shared<UserData>(*this);
    for (std::size_t i = 0; i < std::size(mirrors); ++i) kept[i].swap(*mirrors[i]);
    copy->store_ = nullptr;
    texts_.get();
    copy->texts_.p = texts_.p;
    return copy;
}

UserData::AmountTexts& UserData::KeptTexts::get() {
    if (!p) p = std::make_shared<AmountTexts>();
    return *p;
}

// Amounts stop at the largest a file may hold (the record on screen with them), so the next
// start loads what was saved; said once a run.
void UserData::holdAndSay() {
    if (holdAmounts() && !amountsHeldSaid_) {
        amountsHeldSaid_ = true;
        store_->note("Save \"UserData\": an amount reached the largest a save may hold (" +
                     std::to_string(savelimits::kMaxAmountDigits) + " digits) and stays there");
    }
}

UserData::~UserData() { pending_.settle(store_); }

void UserData::setStore(SaveStore* store) {
    if (store_ != store) pending_.settle(store_);
    store_ = store;
}

// A damaged file with no usable backup leaves the record as it is (the defaults, for a record
// just made) and saves it, so the file is good again.
void UserData::Prefetch(SaveStore* store) {
    if (!store) return;
    store->prefetch(kKey, [store](std::string_view t) -> SaveStore::Parsed {
        auto u = std::make_shared<UserData>(store);
        const RecordCheck c = u->fromJson(t);
        if (!c || !c.fallbacks.empty()) return nullptr;  // the main thread's read tells
        u->OnAfterDeserialize();
        return u;
    });
}

void UserData::LoadUserData() {
    if (!store_) return;
    if (auto ahead = std::static_pointer_cast<UserData>(store_->takePrefetched(kKey))) {
        *this = std::move(*ahead);
        return;
    }
    if (!store_->exists(kKey)) SaveUserData();
    if (!store_->read(kKey, [this](std::string_view t) { return fromJson(t); })) {
        SaveUserData();
        return;
    }
    OnAfterDeserialize();
}
