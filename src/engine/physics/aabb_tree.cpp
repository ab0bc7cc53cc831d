#include "engine/physics/aabb_tree.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace tw::physics_detail {

namespace {

Aabb Grow(const Aabb& box, float by) {
    return {box.min - glm::vec3(by), box.max + glm::vec3(by)};
}

bool SameBox(const Aabb& a, const Aabb& b) {
    return a.min == b.min && a.max == b.max;
}

}  // namespace

int32_t AabbTree::AllocateNode() {
    if (freeList_ == kNullNode) {
        nodes_.push_back(Node{});
        return static_cast<int32_t>(nodes_.size()) - 1;
    }
    const int32_t node = freeList_;
    freeList_ = nodes_[node].parent;
    nodes_[node] = Node{};
    return node;
}

void AabbTree::FreeNode(int32_t node) {
    nodes_[node].parent = freeList_;
    nodes_[node].free = true;
    freeList_ = node;
}

int32_t AabbTree::Height() const {
    return root_ == kNullNode || IsLeafRef(root_) ? 0 : nodes_[root_].Height();
}

void AabbTree::Create(int32_t proxy, const Aabb& tight) {
    if (proxy >= static_cast<int32_t>(leaves_.size())) leaves_.resize(static_cast<size_t>(proxy) + 1);
    leaves_[proxy].box = Grow(tight, margin_);
    InsertLeaf(proxy);
    ++leafCount_;
}

void AabbTree::Destroy(int32_t proxy) {
    RemoveLeaf(proxy);
    leaves_[proxy].parent = kAbsent;
    --leafCount_;
}

bool AabbTree::Move(int32_t proxy, const Aabb& tight, const glm::vec3& displacement) {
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
    const Aabb& fat = leaves_[proxy].box;
    Aabb huge = Grow(wanted, 4.0f * margin_);
    huge.min -= forward;
    huge.max -= backward;
    if (Contains(fat, tight) && Contains(huge, fat)) return false;
    RemoveLeaf(proxy);
    leaves_[proxy].box = wanted;
    InsertLeaf(proxy);
    return true;
}

void AabbTree::InsertLeaf(int32_t proxy) {
    const int32_t leafRef = LeafRef(proxy);
    if (root_ == kNullNode) {
        root_ = leafRef;
        leaves_[proxy].parent = kNullNode;
        return;
    }

    // Descend towards the sibling that least grows the total surface area of the tree. A node's own
    // bounds and height are those its parent holds for it.
    const Aabb leafBox = leaves_[proxy].box;
    int32_t index = root_;
    Aabb indexBox = RootBox();
    int indexHeight = Height();
    while (!IsLeafRef(index)) {
        const Node& node = nodes_[index];
        const float area = HalfArea(indexBox);
        const float combinedArea = HalfArea(Union(indexBox, leafBox));
        const float cost = 2.0f * combinedArea;
        const float inheritance = 2.0f * (combinedArea - area);
        auto descendCost = [&](int side) {
            const Aabb& c = node.box[side];
            const float grown = HalfArea(Union(leafBox, c));
            return (IsLeafRef(node.child[side]) ? grown : grown - HalfArea(c)) + inheritance;
        };
        const float cost1 = descendCost(0);
        const float cost2 = descendCost(1);
        if (cost < cost1 && cost < cost2) break;
        const int side = cost1 < cost2 ? 0 : 1;
        indexBox = node.box[side];
        indexHeight = node.childHeight[side];
        index = node.child[side];
    }

    const int32_t sibling = index;
    const int32_t oldParent = ParentOf(sibling);
    const int32_t newParent = AllocateNode();  // may reallocate: no node references held across it
    Node& np = nodes_[newParent];
    np.parent = oldParent;
    np.child[0] = sibling;
    np.box[0] = indexBox;
    np.childHeight[0] = static_cast<uint8_t>(indexHeight);
    np.child[1] = leafRef;
    np.box[1] = leafBox;
    np.childHeight[1] = 0;
    ParentOf(sibling) = newParent;
    leaves_[proxy].parent = newParent;
    if (oldParent == kNullNode) {
        root_ = newParent;
    } else {
        Node& op = nodes_[oldParent];
        op.child[op.Side(sibling)] = newParent;  // its bounds there are refitted next
    }
    Refit(newParent);
}

