/*
 * Fills one process-wide settings object by laying two JSON files over the built-in defaults, base
 * first and the user's override second. Each reload starts from a fresh defaulted object and then
 * assigns it over the shared one, so a key deleted from a file falls back instead of keeping its
 * last value. Readers go through Settings(), which reads no file itself.
 */
#include "ads/game_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/platform/paths.h"

namespace game {
namespace {

GameSettings& Current() {
    static GameSettings settings;
    return settings;
}

template <class T>
void Take(const nlohmann::json& doc, const char* section, const char* key, T& out, const std::string& file) {
    // A missing section or key leaves `out` alone, which is what lets the second file replace
    // single keys.
    auto s = doc.find(section);
    if (s == doc.end() || !s->is_object()) return;
    auto v = s->find(key);
    if (v == s->end()) return;
    try {
        // get<T>() throws before the assignment happens, so `out` still holds its earlier value,
        // which may come from the base file rather than the defaults.
        out = v->get<T>();
    } catch (const std::exception&) {
        tw::Log::Warning("Settings: " + file + ": " + section + "." + key + " has the wrong type; kept " +
                         nlohmann::json(out).dump());
    }
}

void Apply(const std::filesystem::path& file, GameSettings& s) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    nlohmann::json doc;
    std::string error;
    if (!tw::ParseJsonFile(file, doc, error) || !doc.is_object()) {
        // An empty `error` here means the text parsed but its top level is, say, an array.
        tw::Log::Warning("Settings: " + (error.empty() ? file.string() + ": not an object" : error));
        return;
    }
    const std::string name = file.string();
    Take(doc, "app", "package", s.appPackage, name);
    Take(doc, "app", "productName", s.productName, name);
    Take(doc, "ads", "AppID", s.AppID, name);
    Take(doc, "ads", "BannerID", s.BannerID, name);
    Take(doc, "ads", "BigBannerID", s.BigBannerID, name);
    Take(doc, "ads", "InterestitialID", s.InterestitialID, name);
    Take(doc, "ads", "RewardedID", s.RewardedID, name);
    Take(doc, "ads", "fillRate", s.adFillRate, name);
    Take(doc, "ads", "latencySeconds", s.adLatencySeconds, name);
    Take(doc, "ads", "interstitialMinSeconds", s.interstitialMinSeconds, name);
    Take(doc, "links", "store", s.storeURL, name);
    Take(doc, "links", "publisher", s.publisherURL, name);
    Take(doc, "links", "privacyPolicy", s.privacyLink, name);
    Take(doc, "links", "privacyPolicyText", s.privacyTextLink, name);
    Take(doc, "nativeUtility", "className", s.nativeUtilityClass, name);
}

}  // namespace

GameSettings LoadGameSettings(const std::filesystem::path& base, const std::filesystem::path& userOverride) {
    GameSettings s;
    Apply(base, s);
    Apply(userOverride, s);
    return s;
}

const GameSettings& Settings() {
    return Current();
}

void ReloadGameSettings(const std::filesystem::path& assetsDir) {
    Current() = LoadGameSettings(assetsDir / "settings.json", tw::ConfigDir() / "settings.json");
}

}  // namespace game
