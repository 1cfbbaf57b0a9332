/*
 * Builds a one-scene demonstration and defines the two components that drive it. Button clicks
 * reach DemoCounter::count, which changes a number in the preferences store; the counter's update
 * then reads that number back into the label. The slider works apart from this, moving on the
 * fixed step and storing its trigger entries under a key of its own.
 */
#include "app/DemoScene.h"

#include "engine/Collider.h"
#include "engine/Ui.h"

namespace app {

namespace {

class DemoCounter : public engine::ComponentOf<DemoCounter> {
public:
    static void describe(engine::Describe<DemoCounter>& d) {
        d.name("DemoCounter");
        d.link("label", &DemoCounter::label);
        d.op("count", &DemoCounter::count);
    }
    engine::Ref<engine::TextLabel> label;

    // The total lives in the store alone, so a count kept from an earlier run carries on; the
    // "Clicks: 0" set at build time is replaced at the first update.
    void count() { runtime().prefs().setInt("DemoClicks", runtime().prefs().getInt("DemoClicks") + 1); }
    void onUpdate() override {
        if (auto* l = label.get())
            l->text = "Clicks: " + std::to_string(runtime().prefs().getInt("DemoClicks"));
    }
};

// Slides along x and back; counts the trigger entries it sees.
class DemoSlider : public engine::ComponentOf<DemoSlider> {
public:
    static void describe(engine::Describe<DemoSlider>& d) { d.name("DemoSlider"); }
    int entries = 0;
    void onFixedUpdate() override {
        // The position comes from absolute time rather than from added steps, so no error builds
        // up. It swings between x = -6 and x = 6, one full cycle in about 6.28 s.
        float t = static_cast<float>(runtime().time().time);
        object().local.position.x = 6.0f * std::sin(t);
    }
    void onTriggerEnter(engine::BoxCollider&) override {
        ++entries;
        runtime().prefs().setInt("DemoGatePasses", entries);
    }
};

engine::SceneObject& widget(engine::Scene& s, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    auto& o = s.create(name);
    auto& r = o.add<engine::UiRect>();
    r.anchorMin = r.anchorMax = engine::Vec2(0.5f);
    r.position = pos;
    r.size = size;
    return o;
}

void buildDemo(engine::Scene& s) {
    auto& cam = s.create("Camera");
    cam.add<engine::Camera>();
    cam.local.position = {0, 4, -12};

    auto& gate = s.create("Gate");
    auto& gc = gate.add<engine::BoxCollider>();
    gc.isTrigger = true;
    gc.size = {1, 4, 4};

    auto& slider = s.create("Slider");
    slider.add<engine::BoxCollider>().movable = true;
    slider.add<DemoSlider>();

    auto& label = widget(s, "DemoLabel", {0, -120}, {400, 40});
    label.add<engine::TextLabel>().text = "Clicks: 0";

    // Made after the label it links to and before the buttons, whose click handlers are bound to
    // this component.
    auto& counter = s.create("DemoCounter");
    auto& dc = counter.add<DemoCounter>();
    dc.label = label.get<engine::TextLabel>();

    auto& button = widget(s, "DemoButton", {0, 0}, {240, 60});
    button.add<engine::Image>();
    button.add<engine::Button>().onClick.bind(dc, &DemoCounter::count);

    auto& locked = widget(s, "LockedButton", {0, 80}, {240, 60});
    locked.add<engine::Image>();
    auto& lb = locked.add<engine::Button>();
    // Bound to the same method as the working button, so a click that got past the lock would show
    // up in DemoClicks.
    lb.interactable = false;
    lb.onClick.bind(dc, &DemoCounter::count);

    auto& input = widget(s, "DemoInput", {0, 160}, {300, 50});
    input.add<engine::TextInput>().placeholder = "Your name";
}

}  // namespace

std::vector<engine::SceneBuilder> demoBuildList() { return {{"Demo", buildDemo}}; }

void registerDemoComponents(engine::Registry& registry) {
    registry.add<DemoCounter>();
    registry.add<DemoSlider>();
}

}  // namespace app