void AabbTree::RemoveLeaf(int32_t proxy) {
    const int32_t leafRef = LeafRef(proxy);
    if (root_ == leafRef) {
        root_ = kNullNode;
        return;
    }
    const int32_t parent = leaves_[proxy].parent;
    const Node& pn = nodes_[parent];
    const int keep = 1 - pn.Side(leafRef);
    const int32_t sibling = pn.child[keep];
    const Aabb siblingBox = pn.box[keep];
    const uint8_t siblingHeight = pn.childHeight[keep];
    const int32_t grandParent = pn.parent;
    FreeNode(parent);
    if (grandParent == kNullNode) {
        root_ = sibling;
        ParentOf(sibling) = kNullNode;
        return;
    }
    Node& g = nodes_[grandParent];
    const int side = g.Side(parent);
    g.child[side] = sibling;
    g.box[side] = siblingBox;
    g.childHeight[side] = siblingHeight;
    ParentOf(sibling) = grandParent;
    Refit(grandParent);
}

void AabbTree::Refit(int32_t from) {
    // `from` itself may be new or already set up by its caller, so it is always passed on upwards.
    // Above it, a node left as it was leaves its ancestors as they were: their bounds and heights (and
    // so their balance) derive from it alone. A rotation changes the subtree, so the walk goes on.
    // A node's bounds and height are kept in its parent; the root's are not kept.
    bool first = true;
    for (int32_t index = from; index != kNullNode;) {
        const int32_t at = Balance(index);
        const Node& node = nodes_[at];
        const int32_t parent = node.parent;
        if (parent == kNullNode) return;
        const int height = node.Height();
        assert(height <= 255);  // heights are kept in bytes (a balanced tree of 2^31 leaves is below 50)
        const Aabb box = Union(node.box[0], node.box[1]);
        Node& p = nodes_[parent];
        const int side = p.Side(at);
        const bool same = !first && at == index && height == p.childHeight[side] && SameBox(box, p.box[side]);
        p.childHeight[side] = static_cast<uint8_t>(height);
        p.box[side] = box;
        if (same) return;
        first = false;
        index = parent;
    }
}

// Rotates the taller grandchild up when the children of `ia` differ in height by more than one;
// returns the node now standing where `ia` stood.
int32_t AabbTree::Balance(int32_t ia) {
    Node& a = nodes_[ia];
    if (a.Height() < 2) return ia;
    const int balance = a.childHeight[1] - a.childHeight[0];
    if (balance >= -1 && balance <= 1) return ia;

    // Lift the taller child `up` (with children f and g) into a's place; a keeps the other child
    // `stay` and adopts the shorter of f and g, `up` keeps the taller.
    const int upSide = balance > 1 ? 1 : 0;
    const int32_t up = a.child[upSide];
    const int32_t stay = a.child[1 - upSide];
    const Aabb stayBox = a.box[1 - upSide];
    const uint8_t stayHeight = a.childHeight[1 - upSide];
    Node& u = nodes_[up];
    const int keepSide = u.childHeight[0] > u.childHeight[1] ? 0 : 1;
    const int32_t keep = u.child[keepSide];
    const int32_t give = u.child[1 - keepSide];
    const Aabb keepBox = u.box[keepSide];
    const Aabb giveBox = u.box[1 - keepSide];
    const uint8_t keepHeight = u.childHeight[keepSide];
    const uint8_t giveHeight = u.childHeight[1 - keepSide];

    const int32_t parent = a.parent;
    u.parent = parent;
    a.parent = up;
    if (parent == kNullNode) {
        root_ = up;
    } else {
        Node& pn = nodes_[parent];
        pn.child[pn.Side(ia)] = up;  // its bounds there are refitted by the caller
    }

    a.child[0] = stay;
    a.box[0] = stayBox;
    a.childHeight[0] = stayHeight;
    a.child[1] = give;
    a.box[1] = giveBox;
    a.childHeight[1] = giveHeight;
    ParentOf(give) = ia;

    u.child[0] = ia;
    u.box[0] = Union(a.box[0], a.box[1]);
    u.childHeight[0] = static_cast<uint8_t>(a.Height());
    u.child[1] = keep;
    u.box[1] = keepBox;
    u.childHeight[1] = keepHeight;
    return up;
}

