/*
 * Answers time queries from the current World's clock, narrowing its seconds to float. With no
 * current World, reads fall back to a default clock: time 0, scale 1, fixed step 0.02.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace tw {
namespace {
const Clock& C() {
    static const Clock none;
    World* w = World::Current();
    return w ? w->clock() : none;
}
}  // namespace

float Time::time() {
    return float(C().inFixedStep ? C().fixedTime : C().time);
}
float Time::deltaTime() {
    return float(C().inFixedStep ? C().fixedDeltaTime : C().deltaTime);
}
float Time::unscaledDeltaTime() {
    return float(C().unscaledDeltaTime);
}
float Time::unscaledTime() {
    return float(C().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return float(C().unscaledTime);
}
float Time::fixedDeltaTime() {
    return float(C().fixedDeltaTime);
}
float Time::fixedTime() {
    return float(C().fixedTime);
}
float Time::timeScale() {
    return float(C().timeScale);
}
void Time::SetTimeScale(float scale) {
    // The comparison is false for NaN too, which therefore becomes 0; without a World nothing
    // happens.
    if (World* w = World::Current()) w->clock().timeScale = scale > 0 ? scale : 0;
}
std::int64_t Time::frameCount() {
    return C().frameCount;
}

}  // namespace tw
