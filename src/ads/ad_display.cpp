/*
 * Shows the state of the offline ad service as UI objects: two banners, a full-screen ad, an exit
 * dialog and a toast. Awake builds the tree with those parts switched off; after that, each Update
 * copies two tunable fields into the service settings, ticks the service and calls Sync, which
 * mirrors the service state onto the tree. Clicks go the other way, through host methods that UI
 * nodes know by name. Banners and the full-screen ad follow the service, so switching them by hand
 * lasts only until the next Sync, while the dialog and toast are switched directly.
 */
#include "ads/ad_display.h"

#include <algorithm>
#include <cmath>

#include "ads/game_settings.h"
#include "ads/house_creatives.h"
#include "ads/offline_ads.h"
#include "ads/ui_build.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "state/run_long.h"

namespace game {
namespace {

using ui::Place;

constexpr glm::vec4 kNavy{0.07f, 0.10f, 0.18f, 1.0f};
constexpr glm::vec4 kBadge{0.98f, 0.80f, 0.15f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSoft{0.80f, 0.85f, 0.92f, 1.0f};
constexpr double kToastSeconds = 2.5;

// The one display. EnsureAdDisplay tests get() before making another, so a null here leads to a
// new build.
tw::Ref<OfflineAdServiceHost> host;

// Names of the parts the display keeps up to date.
struct Parts {
    // A pointer stays null when its node or component is not found, so test each one before use.
    tw::RawImage* picture = nullptr;
    tw::Text* headline = nullptr;
    tw::Text* body = nullptr;
    tw::Text* cta = nullptr;
    tw::UiImage* ctaFace = nullptr;
};

// The first object named `name` below `t`, depth first.
tw::GameObject* Below(tw::Transform* t, std::string_view name) {
    // A child's whole subtree is searched before its next sibling, and `t` itself is not tested.
    // With duplicate names, sibling order therefore decides which object is returned.
    for (int i = 0; i < t->childCount(); ++i) {
        tw::Transform* c = t->GetChild(i);
        if (c->gameObject()->name == name) return c->gameObject();
        if (tw::GameObject* deeper = Below(c, name)) return deeper;
    }
    return nullptr;
}

template <class T>
T* PartOf(tw::GameObject* root, std::string_view name) {
    // The search ends at the first object with the name. If that one has no T the result is null,
    // even when a later namesake has one.
    tw::GameObject* o = Below(root->transform(), name);
    return o ? o->GetComponent<T>() : nullptr;
}

Parts Find(tw::GameObject* root) {
    Parts p;
    if (!root) return p;
    p.picture = PartOf<tw::RawImage>(root, "Picture");
    p.headline = PartOf<tw::Text>(root, "Headline");
    p.body = PartOf<tw::Text>(root, "Body");
    // The label is searched from Install down, since the badge and the close button hold a "Label"
    // of their own.
    if (tw::GameObject* install = Below(root->transform(), "Install")) {
        p.cta = PartOf<tw::Text>(install, "Label");
        p.ctaFace = PartOf<tw::UiImage>(install, "Face");
    }
    return p;
}

// Anchor and pivot are the parent's top left corner, so a negative y moves the badge down into the
// ad. A size of 30 gives a 48 by 30 face with 22 point text.
void Badge(tw::GameObject* parent, glm::vec2 position, float size) {
    tw::GameObject* b = ui::Node(parent, "AdBadge", {{0, 1}, {0, 1}, {0, 1}, position, {size * 1.6f, size}});
    ui::Image(b, kBadge)->raycastTarget = false;
    ui::Label(ui::Node(b, "Label", ui::Fill()), "Ad", int(size * 0.75f), tw::TextAnchor::MiddleCenter,
              {0.1f, 0.1f, 0.1f, 1});
}

// The part of the picture that fills its rect without stretching (centred), then pushed in by `zoom`.
glm::vec4 CoverUv(tw::RawImage* picture, float zoom = 0.0f) {
    // The whole texture is the fallback when there is no rect, no texture or a texture without
    // height.
    glm::vec4 uv{0, 0, 1, 1};
    auto* rect = picture->GetComponent<tw::RectTransform>();
    if (rect && picture->texture && picture->texture->Height() > 0) {
        const tw::Rect r = rect->rect();
        const float texAspect = float(picture->texture->Width()) / float(picture->texture->Height());
        // A rect of zero height borrows the texture's aspect, which avoids the division and ends
        // with f = 1, no crop.
        const float rectAspect = r.height > 0 ? r.width / r.height : texAspect;
        if (rectAspect > texAspect) {
            // The rect is wider than the picture: keep the full width and cut top and bottom
            // equally. A 2:1 texture in a 4:1 rect gives f = 0.5 and uv {0, 0.25, 1, 0.5}.
            const float f = texAspect / rectAspect;
            uv = {0, (1 - f) * 0.5f, 1, f};
        } else {
            // The rect is narrower: keep the full height and cut the sides. A 2:1 texture in a 1:1
            // rect gives uv {0.25, 0, 0.5, 1}.
            const float f = rectAspect / texAspect;
            uv = {(1 - f) * 0.5f, 0, f, 1};
        }
    }
    // The window shrinks by `zoom` and shifts by less than it shrinks, so for zooms from 0 to 1 it
    // stays inside the cropped area. From a full uv, a zoom of 0.08 gives {0.056, 0.032, 0.92,
    // 0.92}.
    return {uv.x + uv.z * zoom * 0.7f, uv.y + uv.w * zoom * 0.4f, uv.z * (1 - zoom), uv.w * (1 - zoom)};
}

void SetCreative(const Parts& p, int creative, int texW, int texH, HouseFraming framing) {
    const HouseCreative& c = HouseCreativeText(creative);
    if (p.picture) {
        // The texture must be set before CoverUv, which reads its aspect. This also drops any zoom
        // left in uvRect.
        p.picture->texture = HouseCreativePicture(creative, texW, texH, framing);
        p.picture->uvRect = CoverUv(p.picture);
    }
    if (p.headline) p.headline->text = c.headline;
    if (p.body) p.body->text = c.body;
    if (p.cta) p.cta->text = c.callToAction;
    if (p.ctaFace) p.ctaFace->color = c.accent;
}

}  // namespace

// The click handlers are passed to the UI builders as these strings, so renaming one means
// changing its uses in the Build methods too.
TW_COMPONENT(OfflineAdServiceHost, tw::Component) {
    r.Field("fillRate", &OfflineAdServiceHost::fillRate);
    r.Field("latencySeconds", &OfflineAdServiceHost::latencySeconds);
    r.Method("closeAd", &OfflineAdServiceHost::closeAd);
    r.Method("takeBackKey", &OfflineAdServiceHost::takeBackKey);
    r.Method("clickAd", &OfflineAdServiceHost::clickAd);
    r.Method("exitYes", &OfflineAdServiceHost::exitYes);
    r.Method("exitNo", &OfflineAdServiceHost::exitNo);
    r.Method("requestInfo", &OfflineAdServiceHost::requestInfo);
}

OfflineAdServiceHost* ExistingAdDisplay() {
    return host.get();
}

// Returns the living display if there is one, and null when no world is current, so callers must
// check the result.
OfflineAdServiceHost* EnsureAdDisplay() {
    if (OfflineAdServiceHost* live = host.get()) return live;
    tw::World* world = tw::World::Current();
    if (!world) return nullptr;
    tw::GameObject* o = world->CreateGameObject("AdServiceDisplay");
    KeepForTheRun(o);
    host = o->AddComponent<OfflineAdServiceHost>();
    WarmHouseCreatives();
    return host.get();
}

// The fields take the service's values first because Update writes them back each frame. Otherwise
// the component's own defaults would replace the settings.
void OfflineAdServiceHost::Awake() {
    fillRate = float(ads::AdService().settings().fillRate);
    latencySeconds = float(ads::AdService().settings().latencySeconds);
    Build();
}

void OfflineAdServiceHost::Build() {
    BuildBanners();
    BuildFullScreen();
    BuildNativeDialogs();
    // Set last: Sync does nothing until the tree is complete.
    built_ = true;
}

void OfflineAdServiceHost::BuildBanners() {
    tw::GameObject* self = gameObject();
    // Banners live on a canvas measured in density-independent units, as the banner sizes are.
    tw::GameObject* banners = ui::MakeCanvas(self, "AdBanners", kAdCanvasOrder);
    banners->GetComponent<tw::Canvas>()->uiScaleMode = tw::Canvas::ScaleMode::ConstantPixelSize;
    // Kept so that Sync can set the scale factor from the screen density.
    largeCanvas_ = banners;

    // Spans the canvas width. The height of 50 is a starting value that Sync replaces, and the
    // empty texts are filled by SetCreative.
    tw::GameObject* top = ui::Node(banners, "TopBanner", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}});
    ui::Image(top, kNavy);
    ui::ClickTo(top, self, "clickAd");
    {
        tw::GameObject* pic = ui::Node(top, "Picture", {{0, 0}, {0.3f, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
        // With no raycast on the picture, a click on it falls through to the strip, which carries
        // the handler.
        ui::Picture(pic, nullptr)->raycastTarget = false;
        tw::GameObject* text = ui::Node(top, "Text", {{0.31f, 0}, {0.78f, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
        ui::Label(ui::Node(text, "Headline", {{0, 0.5f}, {1, 1}, {0, 0}, {0, 0}, {0, 0}}), "", 20,
                  tw::TextAnchor::LowerLeft, kWhite);
        ui::Label(ui::Node(text, "Body", {{0, 0}, {1, 0.5f}, {0, 1}, {0, 0}, {0, 0}}), "", 12,
                  tw::TextAnchor::UpperLeft, kSoft);
        ui::LabelledButton(top, "Install", {{0.8f, 0.2f}, {0.98f, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                           {0.2f, 0.68f, 0.25f, 1}, "", 14, self, "clickAd");
        Badge(top, {2, -2}, 14);
    }
    top->SetActive(false);
    bannerTop_ = top;

    // Position and size come from the banner's layout in Sync. 300 by 500 is also the size at
    // which its fonts have scale 1.
    tw::GameObject* large = ui::Node(banners, "LargeBanner", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 500}});
    ui::Image(large, {0.85f, 0.88f, 0.95f, 1});
    ui::ClickTo(large, self, "clickAd");
    {
        // The inset leaves a rim of the paler image visible as a frame.
        tw::GameObject* inner = ui::Node(large, "Inner", ui::Fill({3, 3}));
        ui::Image(inner, kNavy)->raycastTarget = false;
        tw::GameObject* pic = ui::Node(inner, "Picture", {{0, 0.4f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        ui::Picture(pic, nullptr)->raycastTarget = false;
        ui::Label(ui::Node(inner, "Headline", {{0.06f, 0.28f}, {0.94f, 0.39f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}),
                  "", 30, tw::TextAnchor::MiddleCenter, kWhite);
        ui::Label(ui::Node(inner, "Body", {{0.08f, 0.15f}, {0.92f, 0.28f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}), "",
                  16, tw::TextAnchor::UpperCenter, kSoft);
        ui::LabelledButton(inner, "Install", {{0.15f, 0.03f}, {0.85f, 0.13f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                           {0.2f, 0.68f, 0.25f, 1}, "", 22, self, "clickAd");
        Badge(inner, {4, -4}, 18);
    }
    large->SetActive(false);
    bannerLarge_ = large;
}

// Full-screen ads on a canvas scaled with the screen.
void OfflineAdServiceHost::BuildFullScreen() {
    tw::GameObject* self = gameObject();
    tw::GameObject* full = ui::MakeCanvas(self, "AdFullScreen", kAdCanvasOrder + 10);
    {
        tw::GameObject* shade = ui::Node(full, "Backdrop", ui::Fill());
        ui::Image(shade, {0, 0, 0, 1});  // catches every click beneath the ad
        tw::GameObject* pic = ui::Node(full, "Picture", ui::Fill());
        ui::Picture(pic, nullptr);
        ui::ClickTo(pic, self, "clickAd");
        tw::GameObject* band = ui::Node(full, "Band", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 190}});
        // The band lets clicks through to the picture behind it, which opens the ad.
        ui::Image(band, {0.03f, 0.05f, 0.10f, 0.72f})->raycastTarget = false;
        ui::Label(ui::Node(band, "Headline", {{0, 1}, {0.7f, 1}, {0, 1}, {60, -22}, {0, 64}}), "", 52,
                  tw::TextAnchor::MiddleLeft, kWhite);
        ui::Label(ui::Node(band, "Body", {{0, 1}, {0.68f, 1}, {0, 1}, {62, -92}, {0, 80}}), "", 26,
                  tw::TextAnchor::UpperLeft, kSoft);
        ui::LabelledButton(band, "Install", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-60, 0}, {300, 96}},
                           {0.2f, 0.68f, 0.25f, 1}, "", 36, self, "clickAd");
        Badge(full, {16, -16}, 30);
        tw::GameObject* progress = ui::Node(full, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 8}});
        ui::Image(progress, {1, 1, 1, 0.25f})->raycastTarget = false;
        tw::GameObject* fill = ui::Node(progress, "Fill", ui::Fill());
        auto* bar = ui::Image(fill, {0.98f, 0.80f, 0.15f, 1});
        bar->raycastTarget = false;
        // A filled image is drawn only as far as fillAmount, which Sync moves from the reward
        // countdown.
        bar->type = tw::UiImage::Type::Filled;
        tw::GameObject* count = ui::Node(full, "Countdown", {{1, 1}, {1, 1}, {1, 1}, {-24, -20}, {420, 56}});
        countdown_ = ui::Label(count, "", 30, tw::TextAnchor::MiddleRight, kWhite);
        // Shares the top right corner with the countdown. For an interstitial the two take turns:
        // the number is cleared once the close delay has run out and the button appears.
        tw::GameObject* close = ui::Node(full, "CloseButton", {{1, 1}, {1, 1}, {1, 1}, {-20, -18}, {64, 64}});
        ui::Image(close, {0.05f, 0.05f, 0.05f, 0.75f});
        ui::ClickTo(close, self, "closeAd");
        ui::Label(ui::Node(close, "Label", ui::Fill()), "\u2715", 36, tw::TextAnchor::MiddleCenter, kWhite);
        closeButton_ = close;
    }
    full->SetActive(false);
    fullScreen_ = full;
}

// The native utility's dialogs, above the ads.
void OfflineAdServiceHost::BuildNativeDialogs() {
    tw::GameObject* self = gameObject();
    tw::GameObject* native = ui::MakeCanvas(self, "NativeDialogs", kNativeDialogCanvasOrder);
    {
        tw::GameObject* dialog = ui::Node(native, "ExitDialog", ui::Fill());
        // The shade covers the screen and takes clicks, so nothing beneath can be pressed while
        // the dialog is open.
        ui::Image(dialog, {0, 0, 0, 0.55f});
        tw::GameObject* panel =
            ui::Node(dialog, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 270}});
        ui::Image(panel, {0.96f, 0.96f, 0.97f, 1});
        ui::Label(ui::Node(panel, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -26}, {-64, 44}}), "Exit Game", 34,
                  tw::TextAnchor::MiddleLeft, {0.12f, 0.12f, 0.14f, 1});
        ui::Label(ui::Node(panel, "Message", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -90}, {-64, 60}}),
                  "Do you want to exit the game?", 26, tw::TextAnchor::MiddleLeft, {0.30f, 0.30f, 0.34f, 1});
        // Both buttons are placed from the panel's right edge: YES covers 32 to 202 units from it
        // and NO 226 to 396, leaving a gap of 24.
        ui::LabelledButton(panel, "No", {{1, 0}, {1, 0}, {1, 0}, {-226, 28}, {170, 64}},
                           {0.45f, 0.47f, 0.52f, 1}, "NO", 26, self, "exitNo");
        ui::LabelledButton(panel, "Yes", {{1, 0}, {1, 0}, {1, 0}, {-32, 28}, {170, 64}},
                           {0.80f, 0.16f, 0.14f, 1}, "YES", 26, self, "exitYes");
        dialog->SetActive(false);
        exitDialog_ = dialog;

        tw::GameObject* toast =
            ui::Node(native, "Toast", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 72}, {760, 60}});
        ui::Image(toast, {0.13f, 0.13f, 0.14f, 0.92f})->raycastTarget = false;
        toastText_ = ui::Label(ui::Node(toast, "Text", ui::Fill({20, 0})), "", 26,
                               tw::TextAnchor::MiddleCenter, kWhite);
        toast->SetActive(false);
        toast_ = toast;
    }
}

