#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "engine/UiFocus.h"

namespace engine {

struct SceneBuilder {
    std::string name;
    std::function<void(Scene&)> build;
};

// The runtime: scenes by build index, the frame loop, time, delayed calls, routines,
// trigger volumes, and the models the window reads (render, UI, audio).
//
// Structural changes (destroy, loadScene, copyOf, add) are carried out according to the phase:
//   Idle      between frames: before the call returns.
//   InFrame   inside the frame's hooks: a new component gets onCreate at once; a destroyed
//             object is hidden at once and taken out, and a scene load happens, when the frame
//             ends.
//   Building  inside a scene builder: onCreate waits until the whole scene exists, then runs on
//             all of it; destruction and loads wait until the scene is built.
//   Copying   while a template copy is put together: onCreate waits until the copy is whole.
//   Flushing  carrying out what was owed, in this order: onCreate hooks, destruction (onDestroy),
//             the last scene load asked for. A new component gets onCreate at once; whatever
//             else these hooks ask for joins the same flush.
// Every structural call ends in flush(), the one place that carries out what is owed. All of
// it happens on the thread that made the runtime.
class Runtime {
public:
    enum class Phase { Idle, InFrame, Building, Copying, Flushing };

    explicit Runtime(std::filesystem::path prefsFile = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- scenes
    void setBuildList(std::vector<SceneBuilder> list) { buildList_ = std::move(list); }
    const std::vector<SceneBuilder>& buildList() const { return buildList_; }
    // Takes effect after the current frame (at once when no frame is running).
    void loadScene(int buildIndex);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    bool sceneLoadPending() const { return pending_.load >= 0; }
    Phase phase() const { return phase_; }

    // --- objects
    // A copy of `original` (template or not) with copies of all its components; links
    // inside the original point into the copy. Placed at the root of the active scene.
    SceneObject& copyOf(const SceneObject& original);
    SceneObject& copyOf(const SceneObject& original, Vec3 position, Quat rotation);
    // Destroyed at the end of the frame (at once when no frame is running); from now on it is
    // not found or run.
    void destroy(SceneObject& object);
    // Moves a root object into the scene that survives scene loads.
    void markSurvive(SceneObject& object);

    // --- look-ups over the loaded scenes, active objects only, in hierarchy order
    bool forEachActive(const std::function<bool(SceneObject&)>& fn);
    template <class T>
    T* findFirst() {
        const auto& found = typed<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T>
    std::vector<T*> findAll() {
        const auto& found = typed<T>();
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* p : found) out.push_back(static_cast<T*>(p));
        return out;
    }
    SceneObject* findWithTag(const std::string& tag);
    std::vector<SceneObject*> findAllWithTag(const std::string& tag);
    // By name or by "/" path, active objects first, then inactive ones.
    SceneObject* findByName(const std::string& nameOrPath, bool activeOnly = false);

    // --- the frame
    void frame(float unscaledDelta);
    // Set by the window: draws after onAfterUpdate.
    std::function<void(Runtime&)> draw;

    // --- services
    Time& time() { return time_; }
    PreferenceStore& prefs() { return prefs_; }
    Platform& platform() { return platform_; }
    Audio& audio() { return audio_; }
    Assets& assets() { return assets_; }
    RenderSettings& renderSettings() { return render_; }
    // Dust, sparks and flames: stepped each frame before the draw, emptied by a scene load.
    ParticlePool& particles() { return particles_; }
    Input& input() { return input_; }
    Settings& settings() { return settings_; }
    // The component types and class-level values the game registered.
    Registry& components() { return components_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    // The text field that receives typed text (the one last pressed).
    TextInput* focusedInput();
    ButtonFocus& buttonFocus() { return buttonFocus_; }
    // The UI canvas for the screen the game is shown on (see canvasWidthFor); the window
    // sets it from its size before every frame.
    Vec2 canvasSize() const { return canvasSize_; }
    void setScreenSize(int width, int height) { canvasSize_ = {canvasWidthFor(width, height), canvasHeight}; }
    void focus(TextInput* input);

    // --- used by components
    void scheduleCall(Component& c, std::string_view op, float seconds);
    void addRoutine(Component& c, Routine r);
    HandleTable& handles() { return handles_; }

    // Called by SceneObject when a component joins a live object.
    void componentAdded(Component& c);
    // Called on every change that can alter which components run: activation, enabling,
    // objects and components made or destroyed, re-parenting, templates. The frame loop
    // rebuilds its lists of running components only after one.
    void structureChanged() {
        DUSTLINE_ASSERT(handles_.onOwnThread(),
                        "the structure changes only on the runtime's frame-loop thread");
        structureVersion_ = nextStructureVersion();
    }
    // Changes at every such change, and no two runtimes of the process ever share one: a
    // cache of the scene kept outside the runtime is still good while it is equal.
    std::uint64_t structureVersion() const { return structureVersion_; }

private:
    // Components of type T on active objects, in hierarchy order, kept until the next
    // change of structure: the race asks for the same few types every frame.
    template <class T>
    const std::vector<void*>& typed() {
        TypedList& list = typed_[std::type_index(typeid(T))];
        if (!list.built || list.version != structureVersion_) {
            list.items.clear();
            forEachActive([&](SceneObject& o) {
                for (const auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) list.items.push_back(t);
                return true;
            });
            list.version = structureVersion_;
            list.built = true;
        }
        return list.items;
    }
    struct TypedList {
        std::vector<void*> items;
        std::uint64_t version = 0;
        bool built = false;
    };
    std::unordered_map<std::type_index, TypedList> typed_;
    // Active objects in hierarchy order, for the look-ups by tag; same lifetime.
    const std::vector<SceneObject*>& activeObjects();
    std::vector<SceneObject*> activeObjects_;
    std::uint64_t activeObjectsVersion_ = 0;
    bool activeObjectsBuilt_ = false;

    struct Call {
        Handle target;
        std::string op;
        double due;
        long order;
    };
    struct RunningRoutine {
        Handle owner;
        Routine routine;
        long startedIn;  // frame count when it started: its first step ran then
    };
    // A touching pair of colliders, the one earlier in the hierarchy first.
    struct Overlap {
        Handle a, b;
        // The pair without its order, for looking it up.
        std::pair<Handle, Handle> key() const { return b < a ? std::pair{b, a} : std::pair{a, b}; }
    };

    void runFrame(float unscaledDelta);
    void applyInput();
    void startPending();
    void fixedStep();
    void updateTriggers();
    void runCalls();
    void runRoutines();
    void buildScene(int index);
    void sweepDestroyed();
    // Carries out what the phase allows of what is owed (see the rule above).
    void flush();
    void createPending();
    class PhaseScope;
    template <class Fn>
    void eachComponent(Fn fn);
    template <class Fn>
    static bool visitActive(SceneObject& o, Fn& fn);
    void refreshRunLists();

    // First member: the scenes' objects give their slots back while the runtime goes.
    HandleTable handles_;
    std::vector<SceneBuilder> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Phase phase_ = Phase::Idle;
    // What the runtime owes, carried out by flush().
    struct Pending {
        std::vector<Handle> create;  // components waiting for onCreate, in the order added
        bool sweep = false;          // objects marked destroyed are still in their scenes
        int load = -1;               // build index of the scene load asked for last
    };
    Pending pending_;

    Time time_;
    double fixedAccumulator_ = 0.0;
    std::vector<Call> calls_;
    long callOrder_ = 0;
    std::vector<RunningRoutine> routines_;
    std::vector<Overlap> overlaps_;
    Ref<TextInput> focused_;
    ButtonFocus buttonFocus_;
    Vec2 canvasSize_{canvasWidth, canvasHeight};
    std::map<int, Ref<Button>> pointerButtons_;  // the button each finger holds
    static std::uint64_t nextStructureVersion();
    std::uint64_t structureVersion_ = nextStructureVersion();
    std::uint64_t runListsVersion_ = 0;
    std::vector<Component*> runComponents_;  // of active objects, in hierarchy order
    std::vector<BoxCollider*> runColliders_;

    PreferenceStore prefs_;
    Platform platform_;
    Audio audio_;
    Assets assets_;
    RenderSettings render_;
    ParticlePool particles_;
    Input input_;
    Settings settings_;
    Registry components_;
    MainThreadQueue mainThread_;
};

}  // namespace engine
