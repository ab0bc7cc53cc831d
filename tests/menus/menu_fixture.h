// A headless run with the real menu scene loaded, a fixed calendar clock and fresh ad counts.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/daily_rewards.h"
#include "engine/platform/prefs.h"
#include "engine/platform/services.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/selectable.h"
#include "menus/menu_ads.h"
#include "menus/menus_script_handler.h"
#include "menus/store_button_handler.h"
#include "menus/train_selection_script.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"

namespace game {

// Boots a headless runtime on non-persistent preferences for each test and offers shortcuts into
// the loaded menu scene. The constructor resets the log, the ad counts and the calendar clock,
// which live outside the fixture. Load must succeed before menu() or trains() is used, since both
// dereference what the scene created.
class MenuTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kDay = 24 * 3600;

    MenuTest() : rt({.persistentPrefs = false}) {
        tw::Log::SetEcho(false);
        tw::Log::Clear();
        rt.Boot();
        menu_ads::ResetCounts();
        tw::DailyRewards::Get().SetClock([this] { return clock; });
    }
    // The clock callback holds a pointer to this fixture, so it must be removed before the fixture
    // is gone.
    ~MenuTest() override { tw::DailyRewards::Get().SetClock(nullptr); }

    // Loads a scene by build index (or name) as a component would, and runs its first frame.
    void Load(int index) {
        ASSERT_TRUE(rt.world().scenes().LoadScene(index));
        rt.Frame();
        // A failed check here ends Load only, not the test that called it.
        ASSERT_EQ(rt.world().scenes().activeIndex(), index) << rt.world().scenes().lastError();
        rt.Frame();
    }
    void LoadMenu() { Load(1); }
    void Run(double seconds) { rt.world().Advance(seconds); }

    Menus_Script_Handler& menu() { return *Menus_Script_Handler::msh; }
    TrainSelectionScript& trains() { return *rt.world().FindObjectOfType<TrainSelectionScript>(true); }
    // "Root/child/..." with inactive objects included.
    tw::GameObject* Obj(std::string_view path) {
        // Without a slash the whole path is the root name. "Canvas/SettingsDialog/Window" looks
        // for the root Canvas and passes "SettingsDialog/Window" to Find; the result is null if no
        // root leads to a match.
        const std::size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (tw::Transform* t : rt.world().RootTransforms()) {
            if (t->gameObject()->name != root) continue;
            if (slash == std::string_view::npos) return t->gameObject();
            if (tw::Transform* found = t->Find(path.substr(slash + 1))) return found->gameObject();
        }
        return nullptr;
    }
    bool Active(const tw::Ref<tw::GameObject>& o) { return o && o->activeInHierarchy(); }
    int Coins() { return MyStorePlugin::instance->getTotalCoins(); }
    void SetCoins(int coins) { MyStorePlugin::instance->setTotalCoins(coins); }
    int Interstitials() { return menu_ads::Counts().interstitials; }
    std::vector<bool> Interactable() {
        std::vector<bool> out;
        for (auto& b : menu().level) out.push_back(b->interactable);
        return out;
    }

    // In seconds. The calendar reads this member through the callback, so tests move the date by
    // adding to it; running the world does not change it.
    std::int64_t clock = 1'800'000'000;
    tw::Runtime rt;
};

}  // namespace game
