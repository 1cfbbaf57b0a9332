#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Button;
class Runtime;

// The button that the keyboard or a gamepad works: arrows (or the pad's d-pad and stick)
// move it to the nearest shown button that way, Return (the pad's A) clicks it. Only a
// button a player could click is taken: shown, interactable, focusable, and on top at its
// centre, so a panel over a screen keeps the screen's buttons out of reach.
class ButtonFocus {
public:
    Button* focused(Runtime& runtime);
    void set(Button* button);
    // Acts on a key that went down; true when the key moved or used the focus.
    bool onKey(Runtime& runtime, const std::string& key);
    // While set, keys reach the game only (a screen waiting for a key to bind).
    bool suspended = false;

private:
    bool move(Runtime& runtime, Vec2 direction);
    Ref<Button> focused_;
};

bool canTakeFocus(Runtime& runtime, Button& button);

}  // namespace engine
