#include "engine/physics/aabb_tree.h"

#include <algorithm>
#include <limits>

namespace tw::physics_detail {

namespace {

Aabb Grow(const Aabb& box, float by) {
    return {box.min - glm::vec3(by), box.max + glm::vec3(by)};
}

}  // namespace

int32_t AabbTree::AllocateNode() {
    if (freeList_ == kNullNode) {
        nodes_.push_back(Node{});
        links_.push_back(Link{});
        return static_cast<int32_t>(nodes_.size()) - 1;
    }
    const int32_t node = freeList_;
    freeList_ = links_[node].parent;
    nodes_[node] = Node{};
    links_[node] = Link{};
    return node;
}

void AabbTree::FreeNode(int32_t node) {
    links_[node].parent = freeList_;
    links_[node].height = -1;
    freeList_ = node;
}

int32_t AabbTree::Create(const Aabb& tight, int32_t proxy) {
    const int32_t leaf = AllocateNode();
    nodes_[leaf].aabb = Grow(tight, margin_);
    nodes_[leaf].child2 = proxy;
    InsertLeaf(leaf);
    ++leafCount_;
    return leaf;
}

void AabbTree::Destroy(int32_t leaf) {
    RemoveLeaf(leaf);
    FreeNode(leaf);
    --leafCount_;
}

bool AabbTree::Move(int32_t leaf, const Aabb& tight, const glm::vec3& displacement) {
    // A jump (a proxy placed elsewhere) must not leave a huge leaf behind: the reach ahead is capped.
    const glm::vec3 ahead =
        glm::clamp(kAabbPredictSteps * displacement, glm::vec3(-kAabbMaxReach), glm::vec3(kAabbMaxReach));
    const glm::vec3 forward = glm::max(ahead, glm::vec3(0.0f));
    const glm::vec3 backward = glm::min(ahead, glm::vec3(0.0f));
    Aabb wanted = Grow(tight, margin_);
    wanted.min += backward;
    wanted.max += forward;
    // Keep the leaf while it still covers the proxy and is not grossly oversized (a proxy that shrank
    // or stopped would otherwise keep producing candidate pairs it cannot have). A leaf that was
    // fattened ahead trails its proxy by up to the reach ahead before the proxy leaves it at the front,
    // so that much trailing is allowed too.
    const Aabb& fat = nodes_[leaf].aabb;
    Aabb huge = Grow(wanted, 4.0f * margin_);
    huge.min -= forward;
    huge.max -= backward;
    if (Contains(fat, tight) && Contains(huge, fat)) return false;
    RemoveLeaf(leaf);
    nodes_[leaf].aabb = wanted;
    InsertLeaf(leaf);
    return true;
}

void AabbTree::InsertLeaf(int32_t leaf) {
    if (root_ == kNullNode) {
        root_ = leaf;
        links_[leaf].parent = kNullNode;
        return;
    }

    // Descend towards the sibling that least grows the total surface area of the tree.
    const Aabb leafBox = nodes_[leaf].aabb;
    int32_t index = root_;
    while (!nodes_[index].IsLeaf()) {
        const Node& node = nodes_[index];
        const float area = HalfArea(node.aabb);
        const float combinedArea = HalfArea(Union(node.aabb, leafBox));
        const float cost = 2.0f * combinedArea;
        const float inheritance = 2.0f * (combinedArea - area);
        auto descendCost = [&](int32_t child) {
            const Node& c = nodes_[child];
            const float grown = HalfArea(Union(leafBox, c.aabb));
            return (c.IsLeaf() ? grown : grown - HalfArea(c.aabb)) + inheritance;
        };
        const float cost1 = descendCost(node.child1);
        const float cost2 = descendCost(node.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? node.child1 : node.child2;
    }

    const int32_t sibling = index;
    const int32_t oldParent = links_[sibling].parent;
    const int32_t newParent = AllocateNode();  // may reallocate: no node references held across it
    links_[newParent].parent = oldParent;
    links_[newParent].height = links_[sibling].height + 1;
    nodes_[newParent].aabb = Union(leafBox, nodes_[sibling].aabb);
    nodes_[newParent].child1 = sibling;
    nodes_[newParent].child2 = leaf;
    links_[sibling].parent = newParent;
    links_[leaf].parent = newParent;
    if (oldParent == kNullNode) {
        root_ = newParent;
    } else if (nodes_[oldParent].child1 == sibling) {
        nodes_[oldParent].child1 = newParent;
    } else {
        nodes_[oldParent].child2 = newParent;
    }
    Refit(newParent);
}

void AabbTree::RemoveLeaf(int32_t leaf) {
    if (leaf == root_) {
        root_ = kNullNode;
        return;
    }
    const int32_t parent = links_[leaf].parent;
    const int32_t grandParent = links_[parent].parent;
    const int32_t sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
    if (grandParent == kNullNode) {
        root_ = sibling;
        links_[sibling].parent = kNullNode;
        FreeNode(parent);
        return;
    }
    if (nodes_[grandParent].child1 == parent) {
        nodes_[grandParent].child1 = sibling;
    } else {
        nodes_[grandParent].child2 = sibling;
    }
    links_[sibling].parent = grandParent;
    FreeNode(parent);
    Refit(grandParent);
}

void AabbTree::Refit(int32_t from) {
    // `from` itself may be new or already set up by its caller, so it is always passed on upwards.
    // Above it, a node left as it was leaves its ancestors as they were: their bounds and heights (and
    // so their balance) derive from it alone. A rotation changes the subtree, so the walk goes on.
    bool first = true;
    for (int32_t index = from; index != kNullNode; index = links_[index].parent) {
        const int32_t at = Balance(index);
        const Node& node = nodes_[at];
        const int32_t height = 1 + std::max(links_[node.child1].height, links_[node.child2].height);
        const Aabb box = Union(nodes_[node.child1].aabb, nodes_[node.child2].aabb);
        const bool same = !first && at == index && height == links_[at].height && box.min == node.aabb.min &&
                          box.max == node.aabb.max;
        links_[at].height = height;
        nodes_[at].aabb = box;
        if (same) return;
        first = false;
        index = at;
    }
}

// Rotates the taller grandchild up when the children of `ia` differ in height by more than one;
// returns the node now standing where `ia` stood.
int32_t AabbTree::Balance(int32_t ia) {
    if (nodes_[ia].IsLeaf() || links_[ia].height < 2) return ia;
    Node& a = nodes_[ia];
    const int32_t ib = a.child1;
    const int32_t ic = a.child2;
    const int32_t balance = links_[ic].height - links_[ib].height;
    if (balance >= -1 && balance <= 1) return ia;

    // Lift the taller child `up` (with children f and g) into a's place; a keeps the other child
    // `stay` and adopts the shorter of f and g, `up` keeps the taller.
    const bool liftSecond = balance > 1;
    const int32_t up = liftSecond ? ic : ib;
    const int32_t stay = liftSecond ? ib : ic;
    Node& u = nodes_[up];
    const int32_t f = u.child1;
    const int32_t g = u.child2;
    const int32_t keep = links_[f].height > links_[g].height ? f : g;
    const int32_t give = keep == f ? g : f;

    const int32_t parent = links_[ia].parent;
    links_[up].parent = parent;
    links_[ia].parent = up;
    if (parent == kNullNode) {
        root_ = up;
    } else if (nodes_[parent].child1 == ia) {
        nodes_[parent].child1 = up;
    } else {
        nodes_[parent].child2 = up;
    }

    u.child1 = ia;
    u.child2 = keep;
    a.child1 = stay;
    a.child2 = give;
    links_[give].parent = ia;

    a.aabb = Union(nodes_[stay].aabb, nodes_[give].aabb);
    links_[ia].height = 1 + std::max(links_[stay].height, links_[give].height);
    u.aabb = Union(a.aabb, nodes_[keep].aabb);
    links_[up].height = 1 + std::max(links_[ia].height, links_[keep].height);
    return up;
}

}  // namespace tw::physics_detail

namespace tw::physics_detail {

struct AabbTree::BuildLeaf {
    Aabb aabb;
    glm::vec3 centre;
    int32_t proxy;
};

void AabbTree::Rebuild() {
    std::vector<BuildLeaf> leaves;
    leaves.reserve(static_cast<size_t>(leafCount_));
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (links_[i].height == 0) leaves.push_back({n.aabb, 0.5f * (n.aabb.min + n.aabb.max), n.child2});
    }
    nodes_.clear();
    links_.clear();
    freeList_ = kNullNode;
    root_ = kNullNode;
    if (leaves.empty()) return;
    nodes_.reserve(2 * leaves.size() - 1);
    links_.reserve(2 * leaves.size() - 1);
    root_ = BuildRange(leaves, 0, static_cast<int32_t>(leaves.size()), kNullNode, 0);
}

// Builds the subtree over leaves[lo, hi) and returns its node. The node is allocated before its
// children, so a subtree occupies one contiguous run of nodes and a descent stays in nearby memory.
int32_t AabbTree::BuildRange(std::vector<BuildLeaf>& leaves, int32_t lo, int32_t hi, int32_t parent,
                             int depth) {
    const int32_t node = AllocateNode();
    links_[node].parent = parent;
    if (hi - lo == 1) {
        nodes_[node].aabb = leaves[lo].aabb;
        nodes_[node].child2 = leaves[lo].proxy;
        return node;
    }

    Aabb centres{leaves[lo].centre, leaves[lo].centre};
    for (int32_t i = lo + 1; i < hi; ++i) {
        centres.min = glm::min(centres.min, leaves[i].centre);
        centres.max = glm::max(centres.max, leaves[i].centre);
    }
    const glm::vec3 spread = centres.max - centres.min;
    const int axis = spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);

