// The route builder's part of two track-side items: where a trackside camera stands and what it looks at
// first, and the road a `road` item lays along the line (its cars are the world's).
#include <algorithm>
#include <cmath>

#include "content/models/road_models.h"
#include "level/route/route_builder_steps.h"

namespace game::route {

namespace {

// The height of the ground `across` metres from the centre of a line whose bed is `bed` metres up (its
// embankment slopes down 1 in 1.6 from 1.9 m out).
float BankHeight(float bed, float across) {
    return std::max(0.0f, bed - std::max(0.0f, across - 1.9f) / 1.6f);
}

}  // namespace

void Builder::CameraSpot(const RouteItem& item, ItemPlacement& place, float s) {
    const float ahead = std::clamp(float(item.params.Number("ahead", 60.0)), -500.0f, 500.0f);
    const float offset = std::clamp(item.offset.value_or(14.0f), 2.0f, 400.0f);
    const float height = std::clamp(float(item.params.Number("height", 3.5)), 0.5f, 200.0f);
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    const LineSample at = layout_.main.At(std::clamp(s + ahead, 0.0f, layout_.main.Length()));
    glm::vec3 eye = at.position + RightOf(at.tangent) * (sign * offset);
    eye.y = std::max(height, BankHeight(at.position.y, offset) + 1.5f);
    place.path = {eye, place.linePoint + glm::vec3(0, 1.5f, 0)};
    // Nothing grows where the camera stands or between it and the line it films.
    planner_.Block({eye.x, 0.0f, eye.z}, 5.0f);
    for (const glm::vec3& to : {at.position, place.linePoint})
        for (float k = 0.1f; k < 0.9f; k += 0.1f)
            planner_.Block(glm::mix(glm::vec3(eye.x, 0, eye.z), to, k), 3.0f);
}

void Builder::ParallelRoad(const RouteItem& item, ItemPlacement& place, float s) {
    const float length = std::clamp(float(item.params.Number("length", 300.0)), 40.0f, 3000.0f);
    const float width = std::clamp(float(item.params.Number("width", 6.0)), 3.0f, 20.0f);
    const float offset = std::max(item.offset.value_or(24.0f), width * 0.5f + 6.0f);
    const float sign = place.lineSide == Side::Right ? 1.0f : -1.0f;
    std::vector<model_parts::PathSample> centre;
    const float end = std::min(layout_.main.Length(), s + length);
    for (float a = std::max(0.0f, s); a <= end + 0.01f; a += 8.0f) {
        const LineSample x = layout_.main.At(std::min(a, end));
        glm::vec3 p = x.position + RightOf(x.tangent) * (sign * offset);
        p.y = 0.0f;
        centre.push_back({p, x.tangent});
    }
    if (centre.size() < 2) return;
    DrawStatic(AddAt(Part(level_layout::Role::Track), "parallelRoad"),
               tw::ShareMesh(MakeRoadAlongMesh(centre, width)));
    place.path.clear();
    for (const model_parts::PathSample& c : centre) {
        planner_.Block(c.position, width * 0.5f + 3.0f);
        place.path.push_back(c.position);
    }
    place.position = place.path.front();
}

}  // namespace game::route
