#include "engine/physics/aabb_tree.h"

#include <algorithm>

namespace tw::physics_detail {

namespace {

Aabb Grow(const Aabb& box, float by) {
    return {box.min - glm::vec3(by), box.max + glm::vec3(by)};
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
    nodes_[node].height = -1;
    freeList_ = node;
}

int32_t AabbTree::Create(const Aabb& tight, int32_t proxy) {
    const int32_t leaf = AllocateNode();
    nodes_[leaf].aabb = Grow(tight, kAabbMargin);
    nodes_[leaf].proxy = proxy;
    InsertLeaf(leaf);
    return leaf;
}

void AabbTree::Destroy(int32_t leaf) {
    RemoveLeaf(leaf);
    FreeNode(leaf);
}

bool AabbTree::Move(int32_t leaf, const Aabb& tight) {
    // Keep the leaf while it still covers the proxy and is not grossly oversized (a proxy that shrank
    // would otherwise keep producing candidate pairs it cannot have).
    const Aabb& fat = nodes_[leaf].aabb;
    if (Contains(fat, tight) && Contains(Grow(tight, 4.0f * kAabbMargin), fat)) return false;
    RemoveLeaf(leaf);
    nodes_[leaf].aabb = Grow(tight, kAabbMargin);
    InsertLeaf(leaf);
    return true;
}

void AabbTree::InsertLeaf(int32_t leaf) {
    if (root_ == kNullNode) {
        root_ = leaf;
        nodes_[leaf].parent = kNullNode;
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
    const int32_t oldParent = nodes_[sibling].parent;
    const int32_t newParent = AllocateNode();  // may reallocate: no node references held across it
    nodes_[newParent].parent = oldParent;
    nodes_[newParent].aabb = Union(leafBox, nodes_[sibling].aabb);
    nodes_[newParent].height = nodes_[sibling].height + 1;
    nodes_[newParent].child1 = sibling;
    nodes_[newParent].child2 = leaf;
    nodes_[sibling].parent = newParent;
    nodes_[leaf].parent = newParent;
    if (oldParent == kNullNode) {
        root_ = newParent;
    } else if (nodes_[oldParent].child1 == sibling) {
        nodes_[oldParent].child1 = newParent;
    } else {
        nodes_[oldParent].child2 = newParent;
    }
    Refit(nodes_[leaf].parent);
}

void AabbTree::RemoveLeaf(int32_t leaf) {
    if (leaf == root_) {
        root_ = kNullNode;
        return;
    }
    const int32_t parent = nodes_[leaf].parent;
    const int32_t grandParent = nodes_[parent].parent;
    const int32_t sibling = nodes_[parent].child1 == leaf ? nodes_[parent].child2 : nodes_[parent].child1;
    if (grandParent == kNullNode) {
        root_ = sibling;
        nodes_[sibling].parent = kNullNode;
        FreeNode(parent);
        return;
    }
    if (nodes_[grandParent].child1 == parent) {
        nodes_[grandParent].child1 = sibling;
    } else {
        nodes_[grandParent].child2 = sibling;
    }
    nodes_[sibling].parent = grandParent;
    FreeNode(parent);
    Refit(grandParent);
}

void AabbTree::Refit(int32_t from) {
    for (int32_t index = from; index != kNullNode; index = nodes_[index].parent) {
        index = Balance(index);
        Node& node = nodes_[index];
        const Node& c1 = nodes_[node.child1];
        const Node& c2 = nodes_[node.child2];
        node.height = 1 + std::max(c1.height, c2.height);
        node.aabb = Union(c1.aabb, c2.aabb);
    }
}

// Rotates the taller grandchild up when the children of `ia` differ in height by more than one;
// returns the node now standing where `ia` stood.
int32_t AabbTree::Balance(int32_t ia) {
    Node& a = nodes_[ia];
    if (a.IsLeaf() || a.height < 2) return ia;
    const int32_t ib = a.child1;
    const int32_t ic = a.child2;
    Node& b = nodes_[ib];
    Node& c = nodes_[ic];
    const int32_t balance = c.height - b.height;

    auto replaceInParent = [&](int32_t oldChild, int32_t newChild, int32_t parent) {
        if (parent == kNullNode) {
            root_ = newChild;
        } else if (nodes_[parent].child1 == oldChild) {
            nodes_[parent].child1 = newChild;
        } else {
            nodes_[parent].child2 = newChild;
        }
    };

    if (balance > 1) {
        const int32_t iF = c.child1;
        const int32_t iG = c.child2;
        Node& f = nodes_[iF];
        Node& g = nodes_[iG];
        c.child1 = ia;
        c.parent = a.parent;
        a.parent = ic;
        replaceInParent(ia, ic, c.parent);
        if (f.height > g.height) {
            c.child2 = iF;
            a.child2 = iG;
            g.parent = ia;
            a.aabb = Union(b.aabb, g.aabb);
            c.aabb = Union(a.aabb, f.aabb);
            a.height = 1 + std::max(b.height, g.height);
            c.height = 1 + std::max(a.height, f.height);
        } else {
            c.child2 = iG;
            a.child2 = iF;
            f.parent = ia;
            a.aabb = Union(b.aabb, f.aabb);
            c.aabb = Union(a.aabb, g.aabb);
            a.height = 1 + std::max(b.height, f.height);
            c.height = 1 + std::max(a.height, g.height);
        }
        return ic;
    }
    if (balance < -1) {
        const int32_t iD = b.child1;
        const int32_t iE = b.child2;
        Node& d = nodes_[iD];
        Node& e = nodes_[iE];
        b.child1 = ia;
        b.parent = a.parent;
        a.parent = ib;
        replaceInParent(ia, ib, b.parent);
        if (d.height > e.height) {
            b.child2 = iD;
            a.child1 = iE;
            e.parent = ia;
            a.aabb = Union(c.aabb, e.aabb);
            b.aabb = Union(a.aabb, d.aabb);
            a.height = 1 + std::max(c.height, e.height);
            b.height = 1 + std::max(a.height, d.height);
        } else {
            b.child2 = iE;
            a.child1 = iD;
            d.parent = ia;
            a.aabb = Union(c.aabb, d.aabb);
            b.aabb = Union(a.aabb, e.aabb);
            a.height = 1 + std::max(c.height, d.height);
            b.height = 1 + std::max(a.height, e.height);
        }
        return ib;
    }
    return ia;
}

}  // namespace tw::physics_detail
