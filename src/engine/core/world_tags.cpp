// The world's tag index: the buckets of tagged objects, the lookups by tag, and the stamps that tell a
// caller whether what it derived from a tag's objects still holds (World::TagRevision).
#include <algorithm>
#include <atomic>

#include "engine/core/world.h"

namespace tw {
namespace {

std::atomic<std::uint64_t> g_stamps{0};

}  // namespace

std::uint64_t World::NextTagStamp() {
    return ++g_stamps;
}

void World::TouchTag(const std::string& tag) {
    auto it = tagStamps_.find(tag);
    if (it == tagStamps_.end()) it = tagStamps_.emplace(tag, 0).first;
    it->second = NextTagStamp();
}

void World::TouchTags(const GameObject* object) {
    if (object->isTemplate_) return;
    for (const Transform* t = object->transform(); t; t = t->parent_)
        if (!t->gameObject()->tag_.empty()) TouchTag(t->gameObject()->tag_);
}

void World::InvalidateOrder() const {
    orderValid_ = false;
    orderStamp_ = NextTagStamp();
}

std::uint64_t World::TagRevision(std::string_view tag) const {
    auto it = tagStamps_.find(tag);
    return std::max(it == tagStamps_.end() ? firstStamp_ : it->second, orderStamp_);
}

void World::TagChanged(GameObject* g, const std::string& oldTag) {
    if (g->isTemplate_) return;
    TouchTags(g);
    if (!oldTag.empty()) {
        TouchTag(oldTag);
        auto& bucket = tagIndex_[oldTag];
        bucket.erase(std::remove(bucket.begin(), bucket.end(), g), bucket.end());
    }
    if (!g->tag_.empty()) tagIndex_[g->tag_].push_back(g);
}

GameObject* World::FindWithTag(std::string_view tag) {
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return nullptr;
    EnsureOrder();
    GameObject* best = nullptr;
    for (GameObject* g : it->second)
        if (g->activeInHierarchy_ && (!best || g->hierarchyOrder_ < best->hierarchyOrder_)) best = g;
    return best;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return out;
    EnsureOrder();
    // The bucket itself is kept in hierarchy order; it stays so while objects are only appended.
    auto& bucket = it->second;
    auto before = [](GameObject* a, GameObject* b) { return a->hierarchyOrder_ < b->hierarchyOrder_; };
    if (!std::is_sorted(bucket.begin(), bucket.end(), before))
        std::sort(bucket.begin(), bucket.end(), before);
    out.reserve(bucket.size());
    for (GameObject* g : bucket)
        if (g->activeInHierarchy_) out.push_back(g);
    return out;
}

}  // namespace tw
