/*
 * A named tree of objects that belongs to one runtime. Roots are owned here and deeper objects by
 * their parents, so dropping a scene drops everything below it.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    // Depth first in hierarchy order; `fn` returns false to stop.
    bool forEach(const std::function<bool(SceneObject&)>& fn) const;

private:
    friend class SceneObject;
    friend class Runtime;
    // The caller owns the tree between `take` and `put`; until `put`, its objects still point to
    // the old scene.
    std::unique_ptr<SceneObject> take(SceneObject& root);
    void put(std::unique_ptr<SceneObject> root);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    // The order is the hierarchy order that `forEach` follows.
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
