#include "app/MonsterBookBuilder.h"

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "rewards/monsterBook.h"

monsterBook* buildMonsterBook(Engine& e, Node& canvas, GameMain& main) {
    Node* root = addLayout(e, canvas, "Panels", "layouts/monster_book.json", "MonsterBook");
    if (!root) return nullptr;
    auto* b = root->addComponent<monsterBook>();
    b->main = &main;
    b->mon = main.mon_object;
    b->image = comp<Image>(root, "PictureFrame/Image");
    b->monName = comp<Text>(root, "monName");
    b->monStage = comp<Text>(root, "monStageRow/monStage");
    b->monNum = comp<Text>(root, "monNumRow/monNum");
    b->monHP = comp<Text>(root, "monHPRow/monHP");
    b->monGold = comp<Text>(root, "monGoldRow/monGold");
    b->monInfo = comp<Text>(root, "InfoBack/monInfo");
    onClick(root, "Close", [b] { b->Close(); });
    onClick(root, "Prev", [b] { b->moveBeforeBook(); });
    onClick(root, "Next", [b] { b->moveAfterBook(); });

    if (Node* button =
            addLayout(e, canvas, "MenuBar", "layouts/menu_monster_book.json", "MonsterBookButton"))
        onClick(button, "", [b] { b->OpenBook(); });
    return b;
}
