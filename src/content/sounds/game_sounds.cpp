#include "content/sounds/game_sounds.h"

#include <array>
#include <string>

#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_warmers.h"
#include "engine/core/log.h"
#include "engine/platform/build_id.h"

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

// Filled at compile time, so the span handed out stays valid for the whole run.
constexpr std::array<std::string_view, kEntries.size()> kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) names[i] = kEntries[i].name;
    return names;
}();

// What a clip's samples depend on: its name, its rate and the code of its generator (this library's build
// and the engine's synthesis). A rebuild that changes either renders the clip afresh.
std::uint64_t Inputs(const Entry& entry) {
    std::uint64_t key = tw::HashBytes(entry.name);
    key = tw::HashBytes(std::to_string(tw::AudioClip::kDefaultSampleRate) + "/mono", key);
    key = tw::HashBytes(tw::ModuleBuildId(reinterpret_cast<const void*>(entry.make)), key);
    return tw::HashBytes(tw::ModuleBuildId(reinterpret_cast<const void*>(&tw::MakeClip)), key);
}

// One lazy clip per name, made at first use: each renders once (from the disk cache when it holds it),
// and a request for one clip never waits on another's rendering.
const std::array<tw::ClipRef, kEntries.size()>& Clips() {
    static const std::array<tw::ClipRef, kEntries.size()> clips = [] {
        std::array<tw::ClipRef, kEntries.size()> made;
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            const Entry& entry = kEntries[i];
            made[i] = tw::MakeLazyClip(
                std::string(entry.name),
                [&entry] { return tw::CachedClip(entry.name, Inputs(entry), entry.make); },
                tw::AudioClip::kDefaultSampleRate, 1);
        }
        return made;
    }();
    return clips;
}

// The warmers go in as the library loads, so a front end that starts its prewarmer first thing finds
// them all.
[[maybe_unused]] const bool kWarmersAdded = [] {
    for (std::size_t i = 0; i < kEntries.size(); ++i) tw::ClipWarmers::Add([i] { Clips()[i]->Resolved(); });
    return true;
}();

}  // namespace

std::shared_ptr<const tw::AudioClip> GameSound(std::string_view name) {
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (kEntries[i].name == name) return Clips()[i];
    tw::Log::Warning("GameSound: no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

std::span<const std::string_view> GameSoundNames() {
    return kNames;
}

}  // namespace game
