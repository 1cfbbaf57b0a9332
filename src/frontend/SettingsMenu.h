#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PreferenceStore.h"
#include "engine/Ui.h"

namespace frontend {

// One setting as the screen shows it: what it is called, the store key it keeps, and the
// values it steps through (shown text, stored value). `absent` is the value a key the player
// never set stands for; it also gives the value's kind.
struct SettingRow {
    std::string label;
    const char* key;
    std::vector<std::pair<std::string, engine::PrefValue>> choices;
    engine::PrefValue absent;
};

// The rows the settings screen offers, in order.
const std::vector<SettingRow>& settingRows();

// The settings screen: a click on a setting's value steps it to the next choice, a click on
// a control's key waits for the next key and binds it (Esc gives up). A key that already
// works another control is refused with a notice. Every change is stored and put into
// effect at once.
class SettingsMenu : public engine::ComponentOf<SettingsMenu> {
public:
    static void describe(engine::Describe<SettingsMenu>& d);

    // Filled by the scene: one value label per setting row and per race control.
    engine::Links<engine::TextLabel> values;
    engine::Links<engine::TextLabel> keyLabels;
    engine::Ref<engine::TextLabel> notice;

    void step(int row);
    void listen(int control);
    int listening() const { return listening_; }

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    void bind(const std::string& key);
    void refresh();
    void say(const std::string& text);
    void setListening(int control);
    int listening_ = -1;
};

}  // namespace frontend
