// Time: the clock the game reads, in seconds. Scaled time (time, deltaTime) stops behind a freeze
// (a tiny timeScale); real time (unscaled*, realtimeSinceStartup) always runs.
#pragma once

#include <cstdint>

namespace tw {

struct Clock {
    double time = 0;                      // scaled seconds since start
    double unscaledTime = 0;              // real seconds since start of the run
    double deltaTime = 0;                 // scaled length of this frame
    double unscaledDeltaTime = 0;         // real length of this frame
    double fixedTime = 0;                 // scaled time of the last fixed step
    double fixedDeltaTime = 0.02;         // scaled length of a fixed step
    double timeScale = 1;                 // any value >= 0; game time runs at most 100× real time
    double maximumDeltaTime = 1.0 / 3.0;  // a longer real frame is treated as this long
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Read access for game code, through the current World. During FixedUpdate deltaTime is the fixed step.
struct Time {
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static std::int64_t frameCount();
};

}  // namespace tw
