/*
 * Carries objects and components through their life in a world: creation, joining the hierarchy,
 * waking, the per-frame hooks and going dormant. `owned_` holds the objects; `roots_` and the
 * children lists hold plain pointers that give the tree its shape. A change of activity first
 * settles the flags of the whole subtree and gathers the changed objects, and runs hooks after
 * that, so a hook sees a consistent tree. ComeAlive queues a component for Start or, if it has
 * started, enters it in the dispatch lists, and Frame drains the queue and walks the lists in a
 * fixed order. Hooks may create, disable or move things while a list is walked, which is why the
 * loops go by index and re-check state after each call.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_set>

#include "engine/core/log.h"

namespace tw {
namespace {
// Top of a stack of worlds linked through `previous_`: the constructor pushes, and the destructor
// pops if its world is on top.
World* g_current = nullptr;

// These values index `lists_`, `kListHook` and each component's `dispatchSlot_` alike, so the
// order must agree in all three.
enum ListIndex { kFixed = 0, kUpdate = 1, kLate = 2 };
constexpr double kMaxTimeScale = 100.0;
constexpr std::uint32_t kListHook[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
}  // namespace

// Works with a null component and with one that has no object yet. A message "boom" from the
// Update of type Spinner on object Wheel reads: boom (in Spinner.Update of "Wheel").
void LogHookError(const Component* c, const char* what, const char* message) {
    std::string who = c && c->gameObject() ? c->gameObject()->name : std::string("?");
    const TypeInfo* t = c ? c->typeInfo() : nullptr;
    Log::Error(std::string(message) + " (in " + (t ? t->name : std::string("component")) + "." + what +
               " of \"" + who + "\")");
}

// Incremented before use, so no world holds version 0, the value with which the cache in
// CurrentSystem starts out.
std::uint64_t World::systemsGeneration_ = 0;

// The four members receive a reference to a world still under construction: `systems_`, `owned_`
// and the lists are declared after them and do not exist yet when their constructors run.
World::World() : scheduler_(*this), invokes_(*this), scenes_(*this), templates_(*this) {
    firstStamp_ = orderStamp_ = NextTagStamp();
    systemsVersion_ = ++systemsGeneration_;
    previous_ = g_current;
    g_current = this;
}

// Systems are not owned by the world and may die before it. Whichever goes first clears the link,
// here or in ~World.
EngineSystem::~EngineSystem() {
    if (attachedTo_) attachedTo_->RemoveSystem(this);
}

World::~World() {
    shuttingDown_ = true;
    DestroyAllForShutdown();
    // A system that outlives the world would otherwise call RemoveSystem on freed memory from its
    // own destructor.
    for (EngineSystem* s : systems_) s->attachedTo_ = nullptr;
    if (g_current == this) g_current = previous_;
    // The world that is current again gets a new version, which makes CurrentSystem look its
    // systems up afresh.
    if (g_current) g_current->systemsVersion_ = ++systemsGeneration_;
}

World* World::Current() {
    return g_current;
}

// ---------------------------------------------------------------- ownership and hierarchy lists
void World::Own(std::unique_ptr<GameObject> object) {
    // The object remembers its index, so Disown finds it without a search.
    object->ownerSlot_ = owned_.size();
    owned_.push_back(std::move(object));
}

// Constant-time removal: the last object moves into the gap. With four objects, disowning slot 1
// moves the object from slot 3 to slot 1 and sets its `ownerSlot_` to 1. The order of `owned_` is
// not kept.
void World::Disown(GameObject* object) {
    std::size_t slot = object->ownerSlot_;
    // Held aside until `owned_` and the slots agree again, so that destructors run against a
    // consistent list.
    std::unique_ptr<GameObject> doomed = std::move(owned_[slot]);
    if (slot + 1 != owned_.size()) {
        owned_[slot] = std::move(owned_.back());
        owned_[slot]->ownerSlot_ = slot;
    }
    owned_.pop_back();
    doomed.reset();
}

void World::RemoveFromParentList(GameObject* object) {
    // Must come before the parent link is cleared, since the tags above are reached through it.
    TouchTags(object);
    Transform* t = object->transform();
    auto& list = t->parent_ ? t->parent_->children_ : roots_;
    // A template root stands in no list, so there is nothing to take out. Order numbers stay as
    // they are: a removal leaves a gap, but the rest still ascend.
    if (t->parent_ || !object->isTemplate_) {
        auto it = std::find(list.begin(), list.end(), t);
        if (it != list.end()) list.erase(it);
    }
    t->parent_ = nullptr;
}

void World::InsertRootOrChild(GameObject* object, GameObject* parent) {
    Transform* t = object->transform();
    if (parent) {
        t->parent_ = parent->transform();
        parent->transform()->children_.push_back(t);
    } else if (!object->isTemplate_) {
        roots_.push_back(t);
    }
    t->dirty_ = false;
    t->Invalidate();
    // Templates stay out of the hierarchy numbering; AdoptTemplates numbers them when they join
    // the scene.
    if (!object->isTemplate_) {
        NoteInserted(object);
        TouchTags(object);
    }
}

void World::NoteInserted(GameObject* object) {
    if (!orderValid_) return;
    // Appended at the very end of the hierarchy: the new subtree takes numbers after all others, and
    // everything else keeps its numbers. Anywhere else the order is rebuilt at the next lookup.
    for (Transform* t = object->transform(); t; t = t->parent_) {
        // Every ancestor must be the last of its siblings too. With roots A (0) and B (1), a child
        // added to B takes 2, but a child added to A would belong between 0 and 1, so the order is
        // dropped.
        const auto& siblings = t->parent_ ? t->parent_->children_ : roots_;
        if (siblings.empty() || siblings.back() != t) {
            InvalidateOrder();
            return;
        }
    }
    std::vector<GameObject*> tree;
    CollectPreorder(object->transform(), tree);
    for (GameObject* g : tree) g->hierarchyOrder_ = nextOrder_++;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* g = owned.get();
    Own(std::move(owned));
    GameObject* p = parent ? parent->gameObject() : nullptr;
    // Set before the insertion, which reads the flag to decide on `roots_` and numbering. A child
    // of a template becomes a template itself.
    g->isTemplate_ = p && p->isTemplate_;
    InsertRootOrChild(g, p);
    // The flag is set directly, without Activate; AttachComponent reads it later to decide whether
    // a new component wakes at once.
    g->activeInHierarchy_ = !g->isTemplate_ && (p ? p->activeInHierarchy_ : true);
    return g;
}

GameObject* World::CreateTemplateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* g = owned.get();
    Own(std::move(owned));
    g->isTemplate_ = true;
    // Without a parent the object enters no list at all and is reachable through `owned_` and the
    // returned pointer.
    InsertRootOrChild(g, parent ? parent->gameObject() : nullptr);
    return g;
}

void World::AdoptTemplate(GameObject* root) {
    AdoptTemplates({root});
}

void World::AdoptTemplates(const std::vector<GameObject*>& roots) {
    // Every root joins the scene before any of them wakes, so an Awake sees the whole scene.
    std::vector<GameObject*> adopted;
    for (GameObject* root : roots) {
        // Accepts whole template trees: a template with a parent is skipped. A root given twice is
        // skipped the second time, as its flag is already cleared.
        if (!root || !root->isTemplate_ || root->transform()->parent_) continue;
        std::vector<GameObject*> tree;
        CollectPreorder(root->transform(), tree);
        for (GameObject* g : tree) {
            g->isTemplate_ = false;
            if (!g->tag_.empty()) tagIndex_[g->tag_].push_back(g);
        }
        // NoteInserted tests whether the root is the last in `roots_`, so it has to be there
        // first.
        roots_.push_back(root->transform());
        NoteInserted(root);
        adopted.push_back(root);
    }
    std::vector<GameObject*> on, off;
    // Flags of all the roots are settled before the first hook runs. Activate then checks each
    // object again, since an earlier Awake may have switched it off.
    for (GameObject* root : adopted) RecomputeActive(root, true, on, off);
    for (GameObject* g : on) Activate(g);
}

// Parent first, then each child's subtree in sibling order; this sequence is what the lookups call
// hierarchy order.
void World::CollectPreorder(Transform* t, std::vector<GameObject*>& out) const {
    out.push_back(t->gameObject());
    for (Transform* c : t->children_) CollectPreorder(c, out);
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (Transform* r : roots_) CollectPreorder(r, out);
    return out;
}

void World::EnsureOrder() const {
    if (orderValid_) return;
    std::uint64_t n = 0;
    // Numbering restarts at 0, which also closes the gaps left by removals.
    for (GameObject* g : AllObjects()) g->hierarchyOrder_ = n++;
    nextOrder_ = n;
    orderValid_ = true;
}

void World::Reparent(GameObject* child, GameObject* parent, bool worldPositionStays) {
    Transform* t = child->transform();
    if ((parent ? parent->transform() : nullptr) == t->parent_) return;
    // Hanging an object below its own descendant would cut a loop out of the tree, and the
    // recursive walks would not end.
    if (parent && parent->transform()->IsChildOf(t)) {
        Log::Error("SetParent: \"" + parent->name + "\" is inside \"" + child->name + "\"");
        return;
    }
    // Detaching passes this check: a template child moved to no parent becomes a template root,
    // outside `roots_`.
    if (parent && parent->isTemplate_ != child->isTemplate_) {
        Log::Error("SetParent: a template and a scene object cannot be joined");
        return;
    }
    // The world pose depends on the parent chain, so it is read before the links change.
    glm::vec3 pos = t->position();
    glm::quat rot = t->rotation();
    glm::vec3 scale = t->lossyScale();
    RemoveFromParentList(child);
    InsertRootOrChild(child, parent);
    // Otherwise the local values stay, and the object jumps to the same offset under its new
    // parent.
    if (worldPositionStays) {
        if (parent) {
            Transform* pt = parent->transform();
            // Solves for the local pose that gives the old world pose. Under an unrotated parent
            // at x = 10 with scale 2, a child at world x = 14 with world scale 4 gets local x 2
            // and local scale 2. Along an axis where the parent's scale is 0 no such scale exists,
            // and the world scale is used as it is.
            t->localPosition_ = glm::vec3(pt->worldToLocalMatrix() * glm::vec4(pos, 1.0f));
            t->localRotation_ = glm::normalize(glm::inverse(pt->rotation()) * rot);
            glm::vec3 ps = pt->lossyScale();
            t->localScale_ =
                glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                          ps.z != 0 ? scale.z / ps.z : scale.z);
        } else {
            t->localPosition_ = pos;
            t->localRotation_ = rot;
            t->localScale_ = scale;
        }
        t->dirty_ = false;
        t->Invalidate();
    }
    if (child->isTemplate_) return;
    std::vector<GameObject*> on, off;
    RecomputeActive(child, parent ? parent->activeInHierarchy_ : true, on, off);
    for (GameObject* g : off) Deactivate(g, false);
    for (GameObject* g : on) Activate(g);
}

void World::SetSiblingIndex(GameObject* object, int index) {
    Transform* t = object->transform();
    if (object->isTemplate_ && !t->parent_) return;
    auto& list = t->parent_ ? t->parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), t);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the size is the last valid position. Of three siblings two
    // remain, and index 99 becomes 2, the end; a negative index becomes 0.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, t);
    InvalidateOrder();
}

// ---------------------------------------------------------------- activation and lifecycle
void World::RecomputeActive(GameObject* object, bool parentActive, std::vector<GameObject*>& turnedOn,
                            std::vector<GameObject*>& turnedOff, bool top) {
    // Changes flags and gathers objects, parents before children, but runs no hooks. A child
    // switched off itself stays off when its parent turns on, and the walk stops there.
    bool now = parentActive && object->activeSelf_ && !object->isTemplate_;
    if (now == object->activeInHierarchy_) return;  // the subtree below is unchanged too
    object->activeInHierarchy_ = now;
    // This object's tag, and (once, from the top of the change) the tags above it.
    if (top)
        TouchTags(object);
    else if (!object->tag_.empty())
        TouchTag(object->tag_);
    (now ? turnedOn : turnedOff).push_back(object);
    for (Transform* c : object->transform_.children_)
        RecomputeActive(c->gameObject(), now, turnedOn, turnedOff, false);
}

void World::SetActive(GameObject* object, bool active) {
    if (object->activeSelf_ == active) return;
    object->activeSelf_ = active;
    // A template just stores the flag, and AdoptTemplates applies it when the tree enters the
    // scene.
    if (object->isTemplate_) return;
    Transform* p = object->transform_.parent_;
    std::vector<GameObject*> on, off;
    RecomputeActive(object, p ? p->gameObject()->activeInHierarchy_ : true, on, off);
    for (GameObject* g : off) Deactivate(g, false);
    for (GameObject* g : on) Activate(g);
}

void World::Activate(GameObject* g) {
    // Components may be added while this runs; index, and re-check the object each time.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        // An Awake or OnEnable run by this loop may have switched the object off again.
        if (!g->activeInHierarchy_) return;
        Component* c = g->components_[i].get();
        if (c->destroyPending_ && inFrameEnd_) continue;
        if (!c->awoken_) {
            // Marked before the call, so that a hook which activates the object again does not run
            // Awake twice.
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
            // Awake may have removed this component or shifted the list. The pointers are compared
            // without touching `c`, which may be gone.
            if (i >= g->components_.size() || g->components_[i].get() != c) continue;
        }
        // `enabledState_` may already be set if Awake itself toggled the component.
        if (c->enabled_ && !c->enabledState_ && g->activeInHierarchy_) ComeAlive(c);
    }
}

void World::Deactivate(GameObject* g, bool /*destroying*/) {
    // Coroutines end with the object's activity. Disabling a single component goes through
    // GoDormant alone, which does not stop them.
    scheduler_.StopAllOnObject(g->id());
    for (std::size_t i = 0; i < g->components_.size(); ++i) GoDormant(g->components_[i].get());
    for (EngineSystem* s : systems_) s->OnObjectDeactivated(*g);
}

