/*
 * Answers nearest-waypoint queries with a grid over the x-z plane that gives the same result as a
 * plain list scan. Building an index sizes the cells, counts waypoints per cell and packs them
 * into one contiguous array; a query starts at the cell of the asking waypoint and widens in
 * square rings until nothing outside can be nearer. Callers fingerprint their list, fetch a shared
 * index for it and, when a query reports stale or the index is worn, ask again with the old one as
 * outdated.
 */
#include "motion/node_index.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"

namespace Vantor::Trackwright::detail {
namespace {

// A block is identified by its root object's name, so waypoints under equally named roots count as
// the same block.
const std::string& RootName(const tw::GameObject* g) {
    return g->transform()->root()->gameObject()->name;
}

// Floating-point slack for the ring bound, so bucketing and bound never disagree on a boundary point.
constexpr float kBoundSlack = 1e-3f;

}  // namespace

tw::GameObject* ClosestByScan(const std::vector<tw::Ref<tw::GameObject>>& nodes, tw::GameObject* from) {
    if (!from) throw tw::NullReferenceError();
    const glm::vec3 p = from->transform()->position();
    const std::string& ownRoot = RootName(from);
    tw::GameObject* best = nullptr;
    float bestD2 = std::numeric_limits<float>::infinity();
    for (const tw::Ref<tw::GameObject>& r : nodes) {
        tw::GameObject* g = r.get();
        if (!g || g == from) continue;
        const float d2 = glm::distance2(g->transform()->position(), p);
        // The root name is only compared for a waypoint that would win, which gives the same answer as
        // skipping every waypoint of the own block first.
        if (d2 < bestD2 && RootName(g) != ownRoot) {
            best = g;
            bestD2 = d2;
        }
    }
    return best;
}

NodeIndex::NodeIndex(const std::vector<tw::Ref<tw::GameObject>>& nodes) {
    cellOf_.assign(nodes.size(), -1);
    std::vector<glm::vec2> at(nodes.size());
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    std::size_t live = 0;
    // Each waypoint is watched before its position is read, and the stamp taken before both: a move in
    // between leaves the index inexact rather than wrong.
    stamp_ = tw::PlacementEpoch();
    std::vector<glm::vec3> position(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        tw::GameObject* g = nodes[i].get();
        if (!g) continue;
        g->transform()->BumpEpochOnMove();
        const glm::vec3 p = position[i] = g->transform()->position();
        at[i] = {p.x, p.z};
        lo = glm::min(lo, at[i]);
        hi = glm::max(hi, at[i]);
        ++live;
    }
    // With no live waypoint width_ stays 0, which Closest reads as an empty index.
    if (live == 0) return;
    origin_ = lo;
    const glm::vec2 extent = hi - lo;
    // About two to four waypoints per occupied cell, and never many more cells than waypoints.
    float area = std::max(extent.x * extent.y, 1e-6f);
    // For 100 waypoints over 200 by 50 units this gives sqrt(10000 / 100) * 2 = 20, so 11 by 3
    // cells.
    cell_ = std::max(std::sqrt(area / float(live)) * 2.0f, 1e-3f);
    // Waypoints along one straight line span almost no area, so the cell size above falls to its
    // minimum and the grid would become huge; the doubling below prevents that. The product is
    // taken in double because it could exceed an int.
    auto cells = [&](float c) {
        return (double(std::floor(extent.x / c)) + 1.0) * (double(std::floor(extent.y / c)) + 1.0);
    };
    while (cells(cell_) > 4.0 * double(live) + 64.0) cell_ *= 2.0f;
    width_ = int(std::floor(extent.x / cell_)) + 1;
    height_ = int(std::floor(extent.y / cell_)) + 1;

    start_.assign(std::size_t(width_) * std::size_t(height_) + 1, 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].get()) continue;
        // Closest repeats this formula for live positions; if the two differed, an unmoved
        // waypoint would look out of its bucket.
        int cx = std::clamp(int(std::floor((at[i].x - origin_.x) / cell_)), 0, width_ - 1);
        int cz = std::clamp(int(std::floor((at[i].y - origin_.y) / cell_)), 0, height_ - 1);
        cellOf_[i] = cz * width_ + cx;
        ++start_[std::size_t(cellOf_[i]) + 1];
    }
    // Counts sit one slot late, so the running sum turns them into starts: cells holding 2, 0 and
    // 3 entries go from 0, 2, 0, 3 to 0, 2, 2, 5.
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    entries_.resize(live);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (cellOf_[i] >= 0)
            entries_[fill[std::size_t(cellOf_[i])]++] = Entry{position[i], std::uint32_t(i), nodes[i].get()};
}

