// SplineWalker: turning a train round on its track (the track builder's trains back out of a siding), and
// which vehicle leads a train the way it runs.
#include <algorithm>

#include "engine/core/world.h"
#include "motion/spline_walker.h"

namespace Vantor::Trackwright {

using tw::GameObject;

namespace {

// The container `w` runs on, or nullptr when its index is out of range or the container is gone.
pathNodes* ContainerOf(const SplineWalker& w) {
    if (w.currentPathNode < 0 || std::size_t(w.currentPathNode) >= w._pathNodes.size()) return nullptr;
    return w._pathNodes[std::size_t(w.currentPathNode)].get();
}

}  // namespace

SplineWalker* SplineWalker::TrainWalker() {
    return isLocomotor ? this : LocomotiveWalker();
}

SplineWalker* SplineWalker::LeadingVehicle() {
    SplineWalker* train = TrainWalker();
    if (!train || !train->reversing) return train ? train : this;
    SplineWalker* tail = nullptr;
    for (const auto& ref : train->allLocomotorVagonsList) {
        GameObject* wagon = ref.get();
        SplineWalker* w = wagon && wagon->activeInHierarchy() ? wagon->GetComponent<SplineWalker>() : nullptr;
        if (!w) continue;
        tail = w;
        if (w->isLastVagon) break;
    }
    return tail ? tail : train;
}

bool SplineWalker::LeadsTrain() {
    return LeadingVehicle() == this;
}

bool SplineWalker::endOfTrackAhead() {
    return LeadingVehicle()->atEndOfTrack();
}

bool SplineWalker::ReverseTrain() {
    if (!isLocomotor) return false;
    std::vector<SplineWalker*> train{this};
    for (const auto& ref : allLocomotorVagonsList)
        if (GameObject* wagon = ref.get(); wagon && wagon->activeInHierarchy())
            if (SplineWalker* w = wagon->GetComponent<SplineWalker>()) train.push_back(w);

    std::vector<pathNodes*> used;
    for (SplineWalker* v : train) {
        pathNodes* p = ContainerOf(*v);
        if (!p) return false;
        if (std::find(used.begin(), used.end(), p) == used.end()) used.push_back(p);
    }
    // Another train on one of these blocks runs by the order they have now.
    for (SplineWalker* other : world()->FindObjectsOfType<SplineWalker>()) {
        if (std::find(train.begin(), train.end(), other) != train.end()) continue;
        if (std::find(used.begin(), used.end(), ContainerOf(*other)) != used.end()) return false;
    }

    // Reversed, waypoint k of n becomes n - 1 - k: a vehicle bound for k turns to the waypoint it passed
    // last, k - 1. One bound for the first waypoint (just entering) goes on to it, then back out.
    for (pathNodes* p : used) {
        const int n = int(p->nodes.size());
        checkForNodesOrder(p);
        for (SplineWalker* v : train)
            if (ContainerOf(*v) == p)
                v->currentWayPoint = std::clamp(n - v->currentWayPoint, 0, std::max(n - 1, 0));
    }
    const bool tailFirst = !reversing;
    for (SplineWalker* v : train) {
        v->reversing = tailFirst;
        v->deadEnd_.active = false;
        v->cache_.leg.pathNode = -1;
    }
    // The automatic stops belong to the way the train was going.
    CancelInvoke("stopTrainOnBlockBarrier");
    CancelInvoke("stationController");
    CancelInvoke("restartFromStation");
    return true;
}

}  // namespace Vantor::Trackwright
