// Far versions of static batches: vertex clustering on a grid. Every vertex moves to the mean of the
// vertices in its grid cell; triangles left without area, or turned over by the move, are dropped. Shared
// corners stay shared, so surfaces keep no cracks; a cell of a pixel or two at the distance the far
// version is drawn from changes the picture by about that much.
#pragma once

#include <cstdint>
#include <vector>

#include "app/desktop/gl_resources.h"

namespace app::desktop {

// `vertices`/`indices` (triangles) simplified with grid cells of edge `cell` into `outVertices`/
// `outIndices` (which are replaced). Colours, normals and texture coordinates stay those of each
// triangle's own corners.
void SimplifyByClustering(const std::vector<GlVertex>& vertices, const std::vector<std::uint32_t>& indices,
                          float cell, std::vector<GlVertex>& outVertices,
                          std::vector<std::uint32_t>& outIndices);

}  // namespace app::desktop
