#include "level/banner_side_dialog.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "level/gameplay_script_handler.h"
#include "level/level_services.h"

namespace game {

void BannerSideDialog::OnEnable() {
    // Placed before its first frame is drawn.
    Update();
}

void BannerSideDialog::Update() {
    if (placed_) return;
    auto* rect = GetComponent<tw::RectTransform>();
    tw::Canvas* canvas = gameObject()->GetComponentInParent<tw::Canvas>();
    if (!rect || !canvas) return;
    placed_ = true;
    if (!known_) {
        known_ = true;
        homePosition_ = rect->anchoredPosition;
        homeScale_ = transform()->localScale();
    }
    const tw::ScreenInfo screen = tw::Platform().Screen();
    const float width = float(screen.width);
    const float s = canvas->ScaleFactorFor({width, float(screen.height)});
    // The banner on the screen now, or the one this scene's ad step may still show.
    float edge = level_services::BigBannerLeftEdge(screen);
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    if (edge >= width && gsh && gsh->prompts().bigBannerToCome(*gsh))
        edge = level_services::BigBannerLeftEdgeToCome(screen);
    const float panelWidth = rect->sizeDelta.x * homeScale_.x * s;
    // The panel where it stands of itself: its right edge in screen pixels (centred in a full-screen
    // parent, as the dialogs are).
    const float homeRight = width * 0.5f + homePosition_.x * s + panelWidth * 0.5f;
    const float room = edge - 2.0f * margin * s;
    const bool beside = edge < width && homeRight > edge - margin * s && room > 0.0f && panelWidth > 0.0f;
    if (beside) {
        const float k = std::min(1.0f, room / panelWidth);
        rect->anchoredPosition = {(edge * 0.5f - width * 0.5f) / s, homePosition_.y};
        transform()->SetLocalScale(homeScale_ * k);
        beside_ = true;
    } else {
        GoHome();
    }
}

void BannerSideDialog::OnDisable() {
    // A dialog shown again later chooses its place afresh.
    GoHome();
    placed_ = false;
}

void BannerSideDialog::GoHome() {
    if (!beside_) return;
    beside_ = false;
    if (auto* rect = GetComponent<tw::RectTransform>()) rect->anchoredPosition = homePosition_;
    transform()->SetLocalScale(homeScale_);
}

TW_COMPONENT(BannerSideDialog, tw::Component) {
    r.Field("margin", &BannerSideDialog::margin);
}

}  // namespace game
