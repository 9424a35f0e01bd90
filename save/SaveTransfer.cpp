/*
 * Packs the six enciphered record files into one checksummed text and unpacks such a text again.
 * parse does the judging for both check and importText: it tidies the pasted text, tests header,
 * version, line count and checksum, then deciphers each record line and has a temporary record
 * read it. importText touches the store after all six lines have passed, and queues the enciphered
 * lines themselves rather than the deciphered text.
 */
#include "save/SaveTransfer.h"

#include <openssl/evp.h>

#include <array>
#include <vector>

#include "save/CollectionRecords.h"
#include "save/SaveLimits.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace savetransfer {

namespace {

// The order is part of the format: record i sits on line i + 1, so reordering the keys makes texts
// exported earlier fail the prefix test in parse.
constexpr std::array<std::string_view, 6> kKeys = {"UserData", "AchievmentList", "dices",
                                                   "Equips",   "StoryRead",      "DestroyMonster"};
constexpr std::string_view kSum = "SHA256 ";

const char* const kDamaged = "データが壊れているか、途中で切れています。コピーし直してください。";
const char* const kForeign = "このゲームの引き継ぎデータではありません。";

std::string sha256Hex(std::string_view text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), md, &n, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        // High half of the byte first, so 0xAF gives "af"; parse compares the digest exactly, so a
        // digest in capitals is refused.
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 15];
    }
    return out;
}

// The record's own reading of a deciphered file: damage or an out-of-range field refuses.
bool recordAccepts(std::string_view key, std::string_view plain) {
    RecordCheck c;
    if (key == "UserData") c = UserData().fromJson(plain);
    if (key == "AchievmentList") c = AchievmentData().fromJson(plain);
    if (key == "dices") c = DiceData().fromFileText(plain);
    if (key == "Equips") c = EquipData().fromFileText(plain);
    if (key == "StoryRead") c = StoryData().fromJson(plain);
    if (key == "DestroyMonster") c = DestroyMonster().fromJson(plain);
    // Stricter than a normal load, which keeps a record with defaulted fields: a UserData stage of
    // 0 (the minimum is 1) refuses the whole text here.
    return c.usable && c.fallbacks.empty();
}

// Reads the text into the six file texts, or says why not.
Result parse(SaveStore& store, std::string_view text, std::array<std::string, 6>& files) {
    // Pasting may add spaces, a trailing line break or Windows line ends.
    std::string t;
    t.reserve(text.size());
    for (char c : text)
        if (c != '\r') t += c;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    while (!t.empty() && (t.front() == '\n' || t.front() == ' ')) t.erase(t.begin());
    if (t.empty()) return {false, "貼り付けたデータが空です。"};
    // Refused before any splitting or hashing; header, keys and checksum line together take 157
    // bytes, well within the extra 1024.
    if (t.size() > 6 * savelimits::kMaxFileBytes + 1024) return {false, kForeign};

    std::vector<std::string_view> lines;
    std::string_view rest = t;
    // A good text gives 8 lines, its last line break being trimmed above; longer input stops at 16
    // and is refused by the count below.
    while (!rest.empty() && lines.size() < 16) {
        const auto nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    if (lines.empty() || !lines[0].starts_with(kHeader)) return {false, kForeign};
    if (lines[0] != std::string(kHeader) + " " + std::to_string(kVersion))
        return {false, "このバージョンでは読み込めない引き継ぎデータです。"};
    if (lines.size() != 8 || !rest.empty() || !lines[7].starts_with(kSum)) return {false, kDamaged};

    // Rebuilt with plain '\n' so the digest covers the same bytes exportText hashed, even after a
    // paste changed the line ends.
    std::string body;
    for (std::size_t i = 0; i < 7; ++i) {
        body += lines[i];
        body += '\n';
    }
    if (lines[7].substr(kSum.size()) != sha256Hex(body)) return {false, kDamaged};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const std::string_view line = lines[i + 1];
        const std::string prefix = std::string(kKeys[i]) + " ";
        if (!line.starts_with(prefix)) return {false, kDamaged};
        files[i] = std::string(line.substr(prefix.size()));
        const auto plain = store.DecryptString(files[i]);
        // Whole and with the right checksum, but not ours: other settings or another game.
        if (!plain || !recordAccepts(kKeys[i], *plain)) return {false, kForeign};
    }
    return {true, {}};
}

}  // namespace

std::string exportText(SaveStore& store, std::string* message) {
    store.flush();
    std::string body = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
    for (std::string_view key : kKeys) {
        const auto bytes = store.fileBytes(key);
        // A line break inside a file's text would add a line, and parse would refuse the export.
        if (!bytes || bytes->empty() || bytes->find('\n') != std::string::npos) {
            if (message) *message = "保存データを読み込めないため、書き出せません。";
            return {};
        }
        body += std::string(key) + " " + *bytes + "\n";
    }
    return body + std::string(kSum) + sha256Hex(body) + "\n";
}

Result check(SaveStore& store, std::string_view text) {
    std::array<std::string, 6> files;
    Result r = parse(store, text, files);
    if (r.ok) r.message = "引き継ぎデータを確認しました。";
    return r;
}

Result importText(SaveStore& store, std::string_view text) {
    std::array<std::string, 6> files;
    Result r = parse(store, text, files);
    if (!r.ok) return r;
    // Pending progress goes to disk first, so the copies kept next include it.
    store.flush();
    for (std::string_view key : kKeys) store.keepCopy(key, "before-import");
    // All six writes fall between the two flushes and so form one group.
    for (std::size_t i = 0; i < kKeys.size(); ++i) store.writeEnciphered(kKeys[i], files[i]);
    store.flush();
    if (store.savingFails()) return {false, "保存先に書き込めないため、読み込めませんでした。"};
    return {true, "データを読み込みました。"};
}

}  // namespace savetransfer