bool AabbTree::Valid() const {
    if (root_ == kNullNode) return leafCount_ == 0;
    int32_t leaves = 0;
    int32_t inner = 0;
    // Returns the height of the subtree at `ref` (or -1 on a fault) and its bounds in `box`.
    auto check = [&](auto&& self, int32_t ref, int32_t parent, Aabb& box) -> int {
        if (IsLeafRef(ref)) {
            const int32_t proxy = ProxyOf(ref);
            if (proxy >= static_cast<int32_t>(leaves_.size()) || leaves_[proxy].parent != parent) return -1;
            box = leaves_[proxy].box;
            ++leaves;
            return 0;
        }
        if (ref < 0 || ref >= static_cast<int32_t>(nodes_.size())) return -1;
        const Node& n = nodes_[ref];
        if (n.free || n.parent != parent) return -1;
        ++inner;
        Aabb sub[2];
        for (int side = 0; side < 2; ++side) {
            const int h = self(self, n.child[side], ref, sub[side]);
            if (h < 0 || h != n.childHeight[side] || !SameBox(sub[side], n.box[side])) return -1;
        }
        box = Union(sub[0], sub[1]);
        return n.Height();
    };
    Aabb box;
    if (check(check, root_, kNullNode, box) < 0) return false;
    int32_t present = 0;
    for (const Leaf& l : leaves_) present += l.parent != kAbsent;
    int32_t freeCount = 0;
    for (int32_t f = freeList_; f != kNullNode; f = nodes_[f].parent) {
        if (!nodes_[f].free || ++freeCount > static_cast<int32_t>(nodes_.size())) return false;
    }
    return leaves == leafCount_ && present == leafCount_ && inner == leafCount_ - 1 &&
           inner + freeCount == static_cast<int32_t>(nodes_.size());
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
    for (size_t i = 0; i < leaves_.size(); ++i) {
        const Leaf& l = leaves_[i];
        if (l.parent != kAbsent)
            leaves.push_back({l.box, 0.5f * (l.box.min + l.box.max), static_cast<int32_t>(i)});
    }
    nodes_.clear();
    freeList_ = kNullNode;
    root_ = kNullNode;
    if (leaves.empty()) return;
    nodes_.reserve(leaves.size() - 1);
    Aabb box;
    int height;
    root_ = BuildRange(leaves, 0, static_cast<int32_t>(leaves.size()), kNullNode, 0, box, height);
}

int32_t AabbTree::SahCut(std::vector<BuildLeaf>& leaves, int32_t lo, int32_t hi, int axis,
                         const Aabb& centres) {
    constexpr int kBins = 16;
    Aabb binBox[kBins];
    int32_t binCount[kBins] = {};
    const float scale = kBins / (centres.max[axis] - centres.min[axis]);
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
    if (bestCut < 0) return -1;
    return static_cast<int32_t>(std::partition(leaves.begin() + lo, leaves.begin() + hi,
                                               [&](const BuildLeaf& l) { return binOf(l) < bestCut; }) -
                                leaves.begin());
}

// Builds the subtree over leaves[lo, hi). A node is allocated before its children, so a subtree occupies
// one contiguous run of nodes and a descent stays in nearby memory.
int32_t AabbTree::BuildRange(std::vector<BuildLeaf>& leaves, int32_t lo, int32_t hi, int32_t parent,
                             int depth, Aabb& box, int& height) {
    if (hi - lo == 1) {
        leaves_[leaves[lo].proxy].parent = parent;
        box = leaves[lo].aabb;
        height = 0;
        return LeafRef(leaves[lo].proxy);
    }
    const int32_t node = AllocateNode();
    nodes_[node].parent = parent;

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
        const int32_t cut = SahCut(leaves, lo, hi, axis, centres);
        if (cut < 0)
            median = true;
        else
            mid = cut;
    }
    if (median) {
        std::nth_element(
            leaves.begin() + lo, leaves.begin() + mid, leaves.begin() + hi,
            [&](const BuildLeaf& a, const BuildLeaf& b) { return a.centre[axis] < b.centre[axis]; });
    }

    Aabb b1, b2;
    int h1, h2;
    const int32_t c1 = BuildRange(leaves, lo, mid, node, depth + 1, b1, h1);
    const int32_t c2 = BuildRange(leaves, mid, hi, node, depth + 1, b2, h2);
    Node& n = nodes_[node];
    n.child[0] = c1;
    n.box[0] = b1;
    n.childHeight[0] = static_cast<uint8_t>(h1);
    n.child[1] = c2;
    n.box[1] = b2;
    n.childHeight[1] = static_cast<uint8_t>(h2);
    box = Union(b1, b2);
    height = n.Height();
    assert(height <= 255);  // the median splits past depth 48 bound it by 48 plus the log of the leaves
    return node;
}

}  // namespace tw::physics_detail