void World::ComeAlive(Component* c) {
    // `enabled_` is what was asked for, `enabledState_` whether OnEnable is in effect. The state
    // and the lists are updated before the hook, so an OnEnable that disables its own component
    // finds everything in place for GoDormant to undo.
    c->enabledState_ = true;
    if (c->started_) {
        for (int w = 0; w < 3; ++w)
            if (c->hooks_ & kListHook[w]) lists_[w].Add(c, c->dispatchSlot_[w]);
    } else {
        // A component switched on, off and on again before its Start is queued twice;
        // RunPendingStarts drops the second entry by `started_`.
        pendingStart_.push_back(Ref<Component>(c));
    }
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
}

void World::GoDormant(Component* c) {
    // Keeps OnDisable paired with an earlier OnEnable: a component that never came alive gets
    // neither.
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    for (int w = 0; w < 3; ++w)
        if (c->dispatchSlot_[w] >= 0) lists_[w].Remove(c->dispatchSlot_[w]);
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::SetEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    GameObject* g = c->owner_;
    // On an inactive object the wish is just recorded; Activate acts on it later.
    if (!g || !g->activeInHierarchy_) return;
    if (enabled) {
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        // Awake may have disabled the component again or already brought it alive, so both flags
        // are read anew.
        if (c->enabled_ && !c->enabledState_) ComeAlive(c);
    } else {
        GoDormant(c);
    }
}

