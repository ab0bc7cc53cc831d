/*
 * Start only launches the coroutine, so the wait holds up no frame, and LoadScene runs when the
 * coroutine resumes after the delay.
 */
#include "state/load_scene_after_delay.h"

#include "engine/core/world.h"

namespace game {

void LoadSceneAfterDelay::Start() {
    StartCoroutine(LoadLater());
}

tw::Coroutine LoadSceneAfterDelay::LoadLater() {
    co_await tw::WaitForSecondsRealtime(delay);
    world()->scenes().LoadScene(buildIndex);
}

TW_COMPONENT(LoadSceneAfterDelay, tw::Component) {
    r.Field("buildIndex", &LoadSceneAfterDelay::buildIndex);
    r.Field("delay", &LoadSceneAfterDelay::delay);
}

}  // namespace game
