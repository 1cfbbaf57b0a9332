/*
 * Gathers a running game into one JSON tree and turns that tree into text. Run-wide values come
 * first, then the store, the class-level values and the objects of the active scene followed by
 * those of the persistent scene. Component values are read through the fields their types
 * describe, so a new described field appears in the dump with no change here.
 */
#include "app/Dump.h"

namespace app {

namespace {

nlohmann::json jsonOf(const engine::Value& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

// The values the object's components describe, in the order they sit on it: a button's
// "enabled" wins over the image it is drawn on.
void addValues(nlohmann::json& o, const engine::SceneObject& obj) {
    // Values land in the same JSON object as "path", "name", "tag", "active" and "position", so a
    // described field with one of those names would replace the entry.
    for (const auto& c : obj.components())
        for (const auto& field : c->type().values) o[field.name] = jsonOf(field.read(*c));
}

}  // namespace

nlohmann::json dumpState(engine::Runtime& rt) {
    nlohmann::json d;
    d["frame"] = rt.time().frameCount;
    d["scene"] = {{"name", rt.activeScene().name()}, {"buildIndex", rt.activeScene().buildIndex()}};
    d["timeScale"] = rt.time().timeScale;
    d["volume"] = rt.audio().volume;

    // Starts as an explicit object so that an empty store is written as {} and not as null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : rt.prefs().all())
        prefs[key] = std::visit([](const auto& x) { return nlohmann::json(x); }, value);
    d["prefs"] = prefs;

    nlohmann::json statics = nlohmann::json::object();
    for (const auto& v : rt.components().sharedValues()) statics[v.name] = jsonOf(v.read());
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
            addValues(o, obj);
            objects.push_back(std::move(o));
            return true;
        });
    }
    d["objects"] = std::move(objects);
    return d;
}

std::string dumpText(const nlohmann::json& dump) {
    // Indents by 2 and leaves non-ASCII text unescaped. The default error handler would throw on
    // invalid UTF-8.
    return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
