// The World's destruction of objects and components: marking, the deferred queue, and the order in which
// a subtree's OnDisable and OnDestroy hooks run.
#include <algorithm>

#include "engine/core/world.h"

namespace tw {

// Takes game objects and components out of the world, either at once or through queues that
// ProcessDestroyQueue drains. Destroy marks its target and queues it, or parks it in delayed_
// until its time comes, while DestroyImmediate marks and tears down before it returns. Both routes
// end in DestroyNow for an object with its subtree, or DestroyComponentNow for one component.
// Hooks run during teardown may queue more work, so the drain repeats until both queues are empty.
void World::MarkDestroy(GameObject* g) {
    if (g->destroyPending_) return;
    g->destroyPending_ = true;
    for (Transform* c : g->transform_.children_) MarkDestroy(c->gameObject());
}

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    if (delay > 0) {
        // Keeps the id rather than the pointer, as the target may be gone by then. At time 10 a
        // delay of 2.5 gives 12.5, and the target stays unmarked until a drain at or after that.
        delayed_.push(DelayedDestroy{clock_.time + delay, delayedSeq_++, target->id()});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        if (g->destroyPending_) return;
        MarkDestroy(g);
        destroyQueue_.push_back(Ref<GameObject>(g));
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
        // Stamps the tags of the owner and its ancestors, so a result cached against TagRevision
        // goes stale as soon as the component is marked.
        if (c->owner_) TouchTags(c->owner_);
        destroyComponentQueue_.push_back(Ref<Component>(c));
    }
}

void World::DestroyImmediate(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        MarkDestroy(g);
        DestroyNow(g);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        c->destroyPending_ = true;
        if (c->owner_) TouchTags(c->owner_);
        DestroyComponentNow(c);
    }
}

void World::ProcessDestroyQueue() {
    while (!delayed_.empty() && delayed_.top().when <= clock_.time) {
        Object* o = Object::Resolve(delayed_.top().target);
        delayed_.pop();
        if (o) Destroy(o);
    }
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapping leaves the member queue empty, so a hook that calls Destroy appends to it
        // without disturbing the batch being walked.
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
}

void World::DestroyComponentNow(Component* c) {
    GoDormant(c);
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    // Runs after OnDestroy so that work the hook itself started is stopped too.
    scheduler_.StopAllOf(*c);
    invokes_.CancelInvoke(*c);
    for (EngineSystem* s : systems_) s->OnComponentRemoved(*c);
    GameObject* g = c->owner_;
    auto& list = g->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Erased last, because the calls above still use the component.
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* g) {
    if (g->activeInHierarchy_) {
        // Deactivate the subtree first, so every OnDisable runs before any OnDestroy.
        std::vector<GameObject*> on, off;
        g->activeSelf_ = false;
        Transform* p = g->transform_.parent_;
        // A root has no parent to consult, so it counts as standing under an active one.
        RecomputeActive(g, p ? p->gameObject()->activeInHierarchy_ : true, on, off);
        for (GameObject* o : off) Deactivate(o, true);
    }
    std::vector<GameObject*> tree;
    CollectPreorder(g->transform(), tree);
    // Hooks can destroy objects in this subtree, so each pass fetches its pointer again and skips
    // nulls.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        scheduler_.StopAllOnObject(o->id());
        // Indexed with the size read again each turn, so a hook that adds a component does not
        // break the walk.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyPending_ = true;
            GoDormant(c);
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // A second pass, so systems drop components only after the subtree's OnDestroy hooks have run.
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        for (auto& c : o->components_) {
            scheduler_.StopAllOf(*c);
            invokes_.CancelInvoke(*c);
            for (EngineSystem* s : systems_) s->OnComponentRemoved(*c);
        }
        if (!o->tag_.empty() && !o->isTemplate_) {
            auto& bucket = tagIndex_[o->tag_];
            bucket.erase(std::remove(bucket.begin(), bucket.end(), o), bucket.end());
            TouchTag(o->tag_);
        }
    }
    RemoveFromParentList(g);
    // Children first, so no object outlives the list that points at it.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it)
        if (GameObject* o = it->get()) {
            o->transform_.children_.clear();
            o->components_.clear();
            Disown(o);
        }
}

void World::DestroyAllForShutdown() {
    std::vector<Transform*> roots = roots_;
    for (Transform* r : roots)
        if (Object::Resolve(r->gameObject()->id())) DestroyNow(r->gameObject());
    // Templates and anything left over.
    while (!owned_.empty()) {
        GameObject* g = owned_.back().get();
        while (g->transform_.parent_) g = g->transform_.parent_->gameObject();
        // Starts from the topmost ancestor to take the whole tree at once; the loop ends only
        // because Disown shrinks owned_.
        DestroyNow(g);
    }
    roots_.clear();
}

void World::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    GameObject* r = root->transform()->root()->gameObject();
    r->dontDestroyOnLoad_ = true;
}

}  // namespace tw
