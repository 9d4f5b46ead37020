#pragma once

#include "engine/app/image_button.h"
#include "engine/app/view_stack.h"
#include "engine/scene/node.h"
#include "game/frontend/pause_menu_view.h"

namespace vosk::test {

// The pause menu on the stack, or null.
inline PauseMenuView* pauseMenu(ViewStack& views) {
    for (View& view : views.views()) {
        if (auto* menu = dynamic_cast<PauseMenuView*>(&view))
            return menu;
    }
    return nullptr;
}

// The menu's button over its layout's node key, or null.
inline ImageButton* menuButton(PauseMenuView* menu, int key) {
    Node* node = menu ? menu->root()->findChild(key) : nullptr;
    for (const View& child : menu->children()) {
        auto* b = dynamic_cast<ImageButton*>(const_cast<View*>(&child));
        if (b && node && b->node() == node)
            return b;
    }
    return nullptr;
}

}  // namespace vosk::test
