/*
 * A node of the scene tree, with a local transform, child objects and components that give it
 * behaviour. Components come in through `add`, which builds one and passes it to `attach` to be
 * owned and announced to the runtime. The searches by type rely on `dynamic_cast`, so asking for a
 * base class also finds components derived from it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Scene;
class Runtime;

struct Transform {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    Transform local;

    Handle handle() const { return handle_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    // Active flag of its own, and active counting its parents.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool destroyed() const { return destroyed_; }
    // Template objects are never run, found, drawn or touched by triggers; copies are.
    bool isTemplate() const;
    void markTemplate();

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* child(std::string_view childName) const;
    // Re-parents this object (null: to its scene's root), keeping its local transform.
    void setParent(SceneObject* newParent);
    // Path from the scene root with "/" between names.
    std::string path() const;

    Mat4 worldMatrix() const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 forward() const { return rotation() * Vec3(0.0f, 0.0f, 1.0f); }
    Vec3 right() const { return rotation() * Vec3(1.0f, 0.0f, 0.0f); }
    Vec3 up() const { return rotation() * Vec3(0.0f, 1.0f, 0.0f); }

    template <class T, class... Args>
    T& add(Args&&... args) {
        // The reference stays good after the move, because only the pointer changes hands.
        // `onCreate` may already have run when `add` returns, so what it needs should go in
        // through the constructor arguments.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> component);

    template <class T>
    T* get() const {
        // With several matches, the one attached first wins.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This object first, then its children depth first, inactive ones included.
    template <class T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out) const {
        // Appends without clearing `out`, so one vector can gather from several objects.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->collectInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class Fn>
    void forEachSelfAndChildren(Fn fn) {
        // `fn` is copied again for each child, so a callable that counts or collects must hold its
        // results by reference.
        fn(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachSelfAndChildren(fn);
    }

private:
    friend class Scene;
    friend class Runtime;
    void setSceneRecursive(Scene& s);
    void notifyActivation(bool nowActive);

    Scene* scene_;
    // Not owning; null for a root. It must name the object whose `children_` holds this one.
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Handle handle_;
    bool active_ = true;
    // This flag and `template_` are looked up through the parents, so setting one on an object
    // takes its whole subtree out of the active objects without touching the children.
    bool destroyed_ = false;
    bool template_ = false;
};

// Defined here because it needs the full `SceneObject`. It works only after `attach` has set
// `object_`, so not in a component's constructor.
template <class T>
T* Component::get() const {
    return object_->get<T>();
}

}  // namespace engine