void OfflineAdServiceHost::Update() {
    ads::Service& s = ads::AdService();
    // Written every frame, so a change to the fields takes effect at once, and a change made
    // directly to these two settings is overwritten. The limits apply to the copy, not to the
    // fields.
    s.settings().fillRate = std::clamp(double(fillRate), 0.0, 1.0);
    s.settings().latencySeconds = std::max(0.0, double(latencySeconds));
    // Unscaled time keeps ads and toasts running while the game's time scale is 0. The tick comes
    // before Sync so that this frame shows its result.
    const double dt = tw::Time::unscaledDeltaTime();
    s.Tick(dt);
    if (toastLeft_ > 0) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0)
            if (tw::GameObject* t = toast_.get()) t->SetActive(false);
    }
    Sync();
}

void OfflineAdServiceHost::Sync() {
    if (!built_) return;
    const ads::Service& s = ads::AdService();
    const tw::ScreenInfo screen = tw::Platform().Screen();
    // At 160 dpi one unit is one pixel. The floor of 1 keeps the divisor above zero when no
    // density is reported. At 480 dpi a screen 1080 pixels high is 360 units, which selects the 32
    // unit strip below.
    const float perUnit = std::max(screen.dpi, 1.0f) / 160.0f;
    if (tw::GameObject* c = largeCanvas_.get()) c->GetComponent<tw::Canvas>()->scaleFactor = perUnit;
    const float screenHdp = float(screen.height) / perUnit;

    const ads::BannerView* topView = nullptr;
    const ads::BannerView* largeView = nullptr;
    // The conditional picks which pointer to assign. If several banners of one kind are visible,
    // the last in the list is shown.
    for (const ads::BannerView* b : s.VisibleBanners()) (b->layout().smartTop ? topView : largeView) = b;

    if (tw::GameObject* top = bannerTop_.get()) {
        top->SetActive(topView != nullptr);
        if (topView) {
            // The adaptive smart size: 32, 50 or 90 units high by screen height.
            const float h = screenHdp <= 400 ? 32.0f : screenHdp <= 720 ? 50.0f : 90.0f;
            top->GetComponent<tw::RectTransform>()->sizeDelta = {0, h};
            Parts p = Find(top);
            SetCreative(p, topView->creative(), kStripSize.x, kStripSize.y, HouseFraming::Strip);
            // Text follows the strip height: 90 units give sizes 32, 19 and 23.
            if (p.headline) p.headline->fontSize = int(h * 0.36f);
            if (p.body) p.body->fontSize = int(h * 0.22f);
            if (p.cta) p.cta->fontSize = int(h * 0.26f);
        }
    }
    if (tw::GameObject* large = bannerLarge_.get()) {
        large->SetActive(largeView != nullptr);
        if (largeView) {
            const ads::BannerLayout& l = largeView->layout();
            auto* r = large->GetComponent<tw::RectTransform>();
            // The layout counts y downward from the top, while the anchored position counts
            // upward, hence the sign.
            r->anchoredPosition = {float(l.x), -float(l.y)};
            r->sizeDelta = {float(l.width), float(l.height)};
            Parts p = Find(large);
            SetCreative(p, largeView->creative(), kPortraitSize.x, kPortraitSize.y, HouseFraming::Portrait);
            // The tighter side sets the scale. A 150 by 500 banner gives 0.5, so the headline is
            // 15, the body 8 and the button 11; the lower bounds keep tiny banners from reaching
            // size 0.
            const float unit = std::min(float(l.width) / 300.0f, float(l.height) / 500.0f);
            if (p.headline) p.headline->fontSize = std::max(8, int(30 * unit));
            if (p.body) p.body->fontSize = std::max(6, int(17 * unit));
            if (p.cta) p.cta->fontSize = std::max(8, int(22 * unit));
        }
    }

    tw::GameObject* full = fullScreen_.get();
    if (!full) return;
    const bool showing = s.interstitialShowing() || s.rewardedShowing();
    full->SetActive(showing);
    if (!showing) {
        // Forgetting the creative makes the next ad fill its parts again, even if it shows the
        // same one.
        shownCreative_ = -1;
        return;
    }
    Parts p = Find(full);
    if (shownCreative_ != s.showingCreative()) {
        SetCreative(p, s.showingCreative(), kPosterSize.x, kPosterSize.y, HouseFraming::Poster);
        shownCreative_ = s.showingCreative();
    }
    const bool rewarded = s.rewardedShowing();
    if (p.picture) {
        // The rewarded "video": a slow push-in on the poster while it plays.
        const float t = rewarded ? float(1.0 - s.rewardCountdown() / ads::Service::kRewardedSeconds) : 0.0f;
        // Grows from 0 to 0.08 as the reward countdown runs down and stays 0 for an interstitial.
        // CoverUv starts from the full texture each time, so the zoom does not add up over frames.
        const float zoom = 0.08f * t;
        p.picture->uvRect = CoverUv(p.picture, zoom);
    }
    if (auto* bar = full->transform()->Find("Progress")) {
        bar->gameObject()->SetActive(rewarded);
        if (auto* fill = full->transform()->Find("Progress/Fill"))
            fill->gameObject()->GetComponent<tw::UiImage>()->fillAmount =
                float(1.0 - s.rewardCountdown() / ads::Service::kRewardedSeconds);
    }
    if (tw::GameObject* close = closeButton_.get()) close->SetActive(s.closeDelay() <= 0);
    // Rounding up makes 4.2 seconds read as 5 and keeps 1 on screen until the time is really over.
    if (tw::Text* count = countdown_.get()) {
        if (rewarded && !s.rewardGranted())
            count->text = "Reward in " + std::to_string(int(std::ceil(s.rewardCountdown()))) + " s";
        else if (rewarded)
            count->text = "Reward granted!        ";
        else
            count->text = s.closeDelay() > 0 ? std::to_string(int(std::ceil(s.closeDelay()))) : "";
    }
}

