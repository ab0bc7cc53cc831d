// A booted runtime over a fresh data directory and an in-memory store, with every ad load filling
// after half a second, and helpers to run it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ads/admob_mediation_manager.h"
#include "ads/offline_ads.h"
#include "ads/rewarded_video_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/runtime/runtime.h"
#include "support/scoped_temp_dir.h"

namespace game::test {

// A screen that asks for rewarded videos and counts what it receives.
class RewardProbe : public tw::Component, public RewardedVideoListenrer {
public:
    int rewards = 0;
    void RewardedVideoComplete() override { ++rewards; }
};

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
        tw::RuntimeOptions o;
        o.dataDir = dir.Path();
        o.persistentPrefs = false;
        rt = std::make_unique<tw::Runtime>(o);
        rt->Boot();
        ads::AdService().settings().fillRate = 1.0;
        ads::AdService().settings().latencySeconds = 0.5;
    }
    void TearDown() override { rt.reset(); }

    AdmobMediationManager* MakeManager(const char* name = "AdmobMediationManager") {
        return world().CreateGameObject(name)->AddComponent<AdmobMediationManager>();
    }
    template <class T>
    T* Make(const char* name) {
        return world().CreateGameObject(name)->AddComponent<T>();
    }
    tw::World& world() { return rt->world(); }
    void Run(double seconds) { world().Advance(seconds); }
    // The requests of one kind, in arrival order.
    std::vector<ads::RequestRecord> RequestsOf(ads::AdKind kind) const {
        std::vector<ads::RequestRecord> out;
        for (const auto& r : ads::AdService().Requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    static std::size_t Lines(std::string_view text) { return tw::Log::CountContaining(text); }

    twtest::ScopedTempDir dir;
    std::unique_ptr<tw::Runtime> rt;
};

}  // namespace game::test
