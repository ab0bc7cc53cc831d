/*
 * Shows the daily-reward calendar and carries out what a claim brings. A press on the claim
 * control goes to tw::DailyRewards, which reports the claimed day to its subscribers: the window
 * shows the reward panel and pays coins, and IntegrationDailyRewards looks the same day up through
 * the window's Record and adds its amount to a stored total. Both subscribe in OnEnable and
 * unsubscribe in OnDisable. The tiles hold no state of their own; RefreshTiles works them out
 * again from the calendar, so it has to run after the calendar changes.
 */
#include "menus/daily_rewards_window.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/daily_rewards.h"
#include "engine/platform/prefs.h"
#include "menus/menu_widgets.h"
#include "menus/menus_script_handler.h"
#include "state/my_store_plugin.h"
#include "state/pref_keys.h"
#include "state/sound_manager_script.h"

namespace game {

namespace {

// Replaces {0}, {1} and so on by the argument of that index, one index at a time: "You got {0}
// {1}!" with "5" and "coins" becomes "You got 5 coins!". A slot without an argument stays in the
// text.
std::string Fill(std::string format, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string slot = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text; from the same position, an argument that
        // contains its own slot would be replaced without end.
        for (std::size_t at = format.find(slot); at != std::string::npos;
             at = format.find(slot, at + args[i].size()))
            format.replace(at, slot.size(), args[i]);
    }
    return format;
}

void ClickSound() {
    SoundManager_Script::_instance->buttonClickSound();
}

void SetTileColour(tw::GameObject* tile, glm::vec4 colour) {
    if (auto* image = tile->GetComponent<tw::UiImage>()) image->color = colour;
}

}  // namespace

// Day 3 reads index 2 of each list. The lists are checked one by one, so a shorter list leaves
// just its own field at the default.
DailyRewardRecord DailyRewardsWindow::Record(int day) const {
    DailyRewardRecord record;
    const std::size_t i = static_cast<std::size_t>(day - 1);
    // For day 0 the cast above wraps to a huge index, which is harmless because this return comes
    // before its first use.
    if (day < 1) return record;
    if (i < units.size()) record.unit = units[i];
    if (i < rewards.size()) record.reward = rewards[i];
    if (i < sprites.size()) record.sprite = sprites[i];
    return record;
}

// An amount below 1 marks a reward without a count, so the text then names the unit alone.
std::string DailyRewardsWindow::RewardText(const DailyRewardRecord& record) {
    if (record.reward >= 1) return Fill("You got {0} {1}!", {std::to_string(record.reward), record.unit});
    return Fill("You got {0}!", {record.unit});
}

void DailyRewardsWindow::Awake() {
    tw::DailyRewards::Get().keepOpen = keepOpen;
    // The stored flag opens the window by itself once, on the first start; later starts find 1 and
    // leave it hidden until something shows windowRoot.
    if (keys::kIsFirstTimeReward.Get(0) == 0) {
        Show(windowRoot, true);
        keys::kIsFirstTimeReward.Set(1);
    } else {
        Show(windowRoot, false);
    }
    Show(rewardPanel, false);
    rewardReady_ = tw::DailyRewards::Get().IsClaimable();
    RefreshTiles();
}

void DailyRewardsWindow::OnEnable() {
    // The callback holds a weak reference, so a claim reported after the window is destroyed does
    // nothing.
    tw::Ref<DailyRewardsWindow> self(this);
    listener_ = tw::DailyRewards::Get().Subscribe([self](int day) {
        if (DailyRewardsWindow* w = self.get()) w->OnClaimPrize(day);
    });
}

// Without this, disabling and enabling the window would leave two subscriptions, and one claim
// would pay the coins twice.
void DailyRewardsWindow::OnDisable() {
    tw::DailyRewards::Get().Unsubscribe(listener_);
    listener_ = 0;
}

// Pays nothing itself: the coins come from OnClaimPrize, which the calendar calls. The tiles are
// laid out after Claim so that they read the calendar's new state.
void DailyRewardsWindow::claimButtonClick() {
    ClickSound();
    tw::DailyRewards::Get().Claim();
    rewardReady_ = false;
    RefreshTiles();
}

void DailyRewardsWindow::closeRewardPanel() {
    ClickSound();
    Show(rewardPanel, false);
    // Asks the calendar's setting, not this component's field, which is just copied there in
    // Awake.
    if (!tw::DailyRewards::Get().keepOpen) Show(windowRoot, false);
}

void DailyRewardsWindow::closeButton() {
    ClickSound();
    Show(windowRoot, false);
}

void DailyRewardsWindow::closeWindowButton() {
    ClickSound();
    Show(windowRoot, false);
}

// The coins are the fixed kClaimCoins whatever the record says; the record feeds the panel alone.
// A day outside the calendar, or a missing store, still shows the panel but pays nothing.
void DailyRewardsWindow::OnClaimPrize(int day) {
    Show(rewardPanel, true);
    const DailyRewardRecord record = Record(day);
    if (tw::UiImage* image = rewardImage.get()) image->sprite = record.sprite;
    SetLabel(rewardText, RewardText(record));
    if (day >= 1 && day <= tw::DailyRewards::kDays && MyStorePlugin::instance) {
        MyStorePlugin& economy = *MyStorePlugin::instance;
        economy.addCoins(kClaimCoins);
        if (Menus_Script_Handler::msh)
            SetLabel(Menus_Script_Handler::msh->totalCoins_Text, economy.getTotalCoins());
    }
}