Component* World::AttachComponent(GameObject* g, std::unique_ptr<Component> owned) {
    Component* c = owned.get();
    c->owner_ = g;
    TouchTags(g);
    // Needs the component while `owned` still holds it, before the move on the next line.
    g->NoteComponentKind(*owned);
    g->components_.push_back(std::move(owned));
    // On an inactive object or a template, Awake waits for Activate. Here it runs before the
    // caller gets the pointer back, so fields the caller sets afterwards are not visible to it.
    if (g->activeInHierarchy_) {
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
        if (c->enabled_ && !c->enabledState_ && g->activeInHierarchy_) ComeAlive(c);
    }
    return c;
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // Starts that bring further components alive fill the emptied queue, not the batch being
        // walked. The outer loop then runs those too within the same call.
        batch.swap(pendingStart_);
        for (const Ref<Component>& r : batch) {
            Component* c = r.get();
            // Skips destroyed components, duplicates and those disabled meanwhile; ComeAlive
            // queues the last kind again when they are enabled.
            if (!c || c->started_ || !c->enabledState_) continue;
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
            // Start may have destroyed or disabled its component. It may also have toggled it, in
            // which case ComeAlive has already filled the slots, and a second entry would make the
            // hook run twice per pass.
            if (r.get() && c->enabledState_)
                for (int w = 0; w < 3; ++w)
                    if ((c->hooks_ & kListHook[w]) && c->dispatchSlot_[w] < 0)
                        lists_[w].Add(c, c->dispatchSlot_[w]);
        }
    }
}

