// Private to the physics world: a dynamic bounding-volume tree of fattened AABBs.
//
// Leaves hold a proxy's bounds grown by the tree's margin, so a proxy that moves a little stays inside its
// leaf and costs nothing; only one that escapes is taken out and reinserted. Insertion picks the sibling
// by the surface-area heuristic and the tree is kept height-balanced by rotations, so queries and ray
// casts visit O(log n) nodes for compact regions. Incremental insertion builds trees that are correct
// but loose (ray casts visit about three times the nodes of a top-down build), so a tree whose leaves
// rarely move is rebuilt top-down from time to time (Rebuild).
//
// Layout: only inner nodes are nodes, and each holds the bounds of both its children, one cache line in
// all, so a descent reads one line per level and tests both children from it. Leaves are addressed by
// their proxy's index: a proxy's fat bounds and the node above it sit in an array by proxy, which the
// world reads in the order of its proxies when it checks moves, without going through the tree.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/simd.h"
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

    // Inserts a leaf for `proxy` (a non-negative index with no leaf here yet) with `tight` fattened by
    // the margin.
    void Create(int32_t proxy, const Aabb& tight);
    void Destroy(int32_t proxy);
    // Updates the leaf of `proxy` for new tight bounds that moved by `displacement` since the last call;
    // true when it had to be reinserted. A reinserted leaf is fattened ahead along the displacement.
    bool Move(int32_t proxy, const Aabb& tight, const glm::vec3& displacement);

    bool Holds(int32_t proxy) const {
        return proxy >= 0 && proxy < static_cast<int32_t>(leaves_.size()) && leaves_[proxy].parent != kAbsent;
    }
    const Aabb& FatAabb(int32_t proxy) const { return leaves_[proxy].box; }
    // Asks the memory system for the leaf of a proxy about to be moved (a hint; no effect on the tree).
    void PrefetchLeaf(int32_t proxy) const {
        if (static_cast<uint32_t>(proxy) < leaves_.size())
            __builtin_prefetch(&leaves_[static_cast<uint32_t>(proxy)]);
    }
    int32_t Height() const;
    int32_t LeafCount() const { return leafCount_; }

    // Rebuilds the whole tree top-down by the binned surface-area heuristic, nodes in depth-first order.
    void Rebuild();

    // Calls visit(proxy) for every leaf whose fat bounds overlap `box`.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

    // Walks the leaves the ray may reach, nearest bounds first. visit(proxy, maxDistance) tests the
    // proxy and may shorten maxDistance (a nearest-hit search does); subtrees beyond it are skipped.
    template <class Visit>
    void Raycast(const Ray& ray, Visit&& visit) const;

    // Checks every link, bound and height of the tree against its leaves; false on the first mismatch.
    // For tests: it visits the whole tree.
    bool Valid() const;

private:
    // A child reference: an inner node's index, or -2 - proxy for a leaf (kNullNode names nothing).
    static bool IsLeafRef(int32_t ref) { return ref < kNullNode; }
    static int32_t LeafRef(int32_t proxy) { return -2 - proxy; }
    static int32_t ProxyOf(int32_t ref) { return -2 - ref; }

    // An inner node: the bounds and heights of both children (a leaf's height is 0), so that descents
    // and refits read no child's line.
    struct alignas(64) Node {
        Aabb box[2];
        int32_t child[2];
        int32_t parent = kNullNode;  // kNullNode at the root; the next free node while on the free list
        uint8_t childHeight[2] = {0, 0};
        bool free = false;

        int32_t Height() const { return 1 + std::max(childHeight[0], childHeight[1]); }
        int Side(int32_t ref) const { return child[0] == ref ? 0 : 1; }
    };
    static_assert(sizeof(Node) == 64);

    static constexpr int32_t kAbsent = -2;  // Leaf::parent of a proxy without a leaf here
    struct Leaf {
        Aabb box;                  // fat bounds
        int32_t parent = kAbsent;  // the inner node above, or kNullNode for a leaf that is the root
    };

    // A traversal stack on the call stack. A descent pops one entry and pushes at most two, its
    // children, so it never holds more than the tree's height plus one entries; heights fit a byte.
    template <class T>
    class Stack {
    public:
        void Push(const T& v) {
            assert(size_ < kCapacity);
            items_[size_++] = v;
        }
        T Pop() { return items_[--size_]; }
        bool Empty() const { return size_ == 0; }

    private:
        static constexpr int kCapacity = 257;
        T items_[kCapacity];
        int size_ = 0;
    };

    // The bounds of the whole tree (not stored: the root's two children hold them).
    Aabb RootBox() const;
    int32_t& ParentOf(int32_t ref) {
        return IsLeafRef(ref) ? leaves_[ProxyOf(ref)].parent : nodes_[ref].parent;
    }

    int32_t AllocateNode();
    void FreeNode(int32_t node);
    void InsertLeaf(int32_t proxy);
    void RemoveLeaf(int32_t proxy);
    int32_t Balance(int32_t node);
    void Refit(int32_t from);
    struct BuildLeaf;
    // Builds the subtree over leaves[lo, hi) below `parent`; returns its reference, bounds and height.
    int32_t BuildRange(std::vector<BuildLeaf>& leaves, int32_t lo, int32_t hi, int32_t parent, int depth,
                       Aabb& box, int& height);
    // Partitions leaves[lo, hi) at the binned cut along `axis` of least summed area x count; returns the
    // first index of the right side, or -1 when no cut leaves both sides filled.
    static int32_t SahCut(std::vector<BuildLeaf>& leaves, int32_t lo, int32_t hi, int axis,
                          const Aabb& centres);

    std::vector<Node> nodes_;
    std::vector<Leaf> leaves_;  // by proxy index
    int32_t root_ = kNullNode;  // a reference, kNullNode while empty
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

