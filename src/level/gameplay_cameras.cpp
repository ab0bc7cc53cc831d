/*
 * Fills and steps through the level controller's list of views, which the handler holds as
 * totalPlayer_Cameras with currentCameras as its index. Build sets the slots; Next moves the index
 * and switches the cameras.
 */
#include "level/gameplay_cameras.h"

#include "engine/core/world.h"
#include "level/gameplay_script_handler.h"
#include "level/level_util.h"
#include "motion/spline_walker.h"

namespace game::gameplay {

void Cameras::Build(Gameplay_Script_Handler& g) {
    g.totalPlayer_Cameras.assign(kPositions, {});
    g.totalPlayer_Cameras[0] = g.world()->FindWithTag("MainCamera");
    auto* walker = g.player ? g.player->GetComponent<Vantor::Trackwright::SplineWalker>() : nullptr;
    if (!walker) return;
    for (std::size_t i = 0; i < walker->additionalCameras.size() && i + 1 < kPositions; ++i)
        g.totalPlayer_Cameras[i + 1] = walker->additionalCameras[i];
}

void Cameras::Next(Gameplay_Script_Handler& g) {
    auto& cycle = g.totalPlayer_Cameras;
    if (cycle.size() < kPositions) cycle.resize(kPositions);
    // Positions without a camera are passed over, so every press shows a view.
    for (int tries = 0; tries < kPositions; ++tries) {
        g.currentCameras += 1;
        if (g.currentCameras >= kPositions) g.currentCameras = 0;
        // Slot 0 ends the search even when it is empty. With only slots 0 and 2 filled, presses go
        // from 0 to 2, then past 3 and 4 back to 0.
        if (g.currentCameras == 0 || cycle[std::size_t(g.currentCameras)]) break;
    }
    for (auto& cam : cycle) level_util::Show(cam, false);
    level_util::Show(cycle[std::size_t(g.currentCameras)], true);
}

}  // namespace game::gameplay
