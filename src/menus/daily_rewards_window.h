// DailyRewardsWindow: the daily-reward window of the menu scene — seven day tiles over the calendar of
// tw::DailyRewards, a claim control and the reward panel that shows what a claim brought. The game pays
// 500 coins for each claim of days 1-7 and shows the new balance in the menu's coin label.
// IntegrationDailyRewards: adds each claimed amount to "MY_REWARD_KEY" while it is enabled.
//
// The component sits on an object that is always active; `windowRoot` is the window the menu opens.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace game {

// A day's reward as the calendar shows it.
struct DailyRewardRecord {
    std::string unit;
    int reward = 0;
    tw::SpriteRef sprite;
};

class DailyRewardsWindow : public tw::Component {
public:
    static constexpr int kClaimCoins = 500;

    tw::Ref<tw::GameObject> windowRoot;
    tw::Ref<tw::GameObject> rewardPanel;
    tw::Ref<tw::Text> rewardText;
    tw::Ref<tw::UiImage> rewardImage;
    tw::Ref<tw::GameObject> claimButton;
    tw::Ref<tw::Text> statusText;  // "Come back in ..." or the claim offer
    std::vector<tw::Ref<tw::GameObject>>
        tiles;  // day 1-7; each with a UiImage, children "Day", "Amount", "Tick"
    // The seven records, by day - 1 (parallel lists, as scene data writes them).
    std::vector<std::string> units;
    std::vector<int> rewards;
    std::vector<tw::SpriteRef> sprites;
    bool keepOpen = false;  // copied into the calendar's keep-open setting

    // The record of day `day` (1-7); an empty record outside the list.
    DailyRewardRecord Record(int day) const;
    // The text the reward panel shows for a record.
    static std::string RewardText(const DailyRewardRecord& record);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- controls
    void claimButtonClick();
    void closeRewardPanel();
    void closeButton();
    void closeWindowButton();
    // Lays the tiles out from the calendar's state.
    void RefreshTiles();

    // The window's claim listener: shows the reward and pays the coins.
    void OnClaimPrize(int day);

private:
    bool rewardReady_ = false;
    int listener_ = 0;
};

class IntegrationDailyRewards : public tw::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnClaimPrizeDailyRewards(int day);

private:
    int listener_ = 0;
};

}  // namespace game
