#include "frontend/EnterUserName.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "state/CrossScene.h"
#include "state/Keys.h"

namespace frontend {

namespace {
void show(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (auto* o = object.get()) o->setActive(on);
}
}  // namespace

void EnterUserName::describe(engine::Describe<EnterUserName>& d) {
    d.name("EnterUserName");
    d.link("inputtext", &EnterUserName::inputtext);
    d.link("menu", &EnterUserName::menu);
    d.link("Name", &EnterUserName::Name);
    d.op("GetInput", static_cast<void (EnterUserName::*)()>(&EnterUserName::GetInput));
}

void EnterUserName::onStart() {
    if (runtime().prefs().getInt(state::keys::User) == 1) {
        // back from a race's continue button the menu opens on the truck list instead
        if (state::Menu::Fromgameplay != 1) show(menu, true);
        show(Name, false);
    } else {
        show(menu, false);
        show(Name, true);
    }
}

void EnterUserName::GetInput(const std::string&) {
    engine::TextInput* field = inputtext.get();
    if (!field) {
        // committing without the field would store an empty name for good
        engine::log::error("EnterUserName has no text field; the name is not stored");
        return;
    }
    auto& prefs = runtime().prefs();
    prefs.setString(state::keys::Name, field->text);
    prefs.setInt(state::keys::User, 1);
    show(menu, true);
    show(Name, false);
}

}  // namespace frontend