// RayEnterAabb for both children of a node at once, the three axes side by side in vector lanes (the
// fourth repeats z). Each lane does what RayEnterAabb does on its axis, and the minima and maxima are
// taken in its operand order, so the entries agree with it exactly, on either path of simd.h (F4).
template <class F4>
struct BasicRaySlabs {
    F4 origin;
    F4 invDir;
    explicit BasicRaySlabs(const Ray& ray, const glm::vec3& inv)
        : origin(F4::Set(ray.origin.x, ray.origin.y, ray.origin.z, ray.origin.z)),
          invDir(F4::Set(inv.x, inv.y, inv.z, inv.z)) {}

    static F4 Load(const glm::vec3& v) { return F4::Set(v.x, v.y, v.z, v.z); }

    // Entry distances into a and b (negative on a miss), in t1 and t2.
    void EnterBoth(const Aabb& a, const Aabb& b, float maxDistance, float& t1, float& t2) const {
        // glm::min(x, y) and std::min(x, y) give (y < x ? y : x), which is Min(y, x); likewise max.
        const F4 a1 = Mul(Sub(Load(a.min), origin), invDir);
        const F4 a2 = Mul(Sub(Load(a.max), origin), invDir);
        const F4 b1 = Mul(Sub(Load(b.min), origin), invDir);
        const F4 b2 = Mul(Sub(Load(b.max), origin), invDir);
        const F4 aLo = Min(a2, a1), aHi = Max(a2, a1);
        const F4 bLo = Min(b2, b1), bHi = Max(b2, b1);
        // Lanes [a.x, a.y, b.x, b.y] against [a.z, a.z, b.z, b.z], then y's result against x's.
        const F4 loXY = Shuffle<0, 1, 0, 1>(aLo, bLo);
        const F4 loZ = Shuffle<2, 2, 2, 2>(aLo, bLo);
        const F4 hiXY = Shuffle<0, 1, 0, 1>(aHi, bHi);
        const F4 hiZ = Shuffle<2, 2, 2, 2>(aHi, bHi);
        const F4 loYZ = Max(loZ, loXY);  // lanes 1, 3: max(y, z)
        const F4 hiYZ = Min(hiZ, hiXY);  // lanes 1, 3: min(y, z)
        const F4 loYZatX = Shuffle<1, 1, 3, 3>(loYZ, loYZ);
        const F4 hiYZatX = Shuffle<1, 1, 3, 3>(hiYZ, hiYZ);
        const F4 xs = Shuffle<0, 0, 2, 2>(loXY, loXY);
        const F4 xe = Shuffle<0, 0, 2, 2>(hiXY, hiXY);
        const F4 lo = Max(loYZatX, xs);  // lanes 0, 2: max(x, max(y, z))
        const F4 hi = Min(hiYZatX, xe);  // lanes 0, 2: min(x, min(y, z))
        const F4 enter = Max(lo, F4::Zero());
        const F4 exit = Min(hi, F4::Splat(maxDistance));
        alignas(16) float e[4], x[4];
        Store(e, enter);
        Store(x, exit);
        t1 = e[0] <= x[0] ? e[0] : -1.0f;
        t2 = e[2] <= x[2] ? e[2] : -1.0f;
    }
};
using RaySlabs = BasicRaySlabs<simd::Float4>;

inline Aabb AabbTree::RootBox() const {
    if (IsLeafRef(root_)) return leaves_[ProxyOf(root_)].box;
    const Node& n = nodes_[root_];
    return Union(n.box[0], n.box[1]);
}

template <class Visit>
void AabbTree::Query(const Aabb& box, Visit&& visit) const {
    if (root_ == kNullNode || !Overlaps(RootBox(), box)) return;
    // Children are tested from their parent's line as they are pushed; popped in reverse, second first.
    Stack<int32_t> stack;
    stack.Push(root_);
    while (!stack.Empty()) {
        const int32_t ref = stack.Pop();
        if (IsLeafRef(ref)) {
            visit(ProxyOf(ref));
            continue;
        }
        const Node& node = nodes_[ref];
        if (Overlaps(node.box[0], box)) stack.Push(node.child[0]);
        if (Overlaps(node.box[1], box)) stack.Push(node.child[1]);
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
    const RaySlabs slabs(ray, invDir);
    struct Entry {
        int32_t ref;
        float enter;
    };
    Stack<Entry> stack;
    const float rootEnter = RayEnterAabb(ray, invDir, maxDistance, RootBox());
    if (rootEnter < 0.0f) return;
    stack.Push({root_, rootEnter});
    while (!stack.Empty()) {
        const Entry e = stack.Pop();
        if (e.enter > maxDistance) continue;
        if (IsLeafRef(e.ref)) {
            visit(ProxyOf(e.ref), maxDistance);
            continue;
        }
        const Node& node = nodes_[e.ref];
        float t1, t2;
        slabs.EnterBoth(node.box[0], node.box[1], maxDistance, t1, t2);
        // The nearer child goes on top so it is searched first and can clip the farther one.
        const bool firstNearer = t2 < 0.0f || (t1 >= 0.0f && t1 <= t2);
        const Entry nearE = firstNearer ? Entry{node.child[0], t1} : Entry{node.child[1], t2};
        const Entry farE = firstNearer ? Entry{node.child[1], t2} : Entry{node.child[0], t1};
        if (farE.enter >= 0.0f) stack.Push(farE);
        if (nearE.enter >= 0.0f) stack.Push(nearE);
    }
}

}  // namespace tw::physics_detail
