// The walker's creation: gathering the rail data of the layout (shared between the vehicles that gather
// alike, and kept while the world's stamps for its tags stand) and the choice of the start.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "motion/level_link.h"
#include "motion/node_index.h"
#include "motion/spline_walker.h"
#include "motion/spline_walker_parts.h"

namespace Vantor::Trackwright {

using detail::Need;
using detail::RootOf;
using tw::GameObject;
using tw::Ref;

namespace {

// The lists most recently gathered by any walker, with the world's stamp for their tag (World::TagRevision)
// taken after the gathering. Every vehicle of a layout gathers the same ones: a walker that finds the
// stamp unchanged takes the list as it is, and one that has to look again shares the last buffer when it
// finds the same objects, instead of holding a copy of its own.
template <class T>
struct Gathered {
    std::uint64_t stamp = 0;
    tw::SharedList<Ref<T>> list;
};
Gathered<GameObject> g_nodes;
Gathered<GameObject> g_railBlocks;
Gathered<pathNodes> g_containers;
// The containers of g_containers have been numbered in their order (pathNodes::idx) at its stamp.
bool g_containersNumbered = false;
// The fingerprint of g_nodes's list (the nearest-waypoint index is shared by it), at that list's revision.
std::uint64_t g_nodesFingerprint = 0;
std::uint64_t g_nodesFingerprintRevision = 0;

// Every active "trainVagon" object by the locomotive its walker named, in search order, at a stamp.
struct WagonsByLocomotive {
    std::uint64_t stamp = 0;
    bool any = false;
    std::unordered_map<std::uint64_t, std::vector<GameObject*>> of;
};
WagonsByLocomotive g_wagons;

// `fresh` as a shared list: the buffer of `last` when both name the same objects in the same order, else a
// new one that becomes `last`.
template <class T>
tw::SharedList<Ref<T>> ShareIfEqual(std::vector<Ref<T>> fresh, tw::SharedList<Ref<T>>& last) {
    const bool same = !fresh.empty() && fresh.size() == last.size() &&
                      std::equal(fresh.begin(), fresh.end(), last.begin(),
                                 [](const Ref<T>& a, const Ref<T>& b) { return a.id() == b.id(); });
    if (!same) last = tw::SharedList<Ref<T>>(std::move(fresh));
    return last;
}

}  // namespace

std::uint64_t detail::GatheredNodesFingerprint(const std::vector<Ref<GameObject>>& nodes) {
    if (&nodes != &g_nodes.list.items()) return FingerprintOf(nodes);
    if (g_nodesFingerprintRevision != g_nodes.list.revision()) {
        g_nodesFingerprint = FingerprintOf(nodes);
        g_nodesFingerprintRevision = g_nodes.list.revision();
    }
    return g_nodesFingerprint;
}

// ================================================================ creation

void SplineWalker::Awake() {
    if (!useKXPath) return;
    GatherNodes();
    tw::World& w = *world();
    if (w.TagRevision("railBlock") != g_railBlocks.stamp) {
        std::vector<Ref<GameObject>> blocks;
        for (GameObject* block : w.FindGameObjectsWithTag("railBlock")) {
            blocks.emplace_back(block);
            if (block->transform()->parent()) block->transform()->SetParent(nullptr, true);
        }
        ShareIfEqual(std::move(blocks), g_railBlocks.list);
        g_railBlocks.stamp = w.TagRevision("railBlock");
    }
    allRailBlock = g_railBlocks.list;
    if (!isLocomotor) return;
    GatherWagons();

    const LevelLink& level = CurrentLevel();
    tw::Ref<pathNodes> route = level.controller && level.route ? level.route() : tw::Ref<pathNodes>();
    const bool levelRoute = static_cast<bool>(route);
    // Without a level route the block under the locomotive gives the start, so the probe always runs then.
    if (use_Raycast || !levelRoute) ProbeDown();
    GatherPathNodes(true);

    if (levelRoute) {
        tmpPN = route;
        currentPathNode = tmpPN->idx;
        PlaceOnStartFromLevel();
    } else {
        PlaceOnStartAhead();
    }
    oldSpeed_ = speed;
}

void SplineWalker::GatherWagons() {
    tw::World& w = *world();
    if (w.TagRevision("trainVagon") != g_wagons.stamp) {
        const std::vector<GameObject*> wagons = w.FindGameObjectsWithTag("trainVagon");
        g_wagons.of.clear();
        g_wagons.any = !wagons.empty();
        for (GameObject* wagon : wagons)
            if (SplineWalker* walker = wagon->GetComponent<SplineWalker>())
                g_wagons.of[walker->theLocomotor.id().Packed()].push_back(wagon);
        g_wagons.stamp = w.TagRevision("trainVagon");
    }
    locomotorHasVagons = g_wagons.any;
    auto mine = g_wagons.of.find(gameObject()->id().Packed());
    if (mine == g_wagons.of.end()) return;
    for (GameObject* wagon : mine->second) {
        SplineWalker* walker = wagon->GetComponent<SplineWalker>();
        if (walker && walker->theLocomotor.get() == gameObject()) {
            allLocomotorVagonsList.emplace_back(wagon);
            walker->locomotorHasVagons = true;
        }
    }
}

void SplineWalker::GatherNodes() {
    tw::World& w = *world();
    if (w.TagRevision("railSingleNode") != g_nodes.stamp) {
        std::vector<Ref<GameObject>> nodes;
        for (GameObject* g : w.FindGameObjectsWithTag("railSingleNode")) nodes.emplace_back(g);
        ShareIfEqual(std::move(nodes), g_nodes.list);
        g_nodes.stamp = w.TagRevision("railSingleNode");
    }
    allNodes = g_nodes.list;
    nodeIndex_.reset();
}

void SplineWalker::GatherPathNodes(bool number) {
    tw::World& w = *world();
    if (w.TagRevision("railComponent") != g_containers.stamp) {
        std::vector<Ref<pathNodes>> containers;
        for (GameObject* g : w.FindGameObjectsWithTag("railComponent"))
            if (pathNodes* p = g->GetComponentInChildren<pathNodes>()) containers.emplace_back(p);
        ShareIfEqual(std::move(containers), g_containers.list);
        g_containers.stamp = w.TagRevision("railComponent");
        g_containersNumbered = false;
    }
    if (number && !g_containersNumbered) {
        int i = 0;
        for (const Ref<pathNodes>& ref : g_containers.list)
            if (pathNodes* p = ref.get()) p->idx = i++;
        g_containersNumbered = true;
    }
    _pathNodes = g_containers.list;
}

void SplineWalker::ProbeDown() {
    tw::RaycastHit hit;
    tw::Transform* t = transform();
    if (!tw::Physics::Raycast(t->position(), -t->up(), hit)) return;
    GameObject* hitObject = hit.collider->gameObject();
    GameObject* root = RootOf(hitObject);
    tmpPN = root->GetComponentInChildren<pathNodes>();
    if (!use_Raycast) return;
    tw::Log::Info("hit : " + hitObject->name + " : " + root->name);
    if (pathNodes* p = tmpPN.get())
        tw::Log::Info("tmpPN ---- >> : " + p->name() + " : " + std::to_string(p->nodes.size()));
}

void SplineWalker::PlaceOnStartFromLevel() {
    glm::vec3 d = tw::At(tmpPN->nodes, 2)->transform()->position() - transform()->position();
    d = d / glm::length(d);
    if (!V3Equal(d, transform()->forward())) checkForNodesOrder(tw::At(_pathNodes, currentPathNode).get());
    currentWayPoint = 2;
}

void SplineWalker::PlaceOnStartAhead() {
    pathNodes* start = tmpPN.get();
    if (!start || start->nodes.empty() || start->idx < 0) {
        noStart_ = true;
        tw::Log::Warning("SplineWalker: " + name() +
                         " stands on no rail block with a route; it stands still");
        return;
    }
    currentPathNode = start->idx;
    const auto& nodes = start->nodes;
    const int n = int(nodes.size());
    if (n == 1) {
        currentWayPoint = 0;
        return;
    }
    // The stretch of track the locomotive stands on decides the direction; its far end is the target.
    const glm::vec3 at = transform()->position();
    int segment = 1;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 1; i < n; ++i) {
        GameObject* a = nodes[std::size_t(i - 1)].get();
        GameObject* b = nodes[std::size_t(i)].get();
        if (!a || !b) continue;
        float d2 = tw::SegmentDistanceSquared(at, a->transform()->position(), b->transform()->position());
        if (d2 < best) {
            best = d2;
            segment = i;
        }
    }
    glm::vec3 along = Need(nodes[std::size_t(segment)].get())->transform()->position() -
                      Need(nodes[std::size_t(segment - 1)].get())->transform()->position();
    if (glm::dot(along, transform()->forward()) < 0.0f) {
        checkForNodesOrder(start);
        currentWayPoint = n - segment;
    } else {
        currentWayPoint = segment;
    }
}

void SplineWalker::Start() {
    GatherNodes();
    _gsh = CurrentLevel().controller;
    if (isLocomotor) {
        soundController = GetComponent<KXTrainSoundController>();
        if (KXTrainSoundController* s = soundController.get()) s->setBackgroundSound(true);
        return;
    }
    GatherPathNodes(false);
    if (SplineWalker* loco = LocomotiveWalker()) {
        currentWayPoint = loco->currentWayPoint;
        currentPathNode = loco->currentPathNode;
        speed = loco->speed;
    } else {
        wagonStartPending_ = true;
    }
    if (transform()->parent()) transform()->SetParent(nullptr, true);
}

}  // namespace Vantor::Trackwright