// ---------------------------------------------------------------- dispatch
void World::DispatchList::Add(Component* c, int& slot) {
    // `slot` is the component's own field, through which GoDormant later finds the entry.
    slot = int(items.size());
    items.push_back(c);
}

void World::DispatchList::Remove(int& slot) {
    // Leaves a hole instead of erasing, so that the slots of others and the index of a running
    // Dispatch stay valid.
    items[std::size_t(slot)] = nullptr;
    ++holes;
    slot = -1;
}

// Closes the holes, keeps the order and rewrites the slots: [a, hole, b, hole] becomes [a, b], and
// b's slot goes from 2 to 1. Entries move, so this must wait until the walk over the list is over.
void World::DispatchList::Compact(int which) {
    std::size_t out = 0;
    for (Component* c : items)
        if (c) {
            c->dispatchSlot_[which] = int(out);
            items[out++] = c;
        }
    items.resize(out);
    holes = 0;
}

void World::Dispatch(DispatchList& list, int which, void (Component::*hook)()) {
    // Components lie scattered in memory, and on a large scene each call would start by waiting for its
    // own and its object's: the first lines of a component some places ahead are fetched while this one
    // runs, and, once that component is in the cache, the lines of its object (with the transform).
    constexpr std::size_t kAhead = 12, kObjectAhead = 6, kLines = 5;
    // Fixed at the start: components added during the pass land beyond `n` and wait for the next
    // one. Adding may reallocate `items`, hence the access by index.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (const auto* ahead = reinterpret_cast<const char*>(list.items[i + kAhead]))
                for (std::size_t line = 0; line < kLines; ++line) __builtin_prefetch(ahead + 64 * line);
        if (i + kObjectAhead < n)
            if (const Component* ahead = list.items[i + kObjectAhead])
                if (const auto* object = reinterpret_cast<const char*>(ahead->owner_))
                    for (std::size_t line = 0; line < kLines; ++line) __builtin_prefetch(object + 64 * line);
        Component* c = list.items[i];
        if (!c) continue;
        // A std::exception from one component is logged, and the pass goes on with the next.
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            LogHookError(c,
                         which == kFixed    ? "FixedUpdate"
                         : which == kUpdate ? "Update"
                                            : "LateUpdate",
                         e.what());
        }
    }
    // Compacting waits until a quarter of the entries are holes: 25 of 100 trigger it, 24 do not.
    if (list.holes > 0 && list.holes * 4 >= list.items.size()) list.Compact(which);
}

