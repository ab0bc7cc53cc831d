#include "content/sounds/game_sounds.h"

#include <array>
#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace game {

namespace {

struct Entry {
    std::string_view name;
    tw::ClipRef (*make)();
};

constexpr std::array<Entry, 13> kEntries{{
    {"menuMusic", MakeMenuMusic},
    {"gameplayMusic", MakeGameplayMusic},
    {"click", MakeClick},
    {"levelFail", MakeLevelFail},
    {"levelComplete", MakeLevelComplete},
    {"doors", MakeDoors},
    {"explosion", MakeExplosion},
    {"bufferHit", MakeBufferHit},
    {"brakeSqueal", MakeBrakeSqueal},
    {"horn", MakeHorn},
    {"trainRunning", MakeTrainRunning},
    {"stopping", MakeStopping},
    {"stationChime", MakeStationChime},
}};

constexpr std::array<std::string_view, kEntries.size()> kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) names[i] = kEntries[i].name;
    return names;
}();

// One slot per clip: each renders once, and a request for one clip never waits on another's rendering.
struct Cache {
    std::array<std::once_flag, kEntries.size()> once;
    std::array<tw::ClipRef, kEntries.size()> clips;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const tw::AudioClip> GameSound(std::string_view name) {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].name != name) continue;
        Cache& cache = TheCache();
        std::call_once(cache.once[i], [&] { cache.clips[i] = kEntries[i].make(); });
        return cache.clips[i];
    }
    tw::Log::Warning("GameSound: no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

std::span<const std::string_view> GameSoundNames() {
    return kNames;
}

}  // namespace game
