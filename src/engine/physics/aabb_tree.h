// Private to the physics world: a dynamic bounding-volume tree of fattened AABBs.
//
// Leaves hold a proxy's bounds grown by the tree's margin, so a proxy that moves a little stays inside its
// leaf and costs nothing; only one that escapes is taken out and reinserted. Insertion picks the sibling
// by the surface-area heuristic and the tree is kept height-balanced by rotations, so queries and ray
// casts visit O(log n) nodes for compact regions. Incremental insertion builds trees that are correct
// but loose (ray casts visit about three times the nodes of a top-down build), so a tree whose leaves
// rarely move is rebuilt top-down from time to time (Rebuild).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/shapes.h"

namespace tw::physics_detail {

// How far, in world units, a moving leaf's bounds reach beyond its proxy's on every side.
inline constexpr float kAabbMargin = 0.5f;
// A moving leaf also reaches this many of its proxy's last displacements ahead, in the direction it
// went, up to kAabbMaxReach: a train at 10 units per second moves 0.2 per fixed step, so it keeps its
// leaf for some eighteen steps on a straight run instead of two or three.
inline constexpr float kAabbPredictSteps = 16.0f;
inline constexpr float kAabbMaxReach = 4.0f;

inline constexpr int32_t kNullNode = -1;

class AabbTree {
public:
    // `margin`: world units by which leaves are fattened (0 for proxies that do not move).
    explicit AabbTree(float margin) : margin_(margin) {}

    // Inserts a leaf for `proxy` with `tight` fattened by the margin; returns the leaf's node.
    int32_t Create(const Aabb& tight, int32_t proxy);
    void Destroy(int32_t leaf);
    // Updates a leaf for new tight bounds that moved by `displacement` since the last call; true when it
    // had to be reinserted. A reinserted leaf is fattened ahead along the displacement.
    bool Move(int32_t leaf, const Aabb& tight, const glm::vec3& displacement);

    const Aabb& FatAabb(int32_t leaf) const { return nodes_[leaf].aabb; }
    // Asks the memory system for a node about to be read (a hint; no effect on the tree).
    void Prefetch(int32_t node) const { __builtin_prefetch(&nodes_[node]); }
    int32_t Height() const { return root_ == kNullNode ? 0 : links_[root_].height; }
    int32_t LeafCount() const { return leafCount_; }

    // Rebuilds the whole tree top-down by the binned surface-area heuristic, nodes in depth-first order.
    // Every leaf gets a new node: afterwards call ForEachLeaf to learn where each proxy went.
    void Rebuild();
    // Calls visit(proxy, leaf) for every leaf.
    template <class Visit>
    void ForEachLeaf(Visit&& visit) const {
        for (int32_t i = 0; i < static_cast<int32_t>(nodes_.size()); ++i) {
            if (links_[i].height == 0) visit(nodes_[i].child2, i);
        }
    }

    // Calls visit(proxy) for every leaf whose fat bounds overlap `box`.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

    // Walks the leaves the ray may reach, nearest bounds first. visit(proxy, maxDistance) tests the
    // proxy and may shorten maxDistance (a nearest-hit search does); subtrees beyond it are skipped.
    template <class Visit>
    void Raycast(const Ray& ray, Visit&& visit) const;

private:
    // The part of a node every query reads: two nodes per cache line.
    struct Node {
        Aabb aabb;
        int32_t child1 = kNullNode;  // kNullNode marks a leaf
        int32_t child2 = kNullNode;  // a leaf's proxy

        bool IsLeaf() const { return child1 == kNullNode; }
    };
    static_assert(sizeof(Node) == 32);

    // The part only changes to the tree read.
    struct Link {
        int32_t parent = kNullNode;  // next free node while on the free list
        int32_t height = 0;          // leaf 0, free -1
    };

    // A traversal stack on the call stack, spilling to the heap only for unusually deep trees.
    template <class T>
    class Stack {
    public:
        void Push(const T& v) {
            if (size_ < kInline) {
                inline_[size_++] = v;
            } else {
                spill_.push_back(v);
                ++size_;
            }
        }
        T Pop() {
            --size_;
            if (size_ < kInline) return inline_[size_];
            T v = spill_.back();
            spill_.pop_back();
            return v;
        }
        bool Empty() const { return size_ == 0; }

