/*
 * Runs the rewarded-video offers of the store and of the cargo level selection. Each component
 * hands itself to the ad call as the listener, and its completion callback then gives the reward:
 * the store's offer pays coins directly, the cargo offer passes the reward on to the menu
 * controller.
 */
#include "menus/store_button_handler.h"

#include "engine/core/world.h"
#include "menus/menus_script_handler.h"
#include "state/my_store_plugin.h"

namespace game {

void StoreButton_Handler::watchVideo() {
    menu_ads::ShowRewardedVideo(this);
}

void StoreButton_Handler::videoAdShown() {
    // The coins go in before LoadStore, so the store opens on a balance that includes them.
    if (MyStorePlugin::instance) MyStorePlugin::instance->addCoins(kVideoReward);
    if (Menus_Script_Handler::msh) Menus_Script_Handler::msh->LoadStore();
}

void CargoVideoReward::watchVideo() {
    menu_ads::ShowRewardedVideo(this);
}

void CargoVideoReward::RewardedVideoComplete() {
    if (Menus_Script_Handler::msh) Menus_Script_Handler::msh->videoAdShownInCargoSelection();
}

TW_COMPONENT(CargoVideoReward, tw::Component) {
    r.Method("watchVideo", &CargoVideoReward::watchVideo);
    r.Method("RewardedVideoComplete", &CargoVideoReward::RewardedVideoComplete);
}

TW_COMPONENT(StoreButton_Handler, tw::Component) {
    r.Method("watchVideo", &StoreButton_Handler::watchVideo);
    r.Method("videoAdShown", &StoreButton_Handler::videoAdShown);
    r.Method("RewardedVideoComplete", &StoreButton_Handler::RewardedVideoComplete);
}

}  // namespace game