void OfflineAdServiceHost::closeAd() {
    ads::AdService().CloseFullScreen();
    // Shows the result at once instead of at the next Update.
    Sync();
}

// Returns true when the key was used here, and false when the caller may act on it. With a
// full-screen ad showing it counts as used whatever the service does with the close request.
bool OfflineAdServiceHost::takeBackKey() {
    // The exit confirmation lies above the full-screen ad.
    tw::GameObject* exit = exitDialog_.get();
    if (exit && exit->activeSelf()) {
        exitNo();
        return true;
    }
    const ads::Service& s = ads::AdService();
    if (s.interstitialShowing() || s.rewardedShowing()) {
        closeAd();
        return true;
    }
    return false;
}

void OfflineAdServiceHost::clickAd() {
    // Every ad surface opens the same store address, whichever creative is showing.
    ads::AdService().ClickThrough(Settings().storeURL);
}

void OfflineAdServiceHost::ShowExitDialog() {
    if (tw::GameObject* d = exitDialog_.get()) d->SetActive(true);
}

void OfflineAdServiceHost::exitYes() {
    if (tw::GameObject* d = exitDialog_.get()) d->SetActive(false);
    tw::Log::Info("NativeUtility: exit confirmed, the game quits");
    tw::Platform().RequestQuit();
}

