/*
 * Turns the static draw items into merged, uploaded batches, and does so again only when a hash
 * over those items changes. Update compares the hash, frees the old batches, sorts the items into
 * groups, joins the squares of wide items into a tree and uploads one batch per group. A group's
 * position in the vector becomes its batch's position, and the tree's child links rely on that.
 * Batches that are not squares also get simplified far versions where these save enough.
 */
#include "app/desktop/gl_static_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "app/desktop/gl_simplify.h"

namespace app::desktop {
using namespace tw;

namespace {

// FNV-1a over raw bytes: cheap enough to run over every static item each frame.
struct Hasher {
    // The running state: each byte is mixed into the result of the ones before, so the order of
    // the values counts.
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Value(const T& v) {
        // Hashes the object's memory as it lies, so T should have no padding bytes, whose content
        // is not defined.
        Bytes(&v, sizeof(v));
    }
};

// A batch in the making, still on the CPU. `children` holds indices into the vector of groups, not
// pointers, since that vector grows while the tree is built.
struct Group {
    Material material;
    int layer;
    std::vector<GlVertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    int items = 0;
    // Squares of a cut-up item: their cell, and the nodes above them.
    bool square = false;
    // Counted in cells of the node's own level, so a node's cell is four times as wide as its
    // children's.
    int cx = 0, cz = 0;
    std::size_t materialIndex = 0;
    std::vector<std::size_t> children;
    bool root = true;
};

// Joins the squares of cut-up items, level by level, into nodes of kTreeFanout x kTreeFanout squares of
// the level below; each node holds a copy of all its squares' triangles. Squares and nodes below the top
// are no roots.
void BuildSquareTree(std::vector<Group>& groups) {
    constexpr int fanout = GlStaticBatcher::kTreeFanout;
    std::vector<std::size_t> level;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].square) level.push_back(i);
    // The squares count as the first level, so three levels mean at most two joins: 120 units,
    // then 480, then 1920. It stops early once a single node is left.
    for (int depth = 1; depth < GlStaticBatcher::kTreeLevels && level.size() > 1; ++depth) {
        std::map<std::tuple<std::size_t, int, int, int>, std::size_t> parents;
        std::vector<std::size_t> next;
        for (std::size_t child : level) {
            // Rounds down for negative cells too: -1 and -4 give -1, -5 gives -2, 3 gives 0. Plain
            // division would put -1 and 1 in the same parent and make that one wider than the
            // others.
            auto floorDiv = [](int v) { return v >= 0 ? v / fanout : -((-v + fanout - 1) / fanout); };
            const Group& c = groups[child];
            auto key = std::make_tuple(c.materialIndex, c.layer, floorDiv(c.cx), floorDiv(c.cz));
            // The size of `groups` is the index the new node gets, so the push_back below has to
            // follow before anything else is added.
            auto [it, inserted] = parents.try_emplace(key, groups.size());
            if (inserted) {
                Group node{c.material, c.layer, {}, {}, {}, 0};
                node.square = true;
                node.cx = std::get<2>(key);
                node.cz = std::get<3>(key);
                node.materialIndex = c.materialIndex;
                // This may reallocate `groups` and leave `c` dangling, so everything needed from
                // it is read before.
                groups.push_back(std::move(node));
                next.push_back(it->second);
            }
            // `groups` may have grown: look both up again.
            Group& parent = groups[it->second];
            const Group& kid = groups[child];
            const auto base = static_cast<std::uint32_t>(parent.vertices.size());
            parent.vertices.insert(parent.vertices.end(), kid.vertices.begin(), kid.vertices.end());
            // The child's indices count from its own first vertex and are shifted by the vertices
            // already in the parent.
            for (std::uint32_t index : kid.indices) parent.indices.push_back(base + index);
            parent.bounds.Add(kid.bounds);
            parent.items += kid.items;
            parent.children.push_back(child);
            groups[child].root = false;
        }
        level = std::move(next);
    }
}

// Everything about the static items that the batches are built from.
std::uint64_t Signature(const std::vector<DrawItem>& items) {
    // Covers the items in list order, so the same items in another order also cause a rebuild.
    Hasher hash;
    for (const DrawItem& item : items) {
        if (!item.isStatic || !item.mesh) continue;
        hash.Value(item.mesh->Id());
        hash.Value(item.mesh->Version());
        hash.Value(item.model);
        hash.Value(item.layer);
        hash.Value(item.material.colour);
        hash.Value(item.material.emissive);
        hash.Value(item.material.unlit);
        hash.Value(item.material.transparent);
        const Texture* tex = item.material.texture.get();
        // The address tells which texture it is, and the version below tells whether its content
        // changed. No texture counts as version 0.
        hash.Value(tex);
        std::uint32_t texVersion = tex ? tex->Version() : 0;
        hash.Value(texVersion);
    }
    return hash.h;
}

// Key: index of the material among those seen, layer, cell.
using GroupKeys = std::map<std::tuple<std::size_t, int, int, int>, std::size_t>;