void World::DispatchFixedUpdate() {
    Dispatch(lists_[kFixed], kFixed, &Component::FixedUpdate);
}

void World::Frame(double realSeconds) {
    Clock& k = clock_;
    // A negative time still runs a whole frame, with no time passing.
    if (realSeconds < 0) realSeconds = 0;
    // The unscaled clock takes all the real time, the game clock at most `maximumDeltaTime` of it
    // before scaling. With a limit of 0.1 and a scale of 2, a frame of 1 s adds 1 s here and 0.2 s
    // there.
    k.unscaledDeltaTime = realSeconds;
    k.unscaledTime += realSeconds;
    // A huge time scale would ask for more fixed steps than a frame can run; beyond 100× the game
    // time simply runs no faster.
    k.deltaTime = std::min(realSeconds, k.maximumDeltaTime) * std::min(k.timeScale, kMaxTimeScale);
    k.time += k.deltaTime;
    ++k.frameCount;

    RunPendingStarts();
    // Fixed steps catch up with scaled time; the tolerance keeps 0.02 s steps from slipping a frame
    // through accumulated rounding.
    while (k.fixedTime + k.fixedDeltaTime <= k.time + 1e-9) {
        // Advanced before the hooks, so they read the time at the end of their step. From 0 with
        // steps of 0.02, a game time of 0.05 gives two steps and leaves 0.01 for later frames.
        k.fixedTime += k.fixedDeltaTime;
        k.inFixedStep = true;
        Dispatch(lists_[kFixed], kFixed, &Component::FixedUpdate);
        for (EngineSystem* s : systems_) s->AfterFixedUpdate();
        scheduler_.RunFixedWaits();
        // Cleared before the pending Starts, which therefore run outside the fixed step but in
        // time to join the next one.
        k.inFixedStep = false;
        RunPendingStarts();
    }
    for (EngineSystem* s : systems_) s->ProcessInput();
    // Components brought alive by input handling get their Start before this frame's Update. Those
    // that come alive from Update onwards wait for the next frame.
    RunPendingStarts();
    Dispatch(lists_[kUpdate], kUpdate, &Component::Update);
    scheduler_.RunFrameWaits();
    invokes_.RunDue();
    Dispatch(lists_[kLate], kLate, &Component::LateUpdate);
    for (EngineSystem* s : systems_) s->Render();
    scheduler_.RunEndOfFrame();

    // While this is set, Activate passes over components already marked for destruction.
    inFrameEnd_ = true;
    ProcessDestroyQueue();
    scenes_.ProcessPending();
    // A second pass, so that destructions queued during the scene change also happen in this
    // frame.
    ProcessDestroyQueue();
    inFrameEnd_ = false;
}