void OfflineAdServiceHost::exitNo() {
    if (tw::GameObject* d = exitDialog_.get()) d->SetActive(false);
}

// A new message replaces the current one and restarts its time. Before the display is built, the
// call does nothing.
void OfflineAdServiceHost::ShowToast(const std::string& text) {
    tw::Text* label = toastText_.get();
    tw::GameObject* toast = toast_.get();
    if (!label || !toast) return;
    // Must come before the width is computed, because PreferredSize measures the current text. A
    // text 500 units wide gives a toast of 572; from 1028 on the cap of 1100 holds.
    label->text = text;
    // As wide as the message, like the platform's own toasts.
    const float width = std::min(1100.0f, label->PreferredSize().x + 72.0f);
    toast->GetComponent<tw::RectTransform>()->sizeDelta = {width, 60.0f};
    toast->SetActive(true);
    toastLeft_ = kToastSeconds;
}

std::string OfflineAdServiceHost::requestInfo(int number) {
    const auto& all = ads::AdService().Requests();
    // Numbers start at 1. Zero, negative or too large ones give an empty string, and the test
    // precedes the cast to an unsigned index.
    if (number < 1 || number > int(all.size())) return "";
    const ads::RequestRecord& r = all[std::size_t(number - 1)];
    return std::string(ads::AdKindName(r.kind)) + " " + r.unitId + " [" + r.request.Describe() + "] " +
           r.outcome;
}

}  // namespace game
