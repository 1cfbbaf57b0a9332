/*
 * Drives the settings screen from one table: settingRows gives each row its key, choices and
 * default, step moves to the next choice, stores and applies it, and refresh redraws the labels.
 * Key binding is a separate wait: listen starts it, onUpdate looks for a key press, and bind
 * stores or refuses the key and ends the wait. Both paths keep their result in the preference
 * store, and the labels are filled from there.
 */
#include "frontend/SettingsMenu.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "state/Keys.h"
#include "state/Options.h"

namespace frontend {

namespace opt = state::options;

namespace {

// The stored value, or the row's default when the key is unset or of another kind.
engine::PrefValue current(const engine::PreferenceStore& store, const SettingRow& r) {
    // The variant index tells the kind of value. Text stored under the Vsync key, for example, is
    // passed over and the default 1 is used.
    auto it = store.all().find(r.key);
    return it != store.all().end() && it->second.index() == r.absent.index() ? it->second : r.absent;
}

}  // namespace

// The order is a contract with the scene: the row number given to step and the position in values
// both index this table, so inserting a row shifts those after it. The table is built on the first
// call and then shared.
const std::vector<SettingRow>& settingRows() {
    static const std::vector<SettingRow> rows = [] {
        std::vector<std::pair<std::string, engine::PrefValue>> volume;
        for (int v = 0; v <= 100; v += 10) volume.push_back({std::to_string(v) + "%", v});
        const std::vector<std::pair<std::string, engine::PrefValue>> onOff = {{"Off", 0}, {"On", 1}};
        return std::vector<SettingRow>{
            {"Master volume", opt::MasterVolume, volume, 100},
            {"Music volume", opt::MusicVolume, volume, 100},
            {"Effects volume", opt::EffectsVolume, volume, 100},
            {"Button volume", opt::UiVolume, volume, 100},
            {"Graphics", state::keys::GraphicsQuality, {{"Low", 0}, {"Medium", 1}, {"High", 2}}, 1},
            {"Difficulty",
             state::keys::Difficulty,
             {{"Easy", "easy"}, {"Normal", "normal"}, {"Hard", "hard"}},
             std::string("normal")},
            {"Full screen", opt::WindowFullScreen, onOff, 0},
            {"Vsync", opt::Vsync, onOff, 1},
            {"Invert steering", opt::InvertSteering, onOff, 0},
        };
    }();
    return rows;
}

void SettingsMenu::describe(engine::Describe<SettingsMenu>& d) {
    d.name("SettingsMenu");
    d.links("values", &SettingsMenu::values);
    d.links("keyLabels", &SettingsMenu::keyLabels);
    d.link("notice", &SettingsMenu::notice);
    d.value("listening", &SettingsMenu::listening);
}

void SettingsMenu::onStart() { refresh(); }

// Moves one choice on and wraps at the end: a volume of 30 becomes 40, and 100 becomes 0. Row
// numbers outside the table are ignored.
void SettingsMenu::step(int row) {
    const auto& rows = settingRows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const SettingRow& r = rows[row];
    engine::PreferenceStore& store = runtime().prefs();
    engine::PrefValue now = current(store, r);
    auto at =
        std::find_if(r.choices.begin(), r.choices.end(), [&](const auto& c) { return c.second == now; });
    // a stored value that is not one of the choices steps to the first
    auto next = at == r.choices.end() || at + 1 == r.choices.end() ? r.choices.begin() : at + 1;
    if (const int* i = std::get_if<int>(&next->second))
        store.setInt(r.key, *i);
    else
        store.setString(r.key, std::get<std::string>(next->second));
    // This must run before refresh, which copies the actual window mode back into the store and
    // would otherwise overwrite a new Full screen choice with the old mode.
    opt::apply(runtime());
    refresh();
}

// A call during a wait simply moves the wait to the new control; numbers outside the control list
// are ignored.
void SettingsMenu::listen(int control) {
    if (control < 0 || control >= opt::controlCount) return;
    setListening(control);
    say("Press a key for " + std::string(opt::control(control).label) + " (Esc: keep it)");
    refresh();
}

void SettingsMenu::onUpdate() {
    if (listening_ < 0) return;
    const auto& down = runtime().input().keysWentDown();
    // the pad's keys are fixed, and the key that opened the wait is not the answer
    for (const std::string& key : down)
        if (key.rfind("Pad", 0) != 0 && key != "Return") return bind(key);
}

void SettingsMenu::bind(const std::string& key) {
    // The control is copied before setListening clears it. The wait ends whatever the outcome, so
    // after a refused key the player has to select the control again.
    int control = listening_;
    setListening(-1);
    // Escape cancels the wait, except for the pause control, where it is a key that can be bound.
    if (key == "Escape" && control != opt::Pause) {
        say("");
    } else if (int other = opt::controlUsing(runtime().prefs(), key, control); other >= 0) {
        say(key + " already works " + opt::control(other).label + ": choose another key");
    } else {
        runtime().prefs().setString(opt::control(control).storeKey, key);
        say("");
    }
    refresh();
}

// Changes the waiting control and the focus suspension together, so that button focus is suspended
// exactly while a key is awaited.
void SettingsMenu::setListening(int control) {
    listening_ = control;
    runtime().buttonFocus().suspended = control >= 0;
}

// Leaving the screen in the middle of a wait has to end it, or button focus would stay suspended
// with the screen gone.
void SettingsMenu::onDisable() {
    if (listening_ >= 0) setListening(-1), say("");
}

void SettingsMenu::refresh() {
    engine::PreferenceStore& store = runtime().prefs();
    // F5 changes the window behind the screen's back
    store.setInt(opt::WindowFullScreen, runtime().renderSettings().fullScreen ? 1 : 0);
    const auto& rows = settingRows();
    // Bounded by both lists, so a scene with fewer labels shows just the first rows.
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i) {
        engine::TextLabel* label = values[i].get();
        if (!label) continue;
        engine::PrefValue now = current(store, rows[i]);
        auto at = std::find_if(rows[i].choices.begin(), rows[i].choices.end(),
                               [&](const auto& c) { return c.second == now; });
        // A stored value outside the choices is shown as it is: a volume of 35 reads "35", without
        // the percent sign.
        label->text = at != rows[i].choices.end()        ? at->first
                      : std::holds_alternative<int>(now) ? std::to_string(std::get<int>(now))
                                                         : std::get<std::string>(now);
    }
    for (int c = 0; c < opt::controlCount && c < static_cast<int>(keyLabels.size()); ++c)
        if (engine::TextLabel* label = keyLabels[c].get())
            label->text = c == listening_ ? "..." : opt::boundKey(store, c);
}

void SettingsMenu::say(const std::string& text) {
    if (engine::TextLabel* n = notice.get()) n->text = text;
}

}  // namespace frontend