tw::GameObject* NodeIndex::Closest(const std::vector<tw::Ref<tw::GameObject>>& nodes, tw::GameObject* from,
                                   bool& stale) const {
    if (!from) throw tw::NullReferenceError();
    // An index of another length cannot match this list, so nullptr here means rebuild, not that
    // no neighbour exists.
    if (nodes.size() != cellOf_.size()) {
        stale = true;
        return nullptr;
    }
    if (width_ == 0) return nullptr;
    const glm::vec3 p = from->transform()->position();
    const std::string& ownRoot = RootName(from);
    const long long cx = (long long)std::floor((p.x - origin_.x) / cell_);
    const long long cz = (long long)std::floor((p.z - origin_.y) / cell_);

    tw::GameObject* best = nullptr;
    float bestD2 = std::numeric_limits<float>::infinity();
    std::uint32_t bestIndex = std::numeric_limits<std::uint32_t>::max();

    const bool kept = exact();
    if (!kept) ++liveSearches_;
    auto visit = [&](long long x, long long z) {
        if (x < 0 || z < 0 || x >= width_ || z >= height_) return;
        const std::size_t c = std::size_t(z) * std::size_t(width_) + std::size_t(x);
        for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
            const Entry& e = entries_[k];
            const std::uint32_t i = e.index;
            tw::GameObject* g = e.object;
            glm::vec3 q = e.position;
            if (!kept) {
                g = nodes[i].get();
                if (!g) continue;
                q = g->transform()->position();
                const int ix = std::clamp(int(std::floor((q.x - origin_.x) / cell_)), 0, width_ - 1);
                const int iz = std::clamp(int(std::floor((q.z - origin_.y) / cell_)), 0, height_ - 1);
                if (iz * width_ + ix != cellOf_[i]) stale = true;
            }
            if (g == from) continue;
            const float d2 = glm::distance2(q, p);
            // Equal distances go to the earlier list entry, as in a front-to-back scan.
            if ((d2 < bestD2 || (d2 == bestD2 && i < bestIndex)) && RootName(g) != ownRoot) {
                best = g;
                bestD2 = d2;
                bestIndex = i;
            }
        }
    };

    for (long long r = 0;; ++r) {
        const long long x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
        if (r == 0) {
            visit(cx, cz);
        } else {
            // The rows take the ring's corners and the columns below leave them out, so no cell is
            // visited twice.
            for (long long x = std::max<long long>(x0, 0); x <= std::min<long long>(x1, width_ - 1); ++x) {
                visit(x, z0);
                visit(x, z1);
            }
            for (long long z = std::max<long long>(z0 + 1, 0); z <= std::min<long long>(z1 - 1, height_ - 1);
                 ++z) {
                visit(x0, z);
                visit(x1, z);
            }
        }
        // The square now covers the whole grid; this is also the exit when every waypoint belongs
        // to the own block.
        if (x0 <= 0 && z0 <= 0 && x1 >= width_ - 1 && z1 >= height_ - 1) break;
        // Everything outside the visited square is at least this far away on the ground plane, and so in
        // space; a strictly nearer best cannot be beaten or tied from there.
        float bound =
            std::min({p.x - (origin_.x + float(x0) * cell_), origin_.x + float(x1 + 1) * cell_ - p.x,
                      p.z - (origin_.y + float(z0) * cell_), origin_.y + float(z1 + 1) * cell_ - p.z});
        // The clamp at zero matters because a negative bound would turn positive when squared.
        // Example: cells of 20 from origin 0 and a start at (25, 30) give about 5 after ring 0, so
        // a best at 4 units ends the search, while one at 7 waits for ring 1, whose bound is about
        // 25.
        bound = std::max(bound - kBoundSlack, 0.0f);
        if (best && bestD2 < bound * bound) break;
    }
    return best;
}

std::uint64_t FingerprintOf(const std::vector<tw::Ref<tw::GameObject>>& nodes) {
    std::uint64_t h = 1469598103934665603ull ^ nodes.size();
    for (const tw::Ref<tw::GameObject>& r : nodes) {
        // Multiplying between the XORs makes the order of the ids count; the shift below feeds
        // high bits back into the low ones.
        h ^= r.id().Packed();
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

std::shared_ptr<const NodeIndex> SharedNodeIndex(const std::vector<tw::Ref<tw::GameObject>>& nodes,
                                                 std::uint64_t fingerprint, const NodeIndex* outdated) {
    static std::unordered_map<std::uint64_t, std::weak_ptr<const NodeIndex>> shared;
    // Only weak pointers are kept, so an index dies with its last holder. The length test guards
    // against a fingerprint shared by lists of different length.
    if (auto it = shared.find(fingerprint); it != shared.end())
        if (auto index = it->second.lock(); index && index.get() != outdated && index->size() == nodes.size())
            return index;
    auto index = std::make_shared<const NodeIndex>(nodes);
    if (shared.size() > 64)
        for (auto it = shared.begin(); it != shared.end();)
            it = it->second.expired() ? shared.erase(it) : std::next(it);
    shared[fingerprint] = index;
    return index;
}

}  // namespace Vantor::Trackwright::detail
