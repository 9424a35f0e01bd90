/*
 * Sets the text once, on waking; a language other than "en" or "ja" leaves it as it was.
 */
#include "ui/TextLocalize.h"

#include "platform/Engine.h"
#include "platform/Widgets.h"

void TextLocalize::awake() {
    auto* t = node().getComponent<Text>();
    if (!t) return;
    std::string lang = engine().system().language();
    if (lang == "en")
        t->text = eng;
    else if (lang == "ja")
        t->text = jpn;
}