// With a claim open and NextDay at 3, tiles 1 and 2 are claimed, 3 is ready and the rest are
// plain. With no claim open and LastDay at 3, tiles 1 to 3 are claimed and none is ready.
void DailyRewardsWindow::RefreshTiles() {
    const tw::DailyRewards& calendar = tw::DailyRewards::Get();
    const bool claimable = calendar.IsClaimable();
    const int lastDay = calendar.LastDay();
    const int today = claimable ? calendar.NextDay() : lastDay;
    for (int day = 1; day <= static_cast<int>(tiles.size()); ++day) {
        tw::GameObject* tile = tiles[day - 1].get();
        if (!tile) continue;
        // While a claim is open the test uses the next day, not the last one: if NextDay is 1, no
        // tile counts as claimed, whatever LastDay says.
        const bool claimed = claimable ? day < today : day <= lastDay;
        const bool ready = claimable && day == today;
        SetTileColour(tile, ready     ? glm::vec4(0.93f, 0.45f, 0.08f, 1.0f)
                            : claimed ? glm::vec4(0.32f, 0.62f, 0.34f, 1.0f)
                                      : glm::vec4(0.20f, 0.25f, 0.33f, 1.0f));
        if (tw::Transform* t = tile->transform()->Find("Day"))
            if (auto* text = t->gameObject()->GetComponent<tw::Text>())
                text->SetText("Day " + std::to_string(day));
        if (tw::Transform* t = tile->transform()->Find("Amount"))
            if (auto* text = t->gameObject()->GetComponent<tw::Text>()) {
                const DailyRewardRecord r = Record(day);
                text->SetText(r.reward >= 1 ? std::to_string(r.reward) + " " + r.unit : r.unit);
            }
        if (tw::Transform* t = tile->transform()->Find("Tick")) t->gameObject()->SetActive(claimed);
    }
    Show(claimButton, claimable);
    if (claimable) {
        SetLabel(statusText, "Your day " + std::to_string(today) + " reward is ready!");
    } else {
        const std::int64_t wait = calendar.SecondsToNextClaim();
        char text[64];
        // Seconds are cut off, not rounded: 3900 gives "1h 05m" and 59 gives "0h 00m". The casts
        // match %lld on platforms where std::int64_t is another type.
        std::snprintf(text, sizeof text, "Next reward in %lldh %02lldm", static_cast<long long>(wait / 3600),
                      static_cast<long long>(wait % 3600 / 60));
        SetLabel(statusText, text);
    }
}

// ---- IntegrationDailyRewards

void IntegrationDailyRewards::OnEnable() {
    tw::Ref<IntegrationDailyRewards> self(this);
    listener_ = tw::DailyRewards::Get().Subscribe([self](int day) {
        if (IntegrationDailyRewards* i = self.get()) i->OnClaimPrizeDailyRewards(day);
    });
}

void IntegrationDailyRewards::OnDisable() {
    tw::DailyRewards::Get().Unsubscribe(listener_);
    listener_ = 0;
}

// The reward lists live in the window, so without one the record stays empty and the stored total
// grows by 0.
void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    DailyRewardRecord record;
    if (auto* window = world()->FindObjectOfType<DailyRewardsWindow>(true)) record = window->Record(day);
    tw::Log::Info(record.unit);
    tw::Log::Info(std::to_string(record.reward));
    keys::kMyRewardKey.Add(record.reward, 0);
    tw::Prefs().Flush();
}

// The strings are the names the outside uses; renaming a member without its string leaves that
// name unchanged. Entry n of units, rewards and sprites must describe the same day.
TW_COMPONENT(DailyRewardsWindow, tw::Component) {
    using W = DailyRewardsWindow;
    r.Field("windowRoot", &W::windowRoot);
    r.Field("rewardPanel", &W::rewardPanel);
    r.Field("rewardText", &W::rewardText);
    r.Field("rewardImage", &W::rewardImage);
    r.Field("claimButton", &W::claimButton);
    r.Field("statusText", &W::statusText);
    r.Field("tiles", &W::tiles);
    r.Field("units", &W::units);
    r.Field("rewards", &W::rewards);
    r.Field("sprites", &W::sprites);
    r.Field("keepOpen", &W::keepOpen);
    r.Method("claimButtonClick", &W::claimButtonClick);
    r.Method("closeRewardPanel", &W::closeRewardPanel);
    r.Method("closeButton", &W::closeButton);
    r.Method("closeWindowButton", &W::closeWindowButton);
    r.Method("RefreshTiles", &W::RefreshTiles);
    r.Method("OnClaimPrize", &W::OnClaimPrize);
}

TW_COMPONENT(IntegrationDailyRewards, tw::Component) {
    r.Method("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

}  // namespace game
