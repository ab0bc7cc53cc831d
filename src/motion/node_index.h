// The nearest-waypoint search of the train walker, made sub-linear.
//
// The walker looks for the waypoint of another block nearest to the one it has just reached, over every
// "railSingleNode" waypoint (SplineWalker::getClosestNodeFromLastBNode). A plain scan costs the whole list at
// every block end of every vehicle; this index buckets the waypoints in a grid on the ground plane and
// searches outward ring by ring, with the same answer as the scan: the smallest squared 3D distance, the
// earliest list entry on a tie, skipping the start waypoint and its own block.
//
// The index keeps each waypoint's object and position beside its bucket, and watches the waypoints: while
// no object has died and no waypoint has moved since it was built (tw::PlacementEpoch), a search reads
// only the index's own contiguous entries. Otherwise it measures live positions, as a scan would, and
// only the bucketing uses the positions at build time; a visited waypoint found off its bucket makes the
// index rebuild itself, and so do a few hundred such live searches, which cost more than a rebuild.
// Walkers with the same list share one index (SharedNodeIndex).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace Vantor::Trackwright::detail {

class NodeIndex {
public:
    explicit NodeIndex(const std::vector<tw::Ref<tw::GameObject>>& nodes);

    // The nearest entry of `nodes` (the list the index was built from) to `from` under the rule above, or
    // nullptr. Sets `stale` when a visited waypoint no longer sits in its bucket (the answer is then
    // unreliable and the caller rebuilds).
    tw::GameObject* Closest(const std::vector<tw::Ref<tw::GameObject>>& nodes, tw::GameObject* from,
                            bool& stale) const;

    std::size_t size() const { return cellOf_.size(); }
    // Whether the entries still hold every waypoint's live object and position.
    bool exact() const { return stamp_ == tw::PlacementEpoch(); }
    // Live searches made since the index stopped being exact, past which rebuilding it is cheaper.
    bool worn() const { return liveSearches_ > cellOf_.size() / 64 + 16; }

private:
    struct Entry {
        glm::vec3 position;
        std::uint32_t index;  // in the node list
        tw::GameObject* object;
    };

    glm::vec2 origin_{0.0f};
    float cell_ = 10.0f;
    int width_ = 0, height_ = 0;
    // Compressed rows: entries of cell c are entries_[start_[c] .. start_[c + 1]).
    std::vector<std::uint32_t> start_;
    std::vector<Entry> entries_;
    std::vector<std::int32_t> cellOf_;  // -1 for an entry that was dead at build time
    std::uint64_t stamp_ = 0;
    mutable std::size_t liveSearches_ = 0;
};

// Order-sensitive fingerprint of a node list (its length and ids).
std::uint64_t FingerprintOf(const std::vector<tw::Ref<tw::GameObject>>& nodes);

// The index for `nodes`, shared by every caller with the same fingerprint while any of them holds it.
// With `outdated`, an index other than that one: the shared one if another caller has already replaced
// it, else one built afresh, so that the walkers holding a worn index rebuild it once between them.
std::shared_ptr<const NodeIndex> SharedNodeIndex(const std::vector<tw::Ref<tw::GameObject>>& nodes,
                                                 std::uint64_t fingerprint,
                                                 const NodeIndex* outdated = nullptr);

// The same search as a plain scan of the list (for short lists, and as the reference).
tw::GameObject* ClosestByScan(const std::vector<tw::Ref<tw::GameObject>>& nodes, tw::GameObject* from);

}  // namespace Vantor::Trackwright::detail
