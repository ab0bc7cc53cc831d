// Registration of the generated meshes, sprites and sounds by path (content/content_assets.h).
#include "content/content_assets.h"

#include <memory>
#include <string>

#include "content/models/scenery_models.h"
#include "content/models/track_models.h"
#include "content/models/vehicle_models.h"
#include "content/sounds/game_sounds.h"
#include "engine/assets/assets.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"

namespace game {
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

void RegisterContentAssets() {
    static const bool done = [] {
        Model("Models/StraightTrack", &MakeStraightTrackMesh);
        Model("Models/CurvedTrack", &MakeCurvedTrackMesh);
        tw::Assets::Register<const tw::Mesh>("Models/Points",
                                             [] { return tw::ShareMesh(MakePointsMesh(true)); });
        Model("Models/RailCrossing", &MakeRailCrossingMesh);
        Model("Models/BufferStop", &MakeBufferStopMesh);
        Model("Models/LevelCrossing", &MakeLevelCrossingMesh);
        Model("Models/BarrierArm", &MakeBarrierArmMesh);
        Model("Models/StationPlatform", &MakeStationPlatformMesh);
        Model("Models/RoadTile", &MakeRoadTileMesh);
        tw::Assets::Register<const tw::Mesh>("Models/GroundTile",
                                             [] { return tw::ShareMesh(MakeGroundTileMesh()); });
        tw::Assets::Register<const tw::Mesh>("Models/Tree", [] { return tw::ShareMesh(MakeTreeMesh(1)); });
        tw::Assets::Register<const tw::Mesh>("Models/House", [] { return tw::ShareMesh(MakeHouseMesh()); });
        tw::Assets::Register<const tw::Mesh>("Models/Locomotive", [] {
            return tw::ShareMesh(MakeLocomotiveMesh({0.78f, 0.16f, 0.12f, 1.0f}));
        });
        tw::Assets::Register<const tw::Mesh>("Models/PassengerWagon", [] {
            return tw::ShareMesh(MakePassengerWagonMesh({0.20f, 0.42f, 0.30f, 1.0f}));
        });
        tw::Assets::Register<const tw::Mesh>("Models/CargoWagon", [] {
            return tw::ShareMesh(MakeCargoWagonMesh({0.52f, 0.30f, 0.18f, 1.0f}));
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
        tw::Assets::Register<const tw::Sprite>(std::string(kSwitchGoAheadSprite),
                                               [] { return SwitchSprite("switchGoAhead", false); });
        tw::Assets::Register<const tw::Sprite>(std::string(kSwitchGoTurnSprite),
                                               [] { return SwitchSprite("switchGoTurn", true); });
        // Sounds by path, for scene data; the sound library owns the clips (lazy ones, so a scene that
        // never plays a sound never waits for it).
        for (std::string_view sound : GameSoundNames()) {
            std::string name(sound);
            tw::Assets::Register<const tw::AudioClip>("Sounds/" + name, [name] { return GameSound(name); });
        }
        return true;
    }();
    (void)done;
}

TW_BOOT_HOOK(ContentAssets) {
    (void)rt;
    RegisterContentAssets();
}

}  // namespace game
