/*
 * Lays out the settings screen and wires it to a SettingsMenu component. Two loops turn the
 * setting and control tables into rows through one helper, which hands back the button to bind and
 * the label holding its text. Clicks pass the row's index to the menu, and the menu holds pointers
 * to the labels, so both sides must agree on row order.
 */
#include "scenes/SettingsScreen.h"

#include "frontend/SettingsMenu.h"
#include "scenes/UiKit.h"
#include "state/Options.h"

namespace scenes {

namespace {

constexpr float rowHeight = 44.0f;  // nine settings fit beside the eight controls

// A label on the left of a column and a button on its right whose text the menu keeps.
engine::TextLabel& row(engine::Scene& s, engine::SceneObject& column, const std::string& name, int index,
                       const std::string& text, engine::Button*& out) {
    // The ninth row (index 8) starts at 10 + 44 * 8 = 362 and ends at 402, inside the 410-high
    // column; a tenth would end at 446.
    float y = 10.0f + rowHeight * static_cast<float>(index);
    ui::label(s, &column, name + "Label", ui::topLeft, {0, y}, {250, 40}, text, 24).align =
        engine::TextAlign::Left;
    engine::Button& b =
        ui::button(s, &column, name, ui::topRight, {0, y}, {180, 40}, "-", ui::colour::buttonBlue);
    out = &b;
    // Relies on ui::button putting its caption on a child named "Text".
    return *b.object().child("Text")->get<engine::TextLabel>();
}

}  // namespace

void buildSettingsScreen(engine::Scene& s, engine::SceneObject& screen, engine::SceneObject& back) {
    auto& menu = s.create("SettingsMenu").add<frontend::SettingsMenu>();
    auto& panel = ui::panel(s, &screen, "SettingsPanel", ui::top, {0, 30}, {1040, 566}).object();
    ui::label(s, &panel, "Title", ui::top, {0, 20}, {600, 60}, "SETTINGS", 48, ui::colour::gold);

    auto& options = ui::rect(s, &panel, "Options", ui::topLeft, {40, 100}, {450, 410});
    const auto& rows = frontend::settingRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Button* b = nullptr;
        int index = static_cast<int>(i);
        auto& value = row(s, options, "setting" + std::to_string(i), index, rows[i].label, b);
        // The index is captured by value because the click comes after the loop has ended.
        b->onClick.bindFn(menu, [index](frontend::SettingsMenu& m) { m.step(index); });
        // Pushed in table order, so values[i] belongs to the button that calls step(i).
        menu.values.push_back(&value);
    }

    auto& controls = ui::rect(s, &panel, "Controls", ui::topRight, {-40, 100}, {450, 410});
    for (int c = 0; c < state::options::controlCount; ++c) {
        engine::Button* b = nullptr;
        auto& key = row(s, controls, "bind" + std::to_string(c), c, state::options::control(c).label, b);
        b->onClick.bindFn(menu, [c](frontend::SettingsMenu& m) { m.listen(c); });
        menu.keyLabels.push_back(&key);
    }

    menu.notice = &ui::label(s, &panel, "notice", ui::bottom, {0, -16}, {700, 40}, "", 24, ui::colour::gold);
    auto& backButton = ui::button(s, &screen, "SettingsBack", ui::bottomLeft, {40, -30}, {200, 70}, "Back",
                                  ui::colour::buttonGrey);
    backButton.cancel = true;
    ui::navigate(backButton, screen, back);
}

}  // namespace scenes
