/*
 * Holds a scene's root objects and hands whole trees in and out, so that an object can move
 * between scenes without being rebuilt. Every change to the roots tells the runtime first, which
 * makes its cached lists of running objects stale.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

// A parent decides the scene: the new object joins `parent->scene()`, even when that is another
// scene than this one.
SceneObject& Scene::create(std::string name, SceneObject* parent) {
    runtime_->structureChanged();
    if (parent) {
        auto obj = std::make_unique<SceneObject>(parent->scene(), std::move(name));
        obj->parent_ = parent;
        SceneObject& ref = *obj;
        parent->children_.push_back(std::move(obj));
        return ref;
    }
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    roots_.push_back(std::move(obj));
    return ref;
}

static bool visit(SceneObject& o, const std::function<bool(SceneObject&)>& fn) {
    if (!fn(o)) return false;
    const auto& ch = o.children();
    // Indexed, with the size read again each round, because `fn` may add children and so
    // reallocate the vector under an iterator.
    for (std::size_t i = 0; i < ch.size(); ++i)
        if (!visit(*ch[i], fn)) return false;
    return true;
}

bool Scene::forEach(const std::function<bool(SceneObject&)>& fn) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!visit(*roots_[i], fn)) return false;
    return true;
}

// Gives null when `root` is not among this scene's roots.
std::unique_ptr<SceneObject> Scene::take(SceneObject& root) {
    runtime_->structureChanged();
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::put(std::unique_ptr<SceneObject> root) {
    runtime_->structureChanged();
    root->parent_ = nullptr;
    root->setSceneRecursive(*this);
    roots_.push_back(std::move(root));
}

}  // namespace engine
