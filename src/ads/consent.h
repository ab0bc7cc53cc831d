// Consent: the dialog that asks the player about tracking and personalised ads before any ad is shown.
// The answer is stored under "ConsentValue" (0 not answered, 1 declined, 2 accepted); it initialises the
// ads once per run, with or without personalisation, opens the analytics gate on acceptance, and asks for
// the storage permissions. The component's object is the dialog; answering hides it. Diagnostic lines
// begin "ConsentLog:" (and "Permissions:: " for the permission steps).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace tw {
class Text;
}

namespace game {

class Consent : public tw::Component {
public:
    std::string appPackage;       // the application's identifier, filled at start
    std::string privacyLink;      // setting: the privacy policy page
    std::string privacyTextLink;  // setting: a plain-text copy of the policy
    tw::Ref<tw::GameObject> AcceptButton;
    tw::Ref<tw::GameObject> DeclineButton;
    tw::Ref<tw::GameObject> PrivacyPolicyButton;
    std::string PolicyText =
        "To make this game more fun to you we track how to play it. For example we track when you complete "
        "or Fail a specific level /tWe also want to show you some personalized Advertisements but we need "
        "yout consent for it. Please make a choice.";
    tw::Ref<tw::Text> mText;
    tw::Ref<tw::Text> Heading;

    // True when the program starts and again when it quits; cleared the first time the dialog asks.
    static inline bool firstRunOnly = true;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    void ConsentAccepted();
    void ConsentDeclined();
    // Opens privacyLink in the browser.
    void PrivacyPolicy();
    // Fetches the plain-text policy from privacyTextLink and shows it unless it looks like a web page.
    void getTextFromWeb();
    int getConsentValue();
    void setContentValue(int status);
    void InitEveryThingAfterConsent(int value);
    void enableAllButtons();

    // Whether a fetched policy text may be shown as it is (it contains none of the web page markers).
    static bool IsPlainPolicyText(std::string_view text);

    static void log(std::string_view msg);

private:
    tw::Coroutine FetchPolicy();
};

}  // namespace game
