#include "level/route/distance_culling.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace game::route {
namespace {

// How often the distances are looked at, in seconds of real time: the camera moves a few metres between.
constexpr float kInterval = 0.25f;
// Checks between two look-ups of the cameras (a camera made in between is seen within two seconds).
constexpr int kChecksPerLookup = 8;

}  // namespace

void DistanceCulling::Start() {
    // Only meshes that never move are culled here; their bounds are taken once.
    for (tw::MeshRenderer* r : gameObject()->GetComponentsInChildren<tw::MeshRenderer>(true)) {
        if (!r->isStatic || !r->mesh || r->mesh->bounds.Empty()) continue;
        // A group below with a culling of its own (a shorter range for finer detail) keeps its meshes.
        tw::Transform* owner = r->transform();
        while (owner && !owner->gameObject()->GetComponent<DistanceCulling>()) owner = owner->parent();
        if (owner != transform()) continue;
        const tw::Bounds& b = r->mesh->bounds;
        tw::Transform* t = r->transform();
        glm::vec3 c = t->TransformPoint((b.min + b.max) * 0.5f);
        float radius = glm::length(b.max - b.min) * 0.5f *
                       std::max({t->lossyScale().x, t->lossyScale().y, t->lossyScale().z});
        entries_.push_back({r, c, radius});
    }
    gathered_ = true;
}

void DistanceCulling::LateUpdate() {
    if (!gathered_) return;
    const float now = tw::Time::realtimeSinceStartup();
    if (now < nextCheck_) return;
    nextCheck_ = now + kInterval;
    tw::Camera* cam = TopCamera();
    if (!cam) return;
    const glm::vec3 eye = cam->transform()->position();
    for (Entry& e : entries_) {
        tw::MeshRenderer* r = e.renderer.get();
        if (!r) continue;
        const bool near = glm::length(e.centre - eye) - e.radius < range;
        if (r->enabled() != near) r->SetEnabled(near);
    }
}

tw::Camera* DistanceCulling::TopCamera() {
    bool lookUp = cameras_.empty() || ++checksSinceLookup_ >= kChecksPerLookup;
    for (const tw::Ref<tw::Camera>& ref : cameras_)
        if (!ref.get()) lookUp = true;
    if (lookUp) {
        cameras_.clear();
        for (tw::Camera* c : world()->FindObjectsOfType<tw::Camera>(true)) cameras_.emplace_back(c);
        checksSinceLookup_ = 0;
    }
    // The camera drawn on top is the one the player looks through.
    tw::Camera* top = nullptr;
    for (const tw::Ref<tw::Camera>& ref : cameras_) {
        tw::Camera* c = ref.get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        if (!top || c->depth >= top->depth) top = c;
    }
    return top;
}

TW_COMPONENT(DistanceCulling, tw::Component) {
    r.Field("range", &DistanceCulling::range);
}

}  // namespace game::route
