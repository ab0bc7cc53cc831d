/*
 * Turns a sampled centre line into one road mesh by laying flat quads between neighbouring
 * samples, with the paint slightly above the asphalt.
 */
#include "content/models/road_models.h"

#include "content/models/model_dimensions.h"
#include "engine/render/mesh_builder.h"

namespace game {

tw::Mesh MakeRoadAlongMesh(const std::vector<model_parts::PathSample>& centre, float width) {
    tw::MeshBuilder b;
    const glm::vec4 asphalt{0.27f, 0.27f, 0.29f, 1.0f}, marking{0.92f, 0.92f, 0.88f, 1.0f};
    const glm::vec3 up(0, 1, 0);
    // A band between offsets x0 and x1 from the centre, at height y, between two samples.
    auto band = [&](const model_parts::PathSample& a, const model_parts::PathSample& c, float x0, float x1,
                    float y, glm::vec4 colour) {
        // Each end uses its own sample's right vector, so neighbouring quads share an edge and
        // bends open no gaps.
        const glm::vec3 ra = model_parts::RightOf(a.tangent), rc = model_parts::RightOf(c.tangent);
        const glm::vec3 lift(0, y, 0);
        model_parts::FacingQuad(b, a.position + ra * x0 + lift, a.position + ra * x1 + lift,
                                c.position + rc * x1 + lift, c.position + rc * x0 + lift, up, colour);
    };
    const float half = width * 0.5f;
    float run = 0.0f;
    // With fewer than two samples nothing is laid.
    for (std::size_t i = 1; i < centre.size(); ++i) {
        const model_parts::PathSample& a = centre[i - 1];
        const model_parts::PathSample& c = centre[i];
        band(a, c, -half, half, 0.03f, asphalt);
        band(a, c, -half + 0.2f, -half + 0.32f, 0.04f, marking);
        band(a, c, half - 0.32f, half - 0.2f, 0.04f, marking);
        // Every other stretch carries a centre dash.
        if (int(run / 8.0f) % 2 == 0) band(a, c, -0.06f, 0.06f, 0.04f, marking);
        // Added after the dash test, so dashes start and end only at samples: with samples 5
        // apart, runs 0 and 5 are painted, 10 and 15 are not.
        run += glm::length(c.position - a.position);
    }
    return b.Build();
}

}  // namespace game
