/*
 * Keeps one table from a name to a typed getter and an optional setter, and fills it with entries
 * for time, scene, rendering, quality and audio. Registration writes straight into the table,
 * while lookup and listing go through Ready(), which adds the built-ins the first time either
 * runs. Built-ins are emplaced, so an entry registered earlier survives them, and one registered
 * later overwrites them. No lock guards the table or the first-use flag, so calls must come from
 * one thread.
 */
#include "app/console/engine_values.h"

#include <map>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace app::console {
using namespace tw;
namespace {

using Table = std::map<std::string, EngineValue, std::less<>>;

// Inclusive limit: 100 is accepted, 100.5 is refused.
constexpr float kMaxTimeScale = 100.0f;

// Left at its default, the setter makes MakeEngineValue leave `set` empty, which marks the entry
// read-only.
template <class Get, class Set = std::nullptr_t>
void Builtin(Table& t, std::string name, Get getter, Set setter = nullptr) {
    // emplace keeps a registration made before the table was first used.
    t.emplace(std::move(name), MakeEngineValue(getter, setter));
}

// Asked afresh at each read, so no getter holds on to a world that has since been replaced.
World* W() {
    return World::Current();
}

void RegisterBuiltins(Table& t) {
    Builtin(
        t, "time.timeScale", [] { return Time::timeScale(); },
        [](float s) {
            // The engine runs every fixed step that fits in a frame's scaled time, so a huge scale would
            // stall the run; the game itself never goes above 1.
            if (!(s >= 0 && s <= kMaxTimeScale)) return false;
            // The negated range test also stops NaN, because comparisons with NaN are false.
            Time::SetTimeScale(s);
            return true;
        });
    Builtin(t, "time.time", [] { return Time::time(); });
    Builtin(t, "time.unscaledTime", [] { return Time::unscaledTime(); });
    Builtin(t, "time.deltaTime", [] { return Time::deltaTime(); });
    Builtin(t, "time.unscaledDeltaTime", [] { return Time::unscaledDeltaTime(); });
    Builtin(t, "time.fixedDeltaTime", [] { return Time::fixedDeltaTime(); });
    Builtin(t, "time.frameCount", [] { return std::int64_t(Time::frameCount()); });
    // With no current world the name reads as an empty string and the index as -1.
    Builtin(t, "scene.name", [] { return W() ? W()->scenes().activeName() : std::string(); });
    Builtin(t, "scene.index", [] { return W() ? W()->scenes().activeIndex() : -1; });
    // A setter that returns void counts as successful once the input converts to its type; only a
    // bool setter, as for timeScale, can refuse a value.
    Builtin(
        t, "render.fog", [] { return RenderSettings::fog(); }, [](bool on) { RenderSettings::SetFog(on); });
    Builtin(
        t, "render.fogColor", [] { return RenderSettings::fogColor(); },
        [](glm::vec4 c) { RenderSettings::SetFogColor(c); });
    Builtin(
        t, "render.fogDensity", [] { return RenderSettings::fogDensity(); },
        [](float d) { RenderSettings::SetFogDensity(d); });
    Builtin(
        t, "render.ambientLight", [] { return RenderSettings::ambientLight(); },
        [](glm::vec4 c) { RenderSettings::SetAmbientLight(c); });
    Builtin(
        t, "render.ambientIntensity", [] { return RenderSettings::ambientIntensity(); },
        [](float i) { RenderSettings::SetAmbientIntensity(i); });
    Builtin(
        t, "quality.level", [] { return GraphicsQuality::GetQualityLevel(); },
        [](int level) { GraphicsQuality::SetQualityLevel(level); });
    Builtin(
        t, "quality.antiAliasing", [] { return GraphicsQuality::antiAliasing(); },
        [](int samples) { GraphicsQuality::SetAntiAliasing(samples); });
    Builtin(
        t, "quality.vSyncCount", [] { return GraphicsQuality::vSyncCount(); },
        [](int count) { GraphicsQuality::SetVSyncCount(count); });
    Builtin(
        t, "audio.volume", [] { return AudioListener::volume(); },
        [](float v) { AudioListener::SetVolume(v); });
    Builtin(
        t, "audio.pause", [] { return AudioListener::pause(); }, [](bool p) { AudioListener::SetPause(p); });
}

// A function-local static is built on the first call, so static initialisers in other source files
// can register whatever order they run in.
Table& Values() {
    static Table table;
    return table;
}

// Built-ins go in on first use, after whatever static initialisers registered before.
Table& Ready() {
    static bool done = false;
    Table& t = Values();
    if (!done) {
        done = true;
        RegisterBuiltins(t);
    }
    return t;
}

}  // namespace

void RegisterEngineValue(std::string name, EngineValue value) {
    // Replacing assigns into the existing map node, so a pointer that FindEngineValue returned
    // earlier stays valid and sees the new entry.
    Values()[std::move(name)] = std::move(value);
}

const EngineValue* FindEngineValue(std::string_view name) {
    Table& t = Ready();
    // std::less<> lets the map compare with a string_view directly, without building a
    // std::string.
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> EngineValueNames() {
    std::vector<std::string> out;
    for (const auto& [name, v] : Ready()) out.push_back(name);
    return out;
}

}  // namespace app::console
