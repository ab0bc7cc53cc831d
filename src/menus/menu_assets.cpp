// The menu's generated showcase: the four locomotives in their liveries, registered by path for scene data
// (the screens' painted sprites are content/ui/menu_sprites.cpp).
#include <string>

#include "content/models/vehicle_models.h"
#include "engine/assets/assets.h"
#include "engine/render/mesh.h"
#include "engine/runtime/runtime.h"

namespace game {
namespace {

// The index becomes part of the path, so 2 registers "Models/MenuLocomotive2"; scene data has to
// use the same number.
void Locomotive(int index, glm::vec4 livery) {
    tw::Assets::Register<const tw::Mesh>("Models/MenuLocomotive" + std::to_string(index),
                                         [livery] { return tw::ShareMesh(MakeLocomotiveMesh(livery)); });
}

}  // namespace

TW_BOOT_HOOK(MenuAssets) {
    (void)rt;
    static const bool done = [] {
        Locomotive(0, {0.78f, 0.16f, 0.12f, 1.0f});  // red
        Locomotive(1, {0.14f, 0.36f, 0.72f, 1.0f});  // blue
        Locomotive(2, {0.16f, 0.52f, 0.28f, 1.0f});  // green
        Locomotive(3, {0.72f, 0.74f, 0.78f, 1.0f});  // silver, as the express the levels drive
        return true;
    }();
    (void)done;
}

}  // namespace game
