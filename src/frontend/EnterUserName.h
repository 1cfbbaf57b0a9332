#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
class TextInput;
}  // namespace engine

namespace frontend {

// The name panel of the first start: the typed name becomes the player's truck name.
class EnterUserName : public engine::ComponentOf<EnterUserName> {
public:
    static void describe(engine::Describe<EnterUserName>& d);

    engine::Ref<engine::TextInput> inputtext;
    engine::Ref<engine::SceneObject> menu;
    engine::Ref<engine::SceneObject> Name;

    void onStart() override;

    // Commits the text field's current text; the argument is what the field's event
    // passes and is not used.
    void GetInput(const std::string& text);
    void GetInput() { GetInput(std::string()); }
};

}  // namespace frontend