// A wide mesh (the ground) is cut by triangle into squares, so what is off screen or out of a lamp's
// reach is drawn without it.
void AddInSquares(const DrawItem& item, std::size_t mi, std::vector<Group>& groups, GroupKeys& byKey) {
    // The vertices are brought into world space first, because the squares are cells of the world
    // and not of the mesh.
    std::vector<GlVertex> v;
    std::vector<std::uint32_t> idx;
    AppendMeshVertices(*item.mesh, &item.model, v, idx);
    bool counted = false;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const GlVertex* tri[3] = {&v[idx[t]], &v[idx[t + 1]], &v[idx[t + 2]]};
        glm::vec3 corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = glm::vec3(tri[k]->position[0], tri[k]->position[1], tri[k]->position[2]);
        // A triangle goes whole to the square its centre lies in, so nothing is clipped and a
        // square's bounds can reach past its cell.
        glm::vec3 mid = (corner[0] + corner[1] + corner[2]) / 3.0f;
        constexpr float cell = GlStaticBatcher::kSplitCell;
        constexpr int offset = GlStaticBatcher::kSplitKeyOffset;
        // Floor keeps cells even across zero: x = -30 falls in cell -1 and x = 250 in cell 2. The
        // offset on z keeps squares apart from the small items' cells, which share this map.
        auto key = std::make_tuple(mi, item.layer, static_cast<int>(std::floor(mid.x / cell)),
                                   static_cast<int>(std::floor(mid.z / cell)) + offset);
        auto [it, inserted] = byKey.try_emplace(key, groups.size());
        if (inserted) {
            groups.push_back(Group{item.material, item.layer, {}, {}, {}, 0});
            groups.back().square = true;
            groups.back().cx = std::get<2>(key);
            groups.back().cz = std::get<3>(key) - offset;
            groups.back().materialIndex = mi;
        }
        Group& g = groups[it->second];
        for (int k = 0; k < 3; ++k) {
            // Each triangle gets three vertices of its own, so the index is simply the next free
            // position. Corners shared in the mesh are not shared here.
            g.indices.push_back(static_cast<std::uint32_t>(g.vertices.size()));
            g.vertices.push_back(*tri[k]);
            g.bounds.Add(corner[k]);
        }
        // The item counts only in the square of its first triangle, so the sums in the tree's
        // nodes do not count it repeatedly.
        if (!counted) ++g.items;
        counted = true;
    }
}

// The static items in groups of one material and layer each: by grid cell, and wide ones in squares.
std::vector<Group> GroupItems(const std::vector<DrawItem>& items) {
    std::vector<Group> groups;
    GroupKeys byKey;
    std::vector<Material> materials;
    for (const DrawItem& item : items) {
        if (!item.isStatic || !item.mesh || item.mesh->indices.empty()) continue;
        // A linear search for an equal material; its index then stands for the material in the
        // map's ordered key.
        std::size_t mi = 0;
        while (mi < materials.size() && !(materials[mi] == item.material)) ++mi;
        if (mi == materials.size()) materials.push_back(item.material);
        Bounds wb = item.mesh->bounds.Transformed(item.model);
        // Only the extent along x and z decides; a tall but narrow item is not cut.
        if (std::max(wb.max.x - wb.min.x, wb.max.z - wb.min.z) > GlStaticBatcher::kSplitSize) {
            AddInSquares(item, mi, groups, byKey);
            continue;
        }
        // A small item goes whole into the cell of its centre, so a batch's bounds can extend
        // beyond the cell.
        glm::vec3 c = wb.Centre();
        auto cx = static_cast<int>(std::floor(c.x / GlStaticBatcher::kCellSize));
        auto cz = static_cast<int>(std::floor(c.z / GlStaticBatcher::kCellSize));
        auto key = std::make_tuple(mi, item.layer, cx, cz);
        auto [it, inserted] = byKey.try_emplace(key, groups.size());
        if (inserted) groups.push_back(Group{item.material, item.layer, {}, {}, {}, 0});
        Group& g = groups[it->second];
        AppendMeshVertices(*item.mesh, &item.model, g.vertices, g.indices);
        g.bounds.Add(wb);
        ++g.items;
    }
    // Runs last, since it needs every item's triangles already in the squares.
    BuildSquareTree(groups);
    return groups;
}

}  // namespace

bool GlStaticBatcher::Update(const std::vector<DrawItem>& items) {
    const std::uint64_t signature = Signature(items);
    // `built_` makes the first call build whatever the hash is, even for an empty list.
    if (built_ && signature == signature_) return false;
    signature_ = signature;
    built_ = true;
    Release();

    std::vector<Group> groups = GroupItems(items);
    // Sized once and filled by index, so batch i is group i and the child indices moved over below
    // stay valid.
    batches_.resize(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        StaticBatch& b = batches_[i];
        b.material = groups[i].material;
        b.layer = groups[i].layer;
        b.bounds = groups[i].bounds;
        b.itemCount = groups[i].items;
        b.triangles = static_cast<int>(groups[i].indices.size() / 3);
        b.children = std::move(groups[i].children);
        b.root = groups[i].root;
        b.geometry.Upload(groups[i].vertices, groups[i].indices);
        if (groups[i].square) continue;
        // A far version is kept only where it drops a good share of the triangles.
        std::vector<GlVertex> farVertices;
        std::vector<std::uint32_t> farIndices;
        for (int level = 0; level < kFarLevels; ++level) {
            SimplifyByClustering(groups[i].vertices, groups[i].indices, kFarCells[level], farVertices,
                                 farIndices);
            const auto triangles = static_cast<int>(farIndices.size() / 3);
            // At most three quarters may remain: of 1000 triangles, 750 are kept as a far version
            // and 751 are not. A skipped level keeps farTriangles at 0, and the next, independent
            // level is still tried.
            if (triangles == 0 || triangles * 4 > b.triangles * 3) continue;
            b.far[level].Upload(farVertices, farIndices);
            b.farTriangles[level] = triangles;
        }
    }
    return true;
}

// Frees the near and far geometry of each batch before the list is cleared. Update calls it ahead
// of a rebuild, and the destructor at the end.
void GlStaticBatcher::Release() {
    for (StaticBatch& b : batches_) {
        b.geometry.Release();
        for (GlGeometry& g : b.far) g.Release();
    }
    batches_.clear();
}

}  // namespace app::desktop
