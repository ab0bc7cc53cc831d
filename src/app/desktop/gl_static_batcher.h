// Static batching: items flagged static are merged, per material, layer and world cell, into a few
// pre-transformed vertex buffers, so a level's rails, sleepers and scenery cost a handful of draws.
//
// The merge is redone only when the set of static items changes (any mesh, version, material, matrix or
// layer); a cell grid keeps each batch small enough for frustum culling to still drop what is off screen.
#pragma once

#include <cstdint>
#include <vector>

#include "app/desktop/gl_resources.h"
#include "engine/render/render_frame.h"

namespace app::desktop {

struct StaticBatch {
    tw::Material material;
    int layer = 0;
    tw::Bounds bounds;
    GlGeometry geometry;
    int itemCount = 0;
    int triangles = 0;
    // A cut-up wide item's squares form a tree: a node holds the triangles of all the squares below it, so
    // where no lamp reaches, one draw covers them. Only roots are drawn by default.
    std::vector<std::size_t> children;
    bool root = true;
    // The far versions (triangles 0 when a level would save too little to be worth it).
    GlGeometry far[kFarLevels];
    int farTriangles[kFarLevels] = {};
};

class GlStaticBatcher {
public:
    // World edge of a batching cell.
    static constexpr float kCellSize = 40.0f;
    // Items wider than this are cut into squares of kSplitCell, apart from the cells of the small ones.
    static constexpr float kSplitSize = 1000.0f;
    static constexpr float kSplitCell = 120.0f;
    static constexpr int kSplitKeyOffset = 1 << 24;
    // Each level of the squares' tree joins this many squares of the level below along x and along z.
    static constexpr int kTreeFanout = 4;
    static constexpr int kTreeLevels = 3;
    // A node with more triangles than this is not drawn whole, but square by square as they are in view.
    static constexpr int kWholeNodeTriangles = 512;

    ~GlStaticBatcher() { Release(); }
    // Brings the batches up to date with the static items of `items`; returns true when it rebuilt them.
    bool Update(const std::vector<tw::DrawItem>& items);
    const std::vector<StaticBatch>& Batches() const { return batches_; }
    void Release();

private:
    std::uint64_t signature_ = 0;
    bool built_ = false;
    std::vector<StaticBatch> batches_;
};

}  // namespace app::desktop
