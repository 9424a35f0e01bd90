/*
 * Loads the panel first and fills the component's fields from named children, since each click
 * handler holds a pointer to that component. The entry button comes from a second layout and is
 * wired last, once there is a book for it to open.
 */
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
    b->image = need<Image>(e, root, "PictureFrame/Image");
    b->monName = need<Text>(e, root, "monName");
    b->monStage = need<Text>(e, root, "monStageRow/monStage");
    b->monNum = need<Text>(e, root, "monNumRow/monNum");
    b->monHP = need<Text>(e, root, "monHPRow/monHP");
    b->monGold = need<Text>(e, root, "monGoldRow/monGold");
    b->monInfo = need<Text>(e, root, "InfoBack/monInfo");
    needClick(e, root, "Close", [b] { b->Close(); });
    needClick(e, root, "Prev", [b] { b->moveBeforeBook(); });
    needClick(e, root, "Next", [b] { b->moveAfterBook(); });

    // A failed button layout costs only this entry: the book is still returned. The empty path
    // wires the layout's root node itself.
    if (Node* button =
            addLayout(e, canvas, "MenuBar", "layouts/menu_monster_book.json", "MonsterBookButton"))
        needClick(e, button, "", [b] { b->OpenBook(); });
    return b;
}
