#include "content/models/model_showcase.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/scenery_models.h"
#include "content/models/track_models.h"
#include "content/models/vehicle_models.h"
#include "engine/core/trig.h"

namespace game {

namespace {

glm::mat4 Place(glm::vec3 at, float yawDegrees) {
    return tw::Rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

void Add(tw::RenderFrame& frame, const tw::MeshRef& mesh, const glm::mat4& model, bool isStatic) {
    tw::DrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.isStatic = isStatic;
    frame.items.push_back(std::move(item));
}

// The gallery's meshes, each made once and shared by every tile that shows it.
struct ShowcaseMeshes {
    tw::MeshRef straight = tw::ShareMesh(MakeStraightTrackMesh());
    tw::MeshRef curve = tw::ShareMesh(MakeCurvedTrackMesh());
    tw::MeshRef points = tw::ShareMesh(MakePointsMesh(true));
    tw::MeshRef buffer = tw::ShareMesh(MakeBufferStopMesh());
    tw::MeshRef levelCrossing = tw::ShareMesh(MakeLevelCrossingMesh());
    tw::MeshRef arm = tw::ShareMesh(MakeBarrierArmMesh());
    tw::MeshRef road = tw::ShareMesh(MakeRoadTileMesh());
    tw::MeshRef platform = tw::ShareMesh(MakeStationPlatformMesh());
    tw::MeshRef house = tw::ShareMesh(MakeHouseMesh());
    tw::MeshRef house2 = tw::ShareMesh(MakeHouseMesh({0.80f, 0.78f, 0.74f, 1}, {0.25f, 0.27f, 0.32f, 1}));
    tw::MeshRef trees[4];
    tw::MeshRef grass[3];

    ShowcaseMeshes() {
        for (int i = 0; i < 4; ++i) trees[i] = tw::ShareMesh(MakeTreeMesh(i));
        for (int i = 0; i < 3; ++i) grass[i] = tw::ShareMesh(MakeGroundTileMesh(palette::kGrass, i));
    }
};

// Lays the gallery out tile by tile, one step a part of it, in the order the items enter the frame.
class ShowcaseBuilder {
public:
    ShowcaseBuilder(tw::RenderFrame& frame, const ShowcaseOptions& o)
        : frame_(frame), o_(o), W(o.tilesX), H(o.tilesZ), crossingI(W / 2), stationJ(H / 2) {}

    ShowcaseScene Build() {
        scene_.grassColour = palette::kGrass;
        AddGround();
        AddLoop();
        AddSidingAndRoads();
        AddStation();
        AddHouses();
        AddTrees();
        AddTrains();
        AddDaylight();
        return scene_;
    }

private:
    glm::vec3 Centre(int i, int j) const { return glm::vec3(i * kTilePitch, 0.0f, j * kTilePitch); }
    void Add(const tw::MeshRef& mesh, const glm::mat4& model, bool isStatic) {
        game::Add(frame_, mesh, model, isStatic);
    }

    // Grass under and around the loop.
    void AddGround() {
        for (int j = -o_.groundMargin; j < H + o_.groundMargin; ++j)
            for (int i = -o_.groundMargin; i < W + o_.groundMargin; ++i)
                Add(m_.grass[static_cast<unsigned>(i * 7 + j * 3) % 3u],
                    Place(Centre(i, j) + glm::vec3(0, -0.005f, 0), 0), true);
    }

    // The loop: -X and +X sides run along Z, the -Z and +Z sides along X, curves at the corners.
    void AddLoop() {
        for (int j = 0; j < H; ++j) {
            for (int i = 0; i < W; ++i) {
                const bool edgeX = i == 0 || i == W - 1, edgeZ = j == 0 || j == H - 1;
                if (!edgeX && !edgeZ) continue;
                ++scene_.trackTiles;
                AddLoopTile(i, j, edgeX, edgeZ);
            }
        }
    }

    void AddLoopTile(int i, int j, bool edgeX, bool edgeZ) {
        const glm::vec3 c = Centre(i, j);
        if (edgeX && edgeZ) {
            const float yaw = (i == 0 && j == 0)       ? -90.0f
                              : (i == W - 1 && j == 0) ? 180.0f
                              : (i == 0)               ? 0.0f
                                                       : 90.0f;
            Add(m_.curve, Place(c, yaw), true);
        } else if (edgeX) {
            // Points on the +X side with a short siding ending in a buffer stop.
            const bool atPoints = i == W - 1 && j == 2;
            Add(atPoints ? m_.points : m_.straight, Place(c, atPoints ? 180.0f : 0.0f), true);
        } else if (j == 0 && i == crossingI) {
            AddLevelCrossing(c);
        } else {
            Add(m_.straight, Place(c, 90.0f), true);
        }
    }

    void AddLevelCrossing(glm::vec3 c) {
        Add(m_.levelCrossing, Place(c, 90.0f), true);
        for (const BarrierPlacement& bp : LevelCrossingBarrierPlacements()) {
            const glm::mat4 tile = Place(c, 90.0f);
            const glm::mat4 local = Place(bp.pivot, bp.yawDegrees);
            // One arm raised, one lowered, as a crossing mid-way through a barrier cycle would be.
            const float raise = bp.yawDegrees > 0 ? 80.0f : 0.0f;
            Add(m_.arm, tw::Rotate(tile * local, glm::radians(raise), glm::vec3(0, 0, 1)), false);
        }
    }

    void AddSidingAndRoads() {
        // The points, turned about, diverge into the tile on their -X side: a short siding to a buffer stop.
        Add(m_.buffer, Place(Centre(W - 2, 2), -90.0f), true);
        // Roads through the level crossing.
        for (int j = -o_.groundMargin; j < 0; ++j) Add(m_.road, Place(Centre(crossingI, j), 0), true);
        for (int j = 1; j < H - 1; ++j) Add(m_.road, Place(Centre(crossingI, j), 0), true);
    }

    // The station on the -X side, inside the loop.
    void AddStation() {
        Add(m_.platform, Place(Centre(0, stationJ), 0), true);
        Add(m_.platform, Place(Centre(0, stationJ + 1), 0), true);
    }

    void AddHouses() {
        for (int k = 0; k < 5; ++k)
            Add(k % 2 ? m_.house : m_.house2,
                Place(Centre(3 + k, 6) + glm::vec3(0, 0, 2.0f * (k % 2)), 15.0f * k), true);
    }

    // Trees wherever the loop, the yard and the road leave room, thinned and jittered by a fixed pattern.
    void AddTrees() {
        int t = 0;
        for (int j = -o_.groundMargin; j < H + o_.groundMargin; ++j) {
            for (int i = -o_.groundMargin; i < W + o_.groundMargin; ++i) {
                const bool onLoop =
                    (i >= 0 && i < W && j >= 0 && j < H) && (i == 0 || j == 0 || i == W - 1 || j == H - 1);
                const bool inYard = i >= 2 && i <= 8 && j >= 5 && j <= 7;
                const bool onRoad = i == crossingI;
                if (onLoop || inYard || onRoad || (i * 5 + j * 11) % 4 != 0) continue;
                const glm::vec3 jitter(((t * 37) % 7) - 3.0f, 0, ((t * 53) % 7) - 3.0f);
                Add(m_.trees[t % 4], Place(Centre(i, j) + jitter * 0.8f, 30.0f * t), true);
                ++t;
            }
        }
    }

    // Two trains: one standing at the station heading +Z, one on the -Z side heading +X.
    void AddTrains() {
        scene_.locomotiveColour = glm::vec4(0.82f, 0.16f, 0.12f, 1.0f);
        scene_.locomotivePosition = Centre(0, stationJ) + glm::vec3(0, 0, kTilePitch * 0.5f + 2.0f);
        AddTrain(scene_.locomotivePosition, {0, 0, 1}, scene_.locomotiveColour, false);
        AddTrain(Centre(4, 0) + glm::vec3(4.0f, 0, 0), {1, 0, 0}, glm::vec4(0.95f, 0.72f, 0.12f, 1.0f), true);
    }

    // A locomotive at `head` and three wagons behind it along -`forward`.
    void AddTrain(glm::vec3 head, glm::vec3 forward, glm::vec4 colour, bool cargo) {
        const float yaw = glm::degrees(tw::Atan2(forward.x, forward.z));
        const glm::vec3 up(0, kRailTopHeight, 0);
        Add(tw::ShareMesh(MakeLocomotiveMesh(colour)), Place(head + up, yaw), false);
        glm::vec3 at = head - forward * ((kLocomotiveLength + kWagonLength) * 0.5f + 0.05f);
        for (int w = 0; w < 3; ++w) {
            tw::MeshRef wagon =
                tw::ShareMesh(cargo ? MakeCargoWagonMesh(w % 2 ? glm::vec4(0.45f, 0.2f, 0.14f, 1)
                                                               : glm::vec4(0.3f, 0.33f, 0.38f, 1))
                                    : MakePassengerWagonMesh(glm::vec4(0.2f, 0.35f, 0.62f, 1)));
            Add(wagon, Place(at + up, yaw), false);
            at -= forward * (kWagonLength + 0.05f);
        }
    }

    // A warm sun from the south-west, the station's lamps, blue sky and light haze.
    void AddDaylight() {
        tw::LightData sun;
        sun.type = tw::LightType::Directional;
        sun.direction = glm::normalize(glm::vec3(-0.45f, -0.75f, 0.5f));
        sun.colour = glm::vec4(1.0f, 0.96f, 0.88f, 1.0f);
        sun.intensity = 0.85f;
        frame_.lights.push_back(sun);
        for (const glm::vec3& lamp : StationLampPositions()) {
            tw::LightData l;
            l.type = tw::LightType::Point;
            l.position = Centre(0, stationJ) + lamp;
            l.colour = palette::kLamp;
            l.intensity = 0.6f;
            l.range = 6.0f;
            frame_.lights.push_back(l);
        }
        tw::Environment& env = frame_.environment;
        env.ambientColour = glm::vec4(0.46f, 0.48f, 0.54f, 1.0f);
        env.fog = o_.fog;
        env.fogColour = glm::vec4(0.70f, 0.80f, 0.84f, 1.0f);
        env.fogDensity = 0.006f;
        env.sky.sunDirection = -sun.direction;
        env.sky.SetFloat("_Exposure", 1.0f);
        env.sky.SetFloat("_AtmosphereThickness", 0.9f);
    }

    tw::RenderFrame& frame_;
    const ShowcaseOptions& o_;
    const ShowcaseMeshes m_;
    ShowcaseScene scene_;
    const int W, H;  // loop size in tiles
    const int crossingI, stationJ;
};

}  // namespace

ShowcaseScene BuildShowcaseScene(tw::RenderFrame& frame, const ShowcaseOptions& o) {
    return ShowcaseBuilder(frame, o).Build();
}

}  // namespace game