    private:
        static constexpr int kInline = 128;
        T inline_[kInline];
        std::vector<T> spill_;
        int size_ = 0;
    };

    int32_t AllocateNode();
    void FreeNode(int32_t node);
    void InsertLeaf(int32_t leaf);
    void RemoveLeaf(int32_t leaf);
    int32_t Balance(int32_t a);
    void Refit(int32_t from);
    struct BuildLeaf;
    int32_t BuildRange(std::vector<BuildLeaf>& leaves, int32_t lo, int32_t hi, int32_t parent, int depth);

    std::vector<Node> nodes_;
    std::vector<Link> links_;
    int32_t root_ = kNullNode;
    int32_t freeList_ = kNullNode;
    int32_t leafCount_ = 0;
    float margin_;
};

// Entry distance of the ray into a box, or a negative value on a miss. `invDir` holds the reciprocal
// direction with zero components replaced by tiny ones, so no product is ever 0 * infinity.
inline float RayEnterAabb(const Ray& ray, const glm::vec3& invDir, float maxDistance, const Aabb& box) {
    const glm::vec3 t1 = (box.min - ray.origin) * invDir;
    const glm::vec3 t2 = (box.max - ray.origin) * invDir;
    const glm::vec3 lo = glm::min(t1, t2);
    const glm::vec3 hi = glm::max(t1, t2);
    const float enter = std::max(0.0f, std::max(lo.x, std::max(lo.y, lo.z)));
    const float exit = std::min(maxDistance, std::min(hi.x, std::min(hi.y, hi.z)));
    return enter <= exit ? enter : -1.0f;
}

template <class Visit>
void AabbTree::Query(const Aabb& box, Visit&& visit) const {
    if (root_ == kNullNode) return;
    Stack<int32_t> stack;
    stack.Push(root_);
    while (!stack.Empty()) {
        const Node& node = nodes_[stack.Pop()];
        if (!Overlaps(node.aabb, box)) continue;
        if (node.IsLeaf()) {
            visit(node.child2);
        } else {
            stack.Push(node.child1);
            stack.Push(node.child2);
        }
    }
}

template <class Visit>
void AabbTree::Raycast(const Ray& ray, Visit&& visit) const {
    if (root_ == kNullNode) return;
    glm::vec3 invDir;
    for (int i = 0; i < 3; ++i) {
        const float d = ray.direction[i];
        invDir[i] = 1.0f / (std::fabs(d) < 1.0e-20f ? (d < 0.0f ? -1.0e-20f : 1.0e-20f) : d);
    }
    float maxDistance = ray.maxDistance;
    struct Entry {
        int32_t node;
        float enter;
    };
    Stack<Entry> stack;
    const float rootEnter = RayEnterAabb(ray, invDir, maxDistance, nodes_[root_].aabb);
    if (rootEnter < 0.0f) return;
    stack.Push({root_, rootEnter});
    while (!stack.Empty()) {
        const Entry e = stack.Pop();
        if (e.enter > maxDistance) continue;
        const Node& node = nodes_[e.node];
        if (node.IsLeaf()) {
            visit(node.child2, maxDistance);
            continue;
        }
        const float t1 = RayEnterAabb(ray, invDir, maxDistance, nodes_[node.child1].aabb);
        const float t2 = RayEnterAabb(ray, invDir, maxDistance, nodes_[node.child2].aabb);
        // The nearer child goes on top so it is searched first and can clip the farther one.
        const bool firstNearer = t2 < 0.0f || (t1 >= 0.0f && t1 <= t2);
        const Entry nearE = firstNearer ? Entry{node.child1, t1} : Entry{node.child2, t2};
        const Entry farE = firstNearer ? Entry{node.child2, t2} : Entry{node.child1, t1};
        if (farE.enter >= 0.0f) stack.Push(farE);
        if (nearE.enter >= 0.0f) stack.Push(nearE);
    }
}

}  // namespace tw::physics_detail
