#include "content/models/model_showcase.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/scenery_models.h"
#include "content/models/track_models.h"
#include "content/models/vehicle_models.h"

namespace game {

namespace {

glm::mat4 Place(glm::vec3 at, float yawDegrees) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

void Add(tw::RenderFrame& frame, const tw::MeshRef& mesh, const glm::mat4& model, bool isStatic) {
    tw::DrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.isStatic = isStatic;
    frame.items.push_back(std::move(item));
}

}  // namespace

ShowcaseScene BuildShowcaseScene(tw::RenderFrame& frame, const ShowcaseOptions& o) {
    ShowcaseScene scene;
    scene.grassColour = palette::kGrass;
    const tw::MeshRef straight = tw::ShareMesh(MakeStraightTrackMesh());
    const tw::MeshRef curve = tw::ShareMesh(MakeCurvedTrackMesh());
    const tw::MeshRef points = tw::ShareMesh(MakePointsMesh(true));
    const tw::MeshRef buffer = tw::ShareMesh(MakeBufferStopMesh());
    const tw::MeshRef levelCrossing = tw::ShareMesh(MakeLevelCrossingMesh());
    const tw::MeshRef arm = tw::ShareMesh(MakeBarrierArmMesh());
    const tw::MeshRef road = tw::ShareMesh(MakeRoadTileMesh());
    const tw::MeshRef platform = tw::ShareMesh(MakeStationPlatformMesh());
    const tw::MeshRef house = tw::ShareMesh(MakeHouseMesh());
    const tw::MeshRef house2 =
        tw::ShareMesh(MakeHouseMesh({0.80f, 0.78f, 0.74f, 1}, {0.25f, 0.27f, 0.32f, 1}));
    tw::MeshRef trees[4];
    for (int i = 0; i < 4; ++i) trees[i] = tw::ShareMesh(MakeTreeMesh(i));
    tw::MeshRef grass[3];
    for (int i = 0; i < 3; ++i) grass[i] = tw::ShareMesh(MakeGroundTileMesh(palette::kGrass, i));

    const float P = kTilePitch;
    const int W = o.tilesX, H = o.tilesZ;
    auto centre = [P](int i, int j) { return glm::vec3(i * P, 0.0f, j * P); };
    const int crossingI = W / 2, stationJ = H / 2;

    // Ground under and around the loop.
    for (int j = -o.groundMargin; j < H + o.groundMargin; ++j) {
        for (int i = -o.groundMargin; i < W + o.groundMargin; ++i) {
            Add(frame, grass[static_cast<unsigned>(i * 7 + j * 3) % 3u],
                Place(centre(i, j) + glm::vec3(0, -0.005f, 0), 0), true);
        }
    }
    // The loop: -X and +X sides run along Z, the -Z and +Z sides along X, curves at the corners.
    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            bool edgeX = i == 0 || i == W - 1, edgeZ = j == 0 || j == H - 1;
            if (!edgeX && !edgeZ) continue;
            glm::vec3 c = centre(i, j);
            ++scene.trackTiles;
            if (edgeX && edgeZ) {
                float yaw = (i == 0 && j == 0)       ? -90.0f
                            : (i == W - 1 && j == 0) ? 180.0f
                            : (i == 0)               ? 0.0f
                                                     : 90.0f;
                Add(frame, curve, Place(c, yaw), true);
            } else if (edgeX) {
                if (i == W - 1 && j == 2) {
                    // Points on the +X side with a short siding ending in a buffer stop.
                    Add(frame, points, Place(c, 180.0f), true);
                } else {
                    Add(frame, straight, Place(c, 0), true);
                }
            } else if (j == 0 && i == crossingI) {
                Add(frame, levelCrossing, Place(c, 90.0f), true);
                for (const BarrierPlacement& bp : LevelCrossingBarrierPlacements()) {
                    glm::mat4 tile = Place(c, 90.0f);
                    glm::mat4 local = Place(bp.pivot, bp.yawDegrees);
                    // One arm raised, one lowered, as a crossing mid-way through a barrier cycle would be.
                    float raise = bp.yawDegrees > 0 ? 80.0f : 0.0f;
                    Add(frame, arm, glm::rotate(tile * local, glm::radians(raise), glm::vec3(0, 0, 1)),
                        false);
                }
            } else {
                Add(frame, straight, Place(c, 90.0f), true);
            }
        }
    }
    // The points, turned about, diverge into the tile on their -X side: a short siding to a buffer stop.
    Add(frame, buffer, Place(centre(W - 2, 2), -90.0f), true);
    // Roads through the level crossing.
    for (int j = -o.groundMargin; j < 0; ++j) Add(frame, road, Place(centre(crossingI, j), 0), true);
    for (int j = 1; j < H - 1; ++j) Add(frame, road, Place(centre(crossingI, j), 0), true);
    // Station on the -X side, inside the loop.
    Add(frame, platform, Place(centre(0, stationJ), 0), true);
    Add(frame, platform, Place(centre(0, stationJ + 1), 0), true);
    // Houses and trees inside and outside the loop.
    for (int k = 0; k < 5; ++k) {
        Add(frame, k % 2 ? house : house2,
            Place(centre(3 + k, 6) + glm::vec3(0, 0, 2.0f * (k % 2)), 15.0f * k), true);
    }
    int t = 0;
    for (int j = -o.groundMargin; j < H + o.groundMargin; ++j) {
        for (int i = -o.groundMargin; i < W + o.groundMargin; ++i) {
            bool onLoop =
                (i >= 0 && i < W && j >= 0 && j < H) && (i == 0 || j == 0 || i == W - 1 || j == H - 1);
            bool inYard = i >= 2 && i <= 8 && j >= 5 && j <= 7;
            bool onRoad = i == crossingI;
            if (onLoop || inYard || onRoad || (i * 5 + j * 11) % 4 != 0) continue;
            glm::vec3 jitter(((t * 37) % 7) - 3.0f, 0, ((t * 53) % 7) - 3.0f);
            Add(frame, trees[t % 4], Place(centre(i, j) + jitter * 0.8f, 30.0f * t), true);
            ++t;
        }
    }

    // Two trains: one standing at the station heading +Z, one on the -Z side heading +X.
    auto addTrain = [&](glm::vec3 head, glm::vec3 forward, glm::vec4 colour, bool cargo) {
        float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        glm::vec3 up(0, kRailTopHeight, 0);
        Add(frame, tw::ShareMesh(MakeLocomotiveMesh(colour)), Place(head + up, yaw), false);
        glm::vec3 at = head - forward * ((kLocomotiveLength + kWagonLength) * 0.5f + 0.05f);
        for (int w = 0; w < 3; ++w) {
            tw::MeshRef wagon =
                tw::ShareMesh(cargo ? MakeCargoWagonMesh(w % 2 ? glm::vec4(0.45f, 0.2f, 0.14f, 1)
                                                               : glm::vec4(0.3f, 0.33f, 0.38f, 1))
                                    : MakePassengerWagonMesh(glm::vec4(0.2f, 0.35f, 0.62f, 1)));
            Add(frame, wagon, Place(at + up, yaw), false);
            at -= forward * (kWagonLength + 0.05f);
        }
    };
    scene.locomotiveColour = glm::vec4(0.82f, 0.16f, 0.12f, 1.0f);
    scene.locomotivePosition = centre(0, stationJ) + glm::vec3(0, 0, P * 0.5f + 2.0f);
    addTrain(scene.locomotivePosition, {0, 0, 1}, scene.locomotiveColour, false);
    addTrain(centre(4, 0) + glm::vec3(4.0f, 0, 0), {1, 0, 0}, glm::vec4(0.95f, 0.72f, 0.12f, 1.0f), true);

    // Daylight: a warm sun from the south-west, blue sky, light haze.
    tw::LightData sun;
    sun.type = tw::LightType::Directional;
    sun.direction = glm::normalize(glm::vec3(-0.45f, -0.75f, 0.5f));
    sun.colour = glm::vec4(1.0f, 0.96f, 0.88f, 1.0f);
    sun.intensity = 0.85f;
    frame.lights.push_back(sun);
    for (const glm::vec3& lamp : StationLampPositions()) {
        tw::LightData l;
        l.type = tw::LightType::Point;
        l.position = centre(0, stationJ) + lamp;
        l.colour = palette::kLamp;
        l.intensity = 0.6f;
        l.range = 6.0f;
        frame.lights.push_back(l);
    }
    tw::Environment& env = frame.environment;
    env.ambientColour = glm::vec4(0.46f, 0.48f, 0.54f, 1.0f);
    env.fog = o.fog;
    env.fogColour = glm::vec4(0.70f, 0.80f, 0.84f, 1.0f);
    env.fogDensity = 0.006f;
    env.sky.sunDirection = -sun.direction;
    env.sky.SetFloat("_Exposure", 1.0f);
    env.sky.SetFloat("_AtmosphereThickness", 0.9f);
    return scene;
}

}  // namespace game
