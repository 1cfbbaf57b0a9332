/*
 * Implements the object tree: activation, re-parenting, transforms and the attaching of
 * components. Ownership runs downwards through unique pointers, while `parent_` and `scene_` point
 * back up and have to be kept in step on every move. World values are worked out on each call by
 * climbing the parents, so nothing needs refreshing when a parent moves.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    handle_ = scene.runtime().handles().add(this);
}

// Components go before children, and the handle is given back last, so it stays in the table while
// both are torn down.
SceneObject::~SceneObject() {
    runtime().structureChanged();
    components_.clear();
    children_.clear();
    HandleTable::remove(handle_);
}

Runtime& SceneObject::runtime() const { return scene_->runtime(); }

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->template_ || o->destroyed_) return false;
    return true;
}

bool SceneObject::isTemplate() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->template_) return true;
    return false;
}

void SceneObject::markTemplate() {
    template_ = true;
    runtime().structureChanged();
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    runtime().structureChanged();
    // Hooks run only if the effective state changes. Switching on a child under an inactive parent
    // gives false before and false after, so no `onEnable` is called yet; it comes when the parent
    // is switched on.
    bool was = activeInHierarchy();
    active_ = on;
    bool now = activeInHierarchy();
    if (was != now) notifyActivation(now);
}

void SceneObject::notifyActivation(bool nowActive) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.enabled()) continue;
        if (nowActive)
            c.onEnable();
        else
            c.onDisable();
    }
    // A child switched off itself was inactive before and stays so, which means its whole subtree
    // is skipped.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->notifyActivation(nowActive);
}

SceneObject* SceneObject::child(std::string_view childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

void SceneObject::setParent(SceneObject* newParent) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under itself
    runtime().structureChanged();
    // Holds ownership while the object is in neither list; erasing the old slot without this would
    // destroy the object in the middle of its own method.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->take(*this);
    }
    parent_ = newParent;
    if (newParent) {
        // The whole subtree has to follow, since each object stores its own scene pointer.
        if (&newParent->scene() != scene_) setSceneRecursive(newParent->scene());
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->put(std::move(self));
    }
}

void SceneObject::setSceneRecursive(Scene& s) {
    scene_ = &s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

std::string SceneObject::path() const {
    std::string p = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Mat4 SceneObject::worldMatrix() const {
    // translation * rotation * scale, set straight into its columns: the products of the
    // three matrices only add zeros to these
    Mat4 m = glm::mat4_cast(local.rotation);
    m[0] *= local.scale.x;
    m[1] *= local.scale.y;
    m[2] *= local.scale.z;
    m[3] = Vec4(local.position, 1.0f);
    return parent_ ? parent_->worldMatrix() * m : m;
}

Vec3 SceneObject::position() const {
    return parent_ ? Vec3(parent_->worldMatrix() * Vec4(local.position, 1.0f)) : local.position;
}

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * local.rotation : local.rotation; }

// Multiplies axis by axis and ignores rotation: a parent scale of (2, 1, 1) and a local one of (3,
// 1, 1) give (6, 1, 1). Under rotated, unevenly scaled parents this is only an approximation.
Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * local.scale : local.scale; }

void SceneObject::setPosition(Vec3 world) {
    // Brings the world point into the parent's space: with an unrotated, unscaled parent at x =
    // 10, world x = 12 is stored as local x = 2.
    local.position = parent_ ? Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(world, 1.0f)) : world;
}

void SceneObject::setRotation(Quat world) {
    local.rotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    // The owner and the handle must be set before `componentAdded`, which may run `onCreate` at
    // once.
    Component& c = *component;
    c.object_ = this;
    c.handle_ = runtime().handles().add(&c);
    components_.push_back(std::move(component));
    runtime().componentAdded(c);
}

}  // namespace engine
