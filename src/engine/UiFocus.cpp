/*
 * Keeps one button focused for keyboard and pad, and turns key names into focus moves or clicks.
 * The stored focus is checked again by canTakeFocus before it is used, and candidates for a move
 * or for Escape pass the same check. That check goes through the pointer's hitTest, so a covered
 * button is out of reach of keys as well.
 */
#include "engine/UiFocus.h"

#include <cmath>
#include <limits>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace engine {

bool canTakeFocus(Runtime& runtime, Button& button) {
    if (!button.focusable || !button.interactable || !button.visible() || !button.object().get<UiRect>())
        return false;
    return hitTest(runtime, canvasRect(button.object()).center()) == &button;
}

Button* ButtonFocus::focused(Runtime& runtime) {
    Button* b = focused_.get();
    // A focus that fails the check is forgotten, not paused: after a covering panel closes, the
    // next arrow key starts afresh.
    if (b && !canTakeFocus(runtime, *b)) {
        focused_ = nullptr;
        return nullptr;
    }
    return b;
}

void ButtonFocus::set(Button* button) { focused_ = button; }

bool ButtonFocus::onKey(Runtime& runtime, const std::string& key) {
    if (suspended) return false;
    if (key == "Up" || key == "PadUp") return move(runtime, {0.0f, -1.0f});
    if (key == "Down" || key == "PadDown") return move(runtime, {0.0f, 1.0f});
    if (key == "Left" || key == "PadLeft") return move(runtime, {-1.0f, 0.0f});
    if (key == "Right" || key == "PadRight") return move(runtime, {1.0f, 0.0f});
    if (key == "Return" || key == "PadA") {
        Button* b = focused(runtime);
        if (!b) return false;
        // The full pointer sequence, so onPress and onRelease listeners run too; click checks
        // again whether the button is still interactable.
        b->press();
        b->release();
        b->click();
        return true;
    }
    if (key == "Escape" || key == "PadB") {
        Button* back = nullptr;
        runtime.forEachActive([&](SceneObject& o) {
            // With several eligible cancel buttons, the last one visited wins.
            if (auto* b = o.get<Button>(); b && b->cancel && canTakeFocus(runtime, *b)) back = b;
            return true;
        });
        if (!back) return false;
        back->click();
        return true;
    }
    return false;
}

bool ButtonFocus::move(Runtime& runtime, Vec2 direction) {
    Button* from = focused(runtime);
    Vec2 origin = from ? canvasRect(from->object()).center() : Vec2(0.0f);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    runtime.forEachActive([&](SceneObject& o) {
        auto* b = o.get<Button>();
        if (!b || b == from || !canTakeFocus(runtime, *b)) return true;
        Vec2 d = canvasRect(o).center() - origin;
        float score = 0.0f;
        if (from) {
            float along = d.x * direction.x + d.y * direction.y;
            // For Right, an offset of (100, 30) scores 100 + 2 * 30 = 160 and beats the nearer
            // (60, 60) at 180.
            float across = std::abs(d.x * direction.y - d.y * direction.x);
            // only what lies roughly that way: Down from a column's foot stays put
            if (along <= 0.5f || across > 2.0f * along) return true;
            // a button straight ahead beats a nearer one far off to the side
            score = along + 2.0f * across;
        } else {
            // nothing focused yet: the first key takes the first button in reading order
            score = d.y * canvasWidth + d.x;
        }
        if (score < bestScore) bestScore = score, best = b;
        return true;
    });
    if (best) focused_ = best;
    // With a focus, a key that finds no neighbour still counts as used.
    return best != nullptr || from != nullptr;
}

}  // namespace engine
