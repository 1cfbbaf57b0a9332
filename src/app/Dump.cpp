#include "app/Dump.h"

#include "engine/Ui.h"

namespace app {

namespace {

nlohmann::json staticValue(const engine::StaticValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

void addWidget(nlohmann::json& o, const engine::SceneObject& obj) {
    auto* button = obj.get<engine::Button>();
    auto* input = obj.get<engine::TextInput>();
    auto* label = obj.get<engine::TextLabel>();
    auto* image = obj.get<engine::Image>();
    if (input)
        o["text"] = input->text;
    else if (label)
        o["text"] = label->text;
    if (button) o["interactable"] = button->interactable;
    if (image) o["fill"] = image->fillAmount;
    const engine::Component* main = button  ? static_cast<const engine::Component*>(button)
                                    : input ? static_cast<const engine::Component*>(input)
                                    : label ? static_cast<const engine::Component*>(label)
                                            : static_cast<const engine::Component*>(image);
    if (main) o["enabled"] = main->enabled();
}

}  // namespace

nlohmann::json dumpState(engine::Runtime& rt) {
    nlohmann::json d;
    d["frame"] = rt.time().frameCount;
    d["scene"] = {{"name", rt.activeScene().name()}, {"buildIndex", rt.activeScene().buildIndex()}};
    d["timeScale"] = rt.time().timeScale;
    d["volume"] = rt.audio().volume;

    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : rt.prefs().all())
        prefs[key] = std::visit([](const auto& x) { return nlohmann::json(x); }, value);
    d["prefs"] = prefs;

    nlohmann::json statics = nlohmann::json::object();
    for (const auto& e : rt.statics().entries()) statics[e.name] = staticValue(e.read());
    d["statics"] = statics;

    nlohmann::json objects = nlohmann::json::array();
    for (engine::Scene* s : {&rt.activeScene(), &rt.persistentScene()}) {
        s->forEach([&](engine::SceneObject& obj) {
            if (obj.destroyed()) return true;  // templates too, never active
            engine::Vec3 p = obj.position();
            nlohmann::json o = {{"path", obj.path()},
                                {"name", obj.name},
                                {"tag", obj.tag},
                                {"active", obj.activeInHierarchy()},
                                {"position", {p.x, p.y, p.z}}};
            addWidget(o, obj);
            objects.push_back(std::move(o));
            return true;
        });
    }
    d["objects"] = std::move(objects);
    return d;
}

std::string dumpText(const nlohmann::json& dump) {
    return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
