// Carrying a save: the six records out as one text and back, and every kind of bad text
// refused with a message while nothing on disk changes.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>

#include "SaveFixture.h"
#include "save/CollectionRecords.h"
#include "save/SaveTransfer.h"
#include "save/UserData.h"

namespace {

namespace fs = std::filesystem;

// These tests carry a whole save from one store to another as text. The fixture fills a store
// through the record classes, exportText() turns its files into one text, and importText() must
// either restore those files or refuse and leave the folder alone. Success and refusal are both
// judged by the raw bytes in the Data folder, so records have to be flushed before the folder is
// looked at. Bad texts are mostly made by damaging a good export; where the damage should be found
// behind the checksum, the text is sealed again first.
class SaveTransfer : public SaveFixture {
protected:
    void writeRich(SaveStore& s) {
        UserData u(&s);
        u.stage = 170;
        // 41 digits with a 9 at the end: a 64-bit integer cannot hold it and a double would lose
        // the 9.
        u.gold = BigInteger::Pow(10, 40) + 9;
        u.totalDestroyMonster = 393;
        u.SaveUserData();
        DiceData d(&s);
        d.CreateDiceData(d);
        d.dices[2] = Dice{2, 2147483647, 1, true};
        d.SaveDiceData(d);
        AchievmentData a(&s, 3);
        a.AchievmentList = {true, false, true};
        a.SaveAchievment();
        EquipData e(&s);
        e.NewEquipData();
        e.Equips[5].status = 2;
        e.SaveEquips(e);
        StoryData t(&s);
        t.story_reads[3] = true;
        t.SaveStoryRead();
        DestroyMonster m(&s, 4);
        m.setDestroyList();
        m.DestroyList[1] = 393;
        m.SaveDestroyList();
        // snapshot() lists the folder itself, so no record may still be waiting for the writer.
        s.flush();
    }
    // Holds every file in the folder, backups and copies set aside included, so comparing two
    // snapshots also shows a file that was added or removed. The map sorts the names, as directory
    // order is not fixed.
    std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(root / "Data"))
            out[e.path().filename().string()] = bytesOf(e.path().filename().string());
        return out;
    }
};

// Two lower-case hex digits for each byte, so 0x0a gives "0a" and the 32 bytes of a SHA-256 give
// 64 characters.
std::string sha(std::string_view t) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(t.data(), t.size(), md, &n, EVP_sha256(), nullptr);
    std::string out;
    char buf[3];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", md[i]);
        out += buf;
    }
    return out;
}

// A text with a body changed and its checksum made right again.
std::string resealed(std::string text, const std::function<void(std::string&)>& change) {
    // The checksum covers all that stands before its own label, including the line break that ends
    // the last record.
    const auto sum = text.rfind("SHA256 ");
    std::string body = text.substr(0, sum);
    change(body);
    return body + "SHA256 " + sha(body) + "\n";
}

TEST_F(SaveTransfer, RoundTripRestoresEveryRecordAndKeepsTheCurrentOnes) {
    writeRich(*store);
    const std::string text = savetransfer::exportText(*store);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.starts_with("DICEBATTLE-SAVE 1\nUserData "));
    const auto before = snapshot();

    // Another device: a new game played a little.
    std::filesystem::remove_all(root / "Data");
    reopen();
    UserData fresh(store.get());
    fresh.LoadUserData();
    fresh.stage = 3;
    fresh.SaveUserData();
    store->flush();
    // Kept to prove below that the import set the newer game's file aside unchanged.
    const std::string replaced = bytesOf("UserData");

    const savetransfer::Result r = savetransfer::importText(*store, text);
    ASSERT_TRUE(r.ok) << r.message;
    // Bytes can be compared because the same text under the same cipher settings enciphers to the
    // same bytes.
    for (const char* key :
         {"UserData", "AchievmentList", "dices", "Equips", "StoryRead", "DestroyMonster"}) {
        EXPECT_EQ(bytesOf(key), before.at(key)) << key;
    }
    EXPECT_EQ(bytesOf("UserData.before-import-20240102-030405"), replaced);
    // A new store makes the loads below come from the disk.
    reopen();
    UserData u(store.get());
    u.LoadUserData();
    EXPECT_EQ(u.stage, 170);
    EXPECT_EQ(u.gold, BigInteger::Pow(10, 40) + 9);
    DiceData d(store.get());
    d.LoadDiceData();
    EXPECT_EQ(d.dices[2].lv, 2147483647);
    // Pasted with Windows line ends and spaces around it, the text still reads.
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(savetransfer::check(*store, "  \n" + crlf + "\n\n").ok);
}

