// Meshes, sprites and sound paths of rail motion, registered as built-in assets.
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "motion/motion_content.h"
#include "motion/track_parts.h"
#include "world/models/scenery_models.h"
#include "world/models/track_models.h"
#include "world/models/vehicle_models.h"
#include "world/sounds/game_sounds.h"

namespace Vantor::Trackwright {
namespace {

void Model(const char* path, tw::Mesh (*make)()) {
    tw::Assets::Register<const tw::Mesh>(path, [make] { return tw::ShareMesh(make()); });
}

// A white arrow on a dark disc: pointing up for straight on, bending right for the turn.
tw::SpriteRef SwitchSprite(const std::string& name, bool turn) {
    constexpr int kSize = 32;
    auto texture = std::make_shared<tw::Texture>(name, kSize, kSize, glm::vec4(0.0f));
    const glm::vec4 disc(0.12f, 0.14f, 0.18f, 0.9f), arrow(0.95f, 0.95f, 0.95f, 1.0f);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = x - 15.5f, dy = y - 15.5f;
            if (dx * dx + dy * dy <= 15.5f * 15.5f) texture->SetPixel(x, y, disc);
        }
    // Stem from the bottom to the middle, then on up (straight) or off to the right (turn).
    for (int y = 16; y < 27; ++y)
        for (int x = 14; x < 18; ++x) texture->SetPixel(x, y, arrow);
    if (turn) {
        for (int i = 0; i < 9; ++i)
            for (int w = 0; w < 4; ++w) texture->SetPixel(14 + i + w, 16 - i, arrow);
        for (int i = 0; i < 5; ++i) {
            texture->SetPixel(24, 7 + i, arrow);
            texture->SetPixel(20 + i, 7, arrow);
        }
    } else {
        for (int y = 7; y < 16; ++y)
            for (int x = 14; x < 18; ++x) texture->SetPixel(x, y, arrow);
        for (int i = 0; i < 5; ++i)
            for (int x = 15 - i; x <= 16 + i; ++x) texture->SetPixel(x, 4 + i, arrow);
    }
    texture->filter = tw::TextureFilter::Nearest;
    return tw::MakeSprite(name, texture);
}

}  // namespace

void RegisterMotionAssets() {
    static const bool done = [] {
        Model("Models/StraightTrack", &game::MakeStraightTrackMesh);
        Model("Models/CurvedTrack", &game::MakeCurvedTrackMesh);
        tw::Assets::Register<const tw::Mesh>("Models/Points",
                                             [] { return tw::ShareMesh(game::MakePointsMesh(true)); });
        Model("Models/RailCrossing", &game::MakeRailCrossingMesh);
        Model("Models/BufferStop", &game::MakeBufferStopMesh);
        Model("Models/LevelCrossing", &game::MakeLevelCrossingMesh);
        Model("Models/BarrierArm", &game::MakeBarrierArmMesh);
        Model("Models/StationPlatform", &game::MakeStationPlatformMesh);
        Model("Models/RoadTile", &game::MakeRoadTileMesh);
        tw::Assets::Register<const tw::Mesh>("Models/GroundTile",
                                             [] { return tw::ShareMesh(game::MakeGroundTileMesh()); });
        tw::Assets::Register<const tw::Mesh>("Models/Tree",
                                             [] { return tw::ShareMesh(game::MakeTreeMesh(1)); });
        tw::Assets::Register<const tw::Mesh>("Models/House",
                                             [] { return tw::ShareMesh(game::MakeHouseMesh()); });
        tw::Assets::Register<const tw::Mesh>("Models/Locomotive", [] {
            return tw::ShareMesh(game::MakeLocomotiveMesh({0.78f, 0.16f, 0.12f, 1.0f}));
        });
        tw::Assets::Register<const tw::Mesh>("Models/PassengerWagon", [] {
            return tw::ShareMesh(game::MakePassengerWagonMesh({0.20f, 0.42f, 0.30f, 1.0f}));
        });
        // A waypoint shows as a small yellow ball while a layout is authored.
        tw::Assets::Register<const tw::Mesh>("Models/Waypoint", [] {
            tw::MeshBuilder b;
            b.Sphere({0, 0, 0}, {0.3f, 0.3f, 0.3f}, {1.0f, 0.85f, 0.1f, 1.0f});
            return b.BuildShared();
        });
        // The moving blade of a set of points, from its heel at the origin toward -Z.
        tw::Assets::Register<const tw::Mesh>("Models/SwitchBlade", [] {
            tw::MeshBuilder b;
            b.Box({0, 0, -2.4f}, {0.07f, 0.1f, 4.8f}, {0.80f, 0.80f, 0.84f, 1.0f});
            return b.BuildShared();
        });
        tw::Assets::Register<const tw::Sprite>(std::string(parts::kSwitchGoAheadSprite),
                                               [] { return SwitchSprite("switchGoAhead", false); });
        tw::Assets::Register<const tw::Sprite>(std::string(parts::kSwitchGoTurnSprite),
                                               [] { return SwitchSprite("switchGoTurn", true); });
        // Sounds by path, for scene data; the sound library owns the clips.
        for (std::string_view sound : game::GameSoundNames()) {
            std::string path = "Sounds/" + std::string(sound);
            if (tw::Assets::Has<const tw::AudioClip>(path)) continue;
            std::string name(sound);
            tw::Assets::Register<const tw::AudioClip>(path, [name] { return game::GameSound(name); });
        }
        return true;
    }();
    (void)done;
}

float HeadingYawDegrees(int digit) {
    switch (digit) {
        case 0:
            return 180.0f;
        case 1:
            return 270.0f;
        case 3:
            return 90.0f;
        default:
            return 0.0f;
    }
}

}  // namespace Vantor::Trackwright
