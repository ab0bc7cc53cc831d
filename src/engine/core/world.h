// The World: every object of the running game, the frame loop, the clock, the coroutine scheduler and
// the queue of calls by name, the scene manager and the registry of templates.
//
// One World is current at a time (the one constructed last and still alive); the static helpers game
// code uses (Instantiate, Destroy, FindWithTag, Time, Random...) act on it.
//
// One frame (Frame):
//   1. pending Starts of components that came alive since the last frame
//   2. fixed steps, as many as fit in scaled time: FixedUpdate, systems' AfterFixedUpdate (physics),
//      fixed-step waits
//   3. systems' ProcessInput (input and user-interface events)
//   4. Start of new components, Update, coroutine resumptions, due calls by name, LateUpdate
//   5. systems' Render, end-of-frame waits
//   6. destructions and the scene load requested during the frame
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/invoke_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"

namespace tw {

// Logs an exception that escaped a hook or a call by name, naming the component's object.
void LogHookError(const Component* c, const char* what, const char* message);

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; nullptr when none exists.
    static World* Current();

    // ---- creation and destruction
    // A new active root (or child of `parent`) object, in the scene.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep copy of `original` (a template or a scene object) with components and field values;
    // references into the copied tree point at the copies. The copy is named original.name + "(Clone)";
    // an active copy runs Awake and OnEnable inside the call.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame (after `delay` scaled seconds if given).
    void Destroy(Object* target, float delay = 0);
    // At once: for tear-down and tests, never from inside a traversal of the object.
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* root);

    // ---- lookups (active objects only unless stated; hierarchy order, roots in scene order)
    GameObject* FindWithTag(std::string_view tag);
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // "A/B/C" (or "/A/B/C": the root must be named A): active objects only.
    GameObject* Find(std::string_view path);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Every scene object in hierarchy order (inactive included).
    std::vector<GameObject*> AllObjects() const;
    // A stamp that moves whenever FindGameObjectsWithTag(tag) may give another answer, or anything below
    // the objects it gives may have changed (their descendants, components and active flags): stamps are
    // unique across worlds, so an equal stamp means an equal answer. For callers that keep what they derive
    // from a tag's objects (every rail vehicle gathers the same rail data when it wakes).
    std::uint64_t TagRevision(std::string_view tag) const;
    const std::vector<Transform*>& RootTransforms() const { return roots_; }

    // ---- time and the frame loop
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // Runs one frame of `realSeconds` real time.
    void Frame(double realSeconds);
    // Calls every active FixedUpdate once, as a fixed step does, without the rest of the step (for
    // benchmarks of the per-step work).
    void DispatchFixedUpdate();
    // Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0);
    Pcg32& random() { return random_; }

    Scheduler& scheduler() { return scheduler_; }
    InvokeQueue& invokes() { return invokes_; }
    SceneManager& scenes() { return scenes_; }
    Templates& templates() { return templates_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T>
    T* GetSystem() const;
    // The current world's system of type T, cached until any world's systems change (hot paths such
    // as ray casts and audio calls go through here).
    template <class T>
    static T* CurrentSystem();

    // Raises OnApplicationQuit on every awoken component, once per world: the front ends call it at a
    // normal exit, before the world is torn down. Later calls do nothing.
    void Quit();
    bool quitRaised() const { return quitRaised_; }

    // ---- used by the rest of the core
    void Reparent(GameObject* child, GameObject* parent, bool worldPositionStays);
    void SetSiblingIndex(GameObject* object, int index);
    void SetActive(GameObject* object, bool active);
    void SetEnabled(Component* component, bool enabled);
    Component* AttachComponent(GameObject* object, std::unique_ptr<Component> c);
    void TagChanged(GameObject* object, const std::string& oldTag);
    // Templates: objects outside the scene, never awoken, never found by lookups.
    GameObject* CreateTemplateObject(std::string name, Transform* parent = nullptr);
    // Moves a template tree into the scene as a root and activates it (scene loading).
    void AdoptTemplate(GameObject* root);
    // The same for several roots: all join the scene first, then all are activated in order.
    void AdoptTemplates(const std::vector<GameObject*>& roots);
    // Runs `fn` and logs anything it throws, naming `what`.
    template <class Fn>
    void Guard(const Component* c, const char* what, Fn&& fn);
    // Whether the end-of-frame tear-down has started (destructions run there).
    bool inFrameEnd() const { return inFrameEnd_; }

private:
    friend class SceneManager;
    struct DispatchList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        void Add(Component* c, int& slot);
        void Remove(int& slot);
        void Compact(int which);
    };

    GameObject* CloneDetached(const GameObject& original);
    GameObject* PlaceClone(GameObject* root, GameObject* parent, const glm::vec3* position,
                           const glm::quat* rotation);
    void Activate(GameObject* root);
    void Deactivate(GameObject* root, bool destroying);
    void ComeAlive(Component* c);
    void GoDormant(Component* c);
    void RunPendingStarts();
    void Dispatch(DispatchList& list, int which, void (Component::*hook)());
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void MarkDestroy(GameObject* object);
    void Own(std::unique_ptr<GameObject> object);
    void Disown(GameObject* object);
    void RemoveFromParentList(GameObject* object);
    void InsertRootOrChild(GameObject* object, GameObject* parent);
    void EnsureOrder() const;
    void NoteInserted(GameObject* object);
    void CollectPreorder(Transform* t, std::vector<GameObject*>& out) const;
    void RecomputeActive(GameObject* object, bool parentActive, std::vector<GameObject*>& turnedOn,
                         std::vector<GameObject*>& turnedOff, bool top = true);
    void DestroyAllForShutdown();
    // Moves the stamp of `object`'s tag and of every tag above it (TagRevision).
    void TouchTags(const GameObject* object);
    void TouchTag(const std::string& tag);
    void InvalidateOrder() const;
    // A new stamp from the counter all worlds share.
    static std::uint64_t NextTagStamp();

    World* previous_ = nullptr;
    Clock clock_;
    Pcg32 random_;
    Scheduler scheduler_;
    InvokeQueue invokes_;
    SceneManager scenes_;
    Templates templates_;
    std::vector<EngineSystem*> systems_;
    // Bumped, across all worlds, whenever a world is made or its systems change.
    static std::uint64_t systemsGeneration_;
    std::uint64_t systemsVersion_ = 0;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<Transform*> roots_;
    std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;
    // Hierarchy order numbers (on each object): extended when a subtree is appended at the end of the
    // hierarchy, rebuilt at the next lookup after any other insertion or move.
    mutable bool orderValid_ = false;
    mutable std::uint64_t nextOrder_ = 0;
    // TagRevision: per tag, and for the hierarchy order as a whole; both drawn from one counter shared
    // by all worlds. A tag never touched reads the world's own first stamp.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::uint64_t, TagHash, std::equal_to<>> tagStamps_;
    std::uint64_t firstStamp_ = 0;
    mutable std::uint64_t orderStamp_ = 0;

    DispatchList lists_[3];
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct DelayedDestroy {
        double when;
        std::uint64_t seq;
        ObjectId target;
        bool operator>(const DelayedDestroy& o) const { return when != o.when ? when > o.when : seq > o.seq; }
    };
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<DelayedDestroy>> delayed_;
    std::uint64_t delayedSeq_ = 0;
    bool inFrameEnd_ = false;
    bool quitRaised_ = false;
    bool shuttingDown_ = false;
};

// ---- static helpers on the current world
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
void Destroy(Object* target, float delay = 0);
void DontDestroyOnLoad(GameObject* root);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

// ---- templates
template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    for (Transform* r : roots_)
        for (T* c : r->gameObject()->GetComponentsInChildren<T>(includeInactive))
            if (includeInactive || c->enabled()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Transform* r : roots_)
        for (T* c : r->gameObject()->GetComponentsInChildren<T>(includeInactive))
            if (includeInactive || c->enabled()) out.push_back(c);
    return out;
}

template <class T>
T* World::GetSystem() const {
    for (EngineSystem* s : systems_)
        if (T* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
}

template <class T>
T* World::CurrentSystem() {
    static std::uint64_t cachedVersion = 0;
    static T* cached = nullptr;
    World* w = Current();
    if (!w) return nullptr;
    if (w->systemsVersion_ != cachedVersion) {
        cached = w->GetSystem<T>();
        cachedVersion = w->systemsVersion_;
    }
    return cached;
}

template <class Fn>
void World::Guard(const Component* c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogHookError(c, what, e.what());
    } catch (...) {
        LogHookError(c, what, "unknown exception");
    }
}

}  // namespace tw