    // Bin the centres along the widest axis and take the cut with the least summed area x count.
    // Past a depth no balanced input reaches, or with all centres in one spot, split at the median.
    int32_t mid = lo + (hi - lo) / 2;
    bool median = spread[axis] <= 0.0f || depth > 48;
    if (!median) {
        constexpr int kBins = 16;
        Aabb binBox[kBins];
        int32_t binCount[kBins] = {};
        const float scale = kBins / spread[axis];
        auto binOf = [&](const BuildLeaf& l) {
            return std::min(kBins - 1, static_cast<int>((l.centre[axis] - centres.min[axis]) * scale));
        };
        for (int32_t i = lo; i < hi; ++i) {
            const int b = binOf(leaves[i]);
            binBox[b] = binCount[b] == 0 ? leaves[i].aabb : Union(binBox[b], leaves[i].aabb);
            ++binCount[b];
        }
        float rightCost[kBins] = {};
        Aabb acc;
        int32_t count = 0;
        for (int b = kBins - 1; b > 0; --b) {
            if (binCount[b] > 0) acc = count == 0 ? binBox[b] : Union(acc, binBox[b]);
            count += binCount[b];
            rightCost[b] = count == 0 ? 0.0f : HalfArea(acc) * static_cast<float>(count);
        }
        float best = std::numeric_limits<float>::infinity();
        int bestCut = -1;
        count = 0;
        for (int b = 0; b < kBins - 1; ++b) {
            if (binCount[b] > 0) acc = count == 0 ? binBox[b] : Union(acc, binBox[b]);
            count += binCount[b];
            if (count == 0 || count == hi - lo) continue;
            const float cost = HalfArea(acc) * static_cast<float>(count) + rightCost[b + 1];
            if (cost < best) {
                best = cost;
                bestCut = b + 1;
            }
        }
        if (bestCut < 0) {
            median = true;
        } else {
            mid =
                static_cast<int32_t>(std::partition(leaves.begin() + lo, leaves.begin() + hi,
                                                    [&](const BuildLeaf& l) { return binOf(l) < bestCut; }) -
                                     leaves.begin());
        }
    }
    if (median) {
        std::nth_element(
            leaves.begin() + lo, leaves.begin() + mid, leaves.begin() + hi,
            [&](const BuildLeaf& a, const BuildLeaf& b) { return a.centre[axis] < b.centre[axis]; });
    }

    const int32_t c1 = BuildRange(leaves, lo, mid, node, depth + 1);
    const int32_t c2 = BuildRange(leaves, mid, hi, node, depth + 1);
    Node& n = nodes_[node];
    n.child1 = c1;
    n.child2 = c2;
    n.aabb = Union(nodes_[c1].aabb, nodes_[c2].aabb);
    links_[node].height = 1 + std::max(links_[c1].height, links_[c2].height);
    return node;
}

}  // namespace tw::physics_detail