void World::Advance(double seconds, double frameSeconds) {
    if (frameSeconds <= 0) frameSeconds = 1.0 / 60.0;
    // The count is rounded once instead of summing frame times: 1 s at 1/60 gives 60 frames, and
    // less than half a frame gives none.
    long long frames = std::llround(seconds / frameSeconds);
    for (long long i = 0; i < frames; ++i) Frame(frameSeconds);
}

void World::AddSystem(EngineSystem* system) {
    // Adding a system twice has no effect. The order of adding is the order in which Frame calls
    // the systems.
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    // A system belongs to one world at a time, so it leaves its former world first.
    if (system->attachedTo_ && system->attachedTo_ != this) system->attachedTo_->RemoveSystem(system);
    systems_.push_back(system);
    system->attachedTo_ = this;
    systemsVersion_ = ++systemsGeneration_;
}

void World::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    if (system->attachedTo_ == this) system->attachedTo_ = nullptr;
    systemsVersion_ = ++systemsGeneration_;
}

void World::Quit() {
    if (quitRaised_) return;
    // Set before the hooks, so that one which calls Quit again does not start a second round.
    quitRaised_ = true;
    // By reference, so that a hook destroying another object at once leaves no dangling pointer here.
    std::vector<Ref<Component>> components;
    for (GameObject* g : AllObjects())
        for (const auto& c : g->components_) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components)
        if (Component* c = ref.get(); c && c->awoken_)
            Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- lookups
GameObject* World::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    // A bare name matches at any depth, whereas a path starts at a root. "/A" counts as a path and
    // finds just a root named A.
    if (path.find('/') == std::string_view::npos) {
        for (GameObject* g : AllObjects())
            if (g->activeInHierarchy_ && g->name == path) return g;
        return nullptr;
    }
    if (path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // Several roots may share the name; if the rest of the path fails under one, the next is
    // tried.
    for (Transform* r : roots_) {
        GameObject* g = r->gameObject();
        if (g->name != rootName || !g->activeInHierarchy_) continue;
        if (slash == std::string_view::npos) return g;
        Transform* at = r;
        std::string_view rest = path.substr(slash + 1);
        bool ok = true;
        // Descends one name at a time and takes the first active child that matches, without going
        // back to a later sibling of the same name. A trailing slash is harmless: "A/B/" ends with
        // an empty rest and gives B.
        while (ok && !rest.empty()) {
            std::size_t s = rest.find('/');
            std::string_view part = rest.substr(0, s);
            Transform* next = nullptr;
            for (Transform* c : at->children_)
                if (c->gameObject()->name == part && c->gameObject()->activeInHierarchy_) {
                    next = c;
                    break;
                }
            if (!next)
                ok = false;
            else
                at = next;
            rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
        }
        if (ok) return at->gameObject();
    }
    return nullptr;
}

// ---------------------------------------------------------------- free helpers
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // These helpers need a current world; Current() is used without a null check.
    return World::Current()->Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    return World::Current()->Instantiate(original, position, rotation, parent);
}
void Destroy(Object* target, float delay) {
    World::Current()->Destroy(target, delay);
}
void DontDestroyOnLoad(GameObject* root) {
    World::Current()->DontDestroyOnLoad(root);
}
GameObject* FindWithTag(std::string_view tag) {
    return World::Current()->FindWithTag(tag);
}
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    return World::Current()->FindGameObjectsWithTag(tag);
}

}  // namespace tw