TEST_F(SaveTransfer, BadTextsAreRefusedAndChangeNothing) {
    writeRich(*store);
    const std::string text = savetransfer::exportText(*store);
    std::string otherKey;
    {
        // The same records written with other cipher settings.
        const fs::path other = root / "other";
        // Its files lie under root/other, outside the folder that snapshot() reads.
        SaveStore o(other, {"another passphrase", "another salt!"}, &log);
        writeRich(o);
        otherKey = savetransfer::exportText(o);
    }
    std::string flipped = text;
    // Always a real change: 'A' becomes 'B' and anything else becomes 'A'. The checksum stays as
    // it was and no longer fits.
    flipped[text.size() / 2] = flipped[text.size() / 2] == 'A' ? 'B' : 'A';
    // The rows that are not resealed fail as text; the resealed ones have a correct checksum and
    // must be caught by what they hold. In the header "DICEBATTLE-SAVE 1", index 16 is the version
    // digit.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } rows[] = {
        {"empty", "", "空"},
        {"some other text", "hello, world", "ではありません"},
        {"truncated at the end", text.substr(0, text.size() - 20), "壊れて"},
        {"truncated in the middle", text.substr(0, text.size() / 2), "壊れて"},
        {"only the header", "DICEBATTLE-SAVE 1\n", "壊れて"},
        {"one character changed", flipped, "壊れて"},
        {"a newer version", resealed(text, [](std::string& b) { b[16] = '2'; }), "バージョン"},
        {"other cipher settings", otherKey, "ではありません"},
        {"lines out of order",
         resealed(text,
                  [](std::string& b) {
                      // Each position is that of the line break before the name, so a piece
                      // carries its own break and the two lines swap without joining or leaving an
                      // empty line.
                      const auto a = b.find("\ndices ");
                      const auto e = b.find("\nEquips ");
                      const auto end = b.find("\nStoryRead ");
                      b = b.substr(0, a) + b.substr(e, end - e) + b.substr(a, e - a) +
                          b.substr(end);
                  }),
         "壊れて"},
        {"a record that is not ours",
         resealed(text,
                  [&](std::string& b) {
                      // 10 is the length of "StoryRead " with its space; the replaced part runs up
                      // to the line break. The new content deciphers with the right key but holds
                      // no story list.
                      const auto s = b.find("StoryRead ") + 10;
                      const auto e = b.find('\n', s);
                      b.replace(s, e - s, store->EncryptString("{}"));
                  }),
         "ではありません"},
        {"a partial player record with the right checksum",
         resealed(text,
                  [&](std::string& b) {
                      const auto s = b.find("UserData ") + 9;
                      const auto e = b.find('\n', s);
                      // Deciphers and parses, but has one field only, which the player record's
                      // own check refuses.
                      b.replace(s, e - s, store->EncryptString(R"({"stage":60})"));
                  }),
         "ではありません"},
    };
    const auto before = snapshot();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const savetransfer::Result res = savetransfer::importText(*store, r.text);
        EXPECT_FALSE(res.ok);
        EXPECT_NE(res.message.find(r.says), std::string::npos) << res.message;
        // Checked after each row, so one snapshot serves them all. It also shows that a refused
        // import leaves no before-import copy behind.
        EXPECT_EQ(snapshot(), before);
    }
}

}  // namespace
