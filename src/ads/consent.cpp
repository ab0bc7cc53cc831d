/*
 * Runs the consent dialog and starts the ads once an answer is known. The answer is kept under
 * keys::kConsentValue: 2 is accepted, 1 is declined and 0 is what reads give when nothing is
 * stored. Start either opens the dialog or goes on with a stored acceptance, and the two button
 * methods store the answer, hide the dialog and call InitEveryThingAfterConsent. The static
 * firstRunOnly outlives a single dialog object, and FetchPolicy can replace the policy text
 * meanwhile.
 */
#include "ads/consent.h"

#include <chrono>
#include <future>

#include "ads/admob_mediation_manager.h"
#include "ads/android_permissions_usage.h"
#include "ads/game_settings.h"
#include "engine/core/log.h"
#include "engine/platform/services.h"
#include "engine/ui/graphic.h"
#include "state/pref_keys.h"

namespace game {
namespace {

void Show(const tw::Ref<tw::GameObject>& object, bool shown) {
    if (tw::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const tw::Ref<tw::Text>& label, const std::string& text) {
    if (tw::Text* t = label.get()) t->SetText(text);
}

}  // namespace

TW_COMPONENT(Consent, tw::Component) {
    r.Field("appPackage", &Consent::appPackage);
    r.Field("privacyLink", &Consent::privacyLink);
    r.Field("privacyTextLink", &Consent::privacyTextLink);
    r.Field("AcceptButton", &Consent::AcceptButton);
    r.Field("DeclineButton", &Consent::DeclineButton);
    r.Field("PrivacyPolicyButton", &Consent::PrivacyPolicyButton);
    r.Field("PolicyText", &Consent::PolicyText);
    r.Field("mText", &Consent::mText);
    r.Field("Heading", &Consent::Heading);
    r.Method("ConsentAccepted", &Consent::ConsentAccepted);
    r.Method("ConsentDeclined", &Consent::ConsentDeclined);
    r.Method("PrivacyPolicy", &Consent::PrivacyPolicy);
    r.Method("getTextFromWeb", &Consent::getTextFromWeb);
    r.Method("getConsentValue", &Consent::getConsentValue);
    r.Method("setContentValue", &Consent::setContentValue);
    r.Method("InitEveryThingAfterConsent", &Consent::InitEveryThingAfterConsent);
    r.Method("enableAllButtons", &Consent::enableAllButtons);
}

void Consent::log(std::string_view msg) {
    tw::Log::Info("ConsentLog:" + std::string(msg));
}

void Consent::Awake() {
    if (privacyLink.empty()) privacyLink = Settings().privacyLink;
    if (privacyTextLink.empty()) privacyTextLink = Settings().privacyTextLink;
}

void Consent::Start() {
    SetText(Heading, "Consent Required!");
    appPackage = Settings().appPackage;
    const int stored = keys::kConsentValue.Get(0);
    // A stored refusal (1) brings the buttons up at each Start, while 0 does so only at the first
    // Start of a run. With 2 on the first Start both blocks run: the buttons are enabled, then the
    // whole dialog is hidden and the ads start without a question.
    if (firstRunOnly || stored == 1) {
        firstRunOnly = false;
        if (!tw::Platform().InternetReachable()) SetText(mText, PolicyText);
        enableAllButtons();
    }
    if (stored == 2) {
        gameObject()->SetActive(false);
        InitEveryThingAfterConsent(2);
    }
}

void Consent::OnApplicationQuit() {
    firstRunOnly = true;
    log("Consent Destroyed.");
}

void Consent::ConsentAccepted() {
    // Stored before the setup starts, so the answer is already kept if something later in this
    // method fails.
    setContentValue(2);
    gameObject()->SetActive(false);
    InitEveryThingAfterConsent(2);
    log("Consent Accepted.");
}

void Consent::ConsentDeclined() {
    setContentValue(1);
    gameObject()->SetActive(false);
    InitEveryThingAfterConsent(1);
    log("Consent Declined.");
}

void Consent::PrivacyPolicy() {
    tw::Platform().OpenURL(privacyLink);
}

int Consent::getConsentValue() {
    log("Consent Value is " + std::to_string(keys::kConsentValue.Get(0)));
    return keys::kConsentValue.Get(0);
}

void Consent::setContentValue(int status) {
    keys::kConsentValue.Set(status);
    log("Consent Set to Status.");
}

void Consent::InitEveryThingAfterConsent(int value) {
    // Asked for whatever the value is. A value other than 1 or 2 leaves the ads uninitialised, and
    // a scene without a manager still gets the permissions and the log lines.
    AndroidPermissionsUsage::Instance().InitPermissions();
    AdmobMediationManager* ads = AdmobMediationManager::Instance();
    if (value == 2) {
        if (ads) ads->initilaizeAds(true);
        log("Status is True");
    } else if (value == 1) {
        if (ads) ads->initilaizeAds(false);
        log("Status is False");
    }
    log("Init with Value: " + std::to_string(value));
}

void Consent::enableAllButtons() {
    Show(AcceptButton, true);
    Show(DeclineButton, true);
    Show(PrivacyPolicyButton, true);
}

bool Consent::IsPlainPolicyText(std::string_view text) {
    // The markers are matched as bare, case-sensitive substrings, not as parsed tags, and one hit
    // is enough: "<div>Policy</div>" returns false.
    for (std::string_view marker : {"head", "div", "element", "script"})
        if (text.find(marker) != std::string_view::npos) return false;
    return true;
}

void Consent::getTextFromWeb() {
    StartCoroutine(FetchPolicy());
}

tw::Coroutine Consent::FetchPolicy() {
    std::shared_future<tw::WebResult> pending = tw::Platform().WebFetchAsync(privacyTextLink);
    // A zero wait only polls the future, so the coroutine yields until the fetch is done instead
    // of blocking the main loop. The lambda holds its own copy of the shared_future, and the get()
    // below then returns without waiting.
    co_await tw::WaitUntil(
        [pending] { return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const tw::WebResult result = pending.get();
    if (!result.ok) {
        tw::Log::Info("There was");
        SetText(mText, PolicyText);
        enableAllButtons();
        co_return;
    }
    if (IsPlainPolicyText(result.text)) {
        // Only plain text replaces PolicyText; after a failed fetch or a page with markup the
        // earlier text is shown.
        PolicyText = result.text;
        SetText(mText, PolicyText);
        enableAllButtons();
        co_return;
    }
    SetText(mText, PolicyText);
    // Each way out of the coroutine enables the buttons, as the player could otherwise be left
    // with a dialog that cannot be answered.
    enableAllButtons();
}

}  // namespace game
