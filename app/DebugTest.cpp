/*
 * Lists letter codes for reading by eye and multiplies the gold by ten; the boost works on the
 * records taken in awake, so it does nothing while those hold no player data.
 */
#include "app/DebugTest.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

void test::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void test::start() { main = GameMain::find(engine()); }

// 26 gives "aa" and 701 gives "zz"; from 702 on the first character runs past z.
std::string test::code(int i) {
    if (i < 26) return std::string(1, static_cast<char>('a' + i));
    std::string s;
    s += static_cast<char>('a' + i / 26 - 1);
    s += static_cast<char>('a' + i % 26);
    return s;
}

void test::ToAscii() {
    std::string all;
    for (int i = 0; i < 500; ++i) {
        std::string line = std::to_string(i) + " : " + code(i);
        engine().log().line(line);
        all += line + "\n";
    }
    if (Node* t = node().child("Text"))
        if (auto* label = t->getComponent<Text>()) label->text = all;
}

void test::GoldTest() {
    if (records.data) records.data->gold *= 10;
}
