/*
 * Checks the consent dialog from waking to quitting: what it shows for a stored answer, what each
 * answer stores and hands to the ad manager, and how it replaces its body with a policy text. The
 * manager is made before the dialog, because waking the dialog can initialise ads at once. Two
 * pieces of state steer the next dialog: the stored ConsentValue, where 1 is declined and 2
 * accepted, and the static firstRunOnly. The fetch tests poll, since a socket answers in real time
 * while the world moves only through Run.
 */
#include "ads/consent.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "ads/custom_analytics.h"
#include "ads_fixture.h"
#include "engine/platform/services.h"
#include "engine/ui/graphic.h"
#include "state/pref_keys.h"

namespace game::test {
namespace {

// Also serves as the mark that nothing has replaced the body yet: the fetch loops below wait until
// the text differs from it.
const std::string kAuthored = "Body as authored in the scene";

// The consent dialog as the menu holds it: three controls hidden until the dialog asks, a body and a
// heading, beside the run's ad manager.
class ConsentTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        manager = MakeManager();
    }
    // Returns a dialog that has been through its first frame. The world owns it, so the pointer is
    // good only until the next TearDown.
    Consent* MakeDialog() {
        tw::GameObject* root = world().CreateGameObject("ConsentDialog");
        root->SetActive(false);  // the fields are set before it wakes, as a scene load does
        Consent* c = root->AddComponent<Consent>();
        for (auto* slot : {&c->AcceptButton, &c->DeclineButton, &c->PrivacyPolicyButton}) {
            tw::GameObject* b = world().CreateGameObject("Button", root->transform());
            // Hidden from the outset, so a button found active later was switched on by the
            // dialog.
            b->SetActive(false);
            *slot = b;
        }
        c->mText = world().CreateGameObject("Body", root->transform())->AddComponent<tw::Text>();
        c->mText->text = kAuthored;
        c->Heading = world().CreateGameObject("Heading", root->transform())->AddComponent<tw::Text>();
        root->SetActive(true);
        // One frame, so that the dialog's start-up work is done before the caller looks at it.
        Run(1.0 / 60);
        return c;
    }
    // Reads each button's own flag, not whether it is visible. It can therefore be true while the
    // dialog itself is hidden, as in the row for an answer accepted before.
    static bool ControlsShown(Consent* c) {
        return c->AcceptButton->activeSelf() && c->DeclineButton->activeSelf() &&
               c->PrivacyPolicyButton->activeSelf();
    }
    // Owned by the world. The table tests run SetUp again for each row, which points this at the
    // new world's manager.
    AdmobMediationManager* manager = nullptr;
};

TEST_F(ConsentTest, StartFollowsTheStoredAnswer) {
    struct Case {
        int stored;
        bool firstRun;
        bool controls, dialogShown, initialised;
    } cases[] = {
        {0, true, true, true, false},    // fresh install: asks
        {0, false, false, true, false},  // asked once this run already: the controls stay hidden
        {1, false, true, true, false},   // declined before: asks again every run
        {2, true, true, false, true},    // accepted before: gone at once, ads personalised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ConsentValue " + std::to_string(c.stored) + (c.firstRun ? " first run" : ""));
        TearDown();
        SetUp();
        // For 0 the key is left unwritten, as on a fresh install.
        if (c.stored) keys::kConsentValue.Set(c.stored);
        // Must be set before the dialog wakes, because waking reads the flag and clears it; the
        // last check of the loop holds that for every row.
        Consent::firstRunOnly = c.firstRun;
        Consent* dialog = MakeDialog();
        EXPECT_EQ(dialog->Heading->text, "Consent Required!");
        EXPECT_EQ(dialog->mText->text, kAuthored) << "online, the authored body stays";
        EXPECT_EQ(ControlsShown(dialog), c.controls);
        EXPECT_EQ(dialog->gameObject()->activeSelf(), c.dialogShown);
        EXPECT_EQ(manager->is_initialized, c.initialised);
        if (c.initialised) {
            EXPECT_TRUE(manager->m_consent);
        }
        EXPECT_FALSE(Consent::firstRunOnly);
    }
}

TEST_F(ConsentTest, AnswersStoreHideAndInitialise) {
    struct Case {
        bool accept;
        int stored;
        bool consent;
        const char* line;
    } cases[] = {{true, 2, true, "ConsentLog:Consent Accepted."},
                 {false, 1, false, "ConsentLog:Consent Declined."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        Consent* dialog = MakeDialog();
        // Both answers take the same path of storing, hiding, initialising and checking
        // permissions. They differ in the stored number and the consent handed to the manager.
        c.accept ? dialog->ConsentAccepted() : dialog->ConsentDeclined();
        EXPECT_EQ(keys::kConsentValue.Get(), c.stored);
        EXPECT_FALSE(dialog->gameObject()->activeSelf());
        EXPECT_TRUE(manager->is_initialized);
        EXPECT_EQ(manager->m_consent, c.consent);
        EXPECT_EQ(Lines(c.line), 1u);
        EXPECT_EQ(Lines("ConsentLog:Init with Value: " + std::to_string(c.stored)), 1u);
        // The headless platform grants permissions unless told otherwise, so here the check ends
        // without a request.
        EXPECT_EQ(Lines("Permissions:: Inititiating Permissions "), 1u);
        EXPECT_EQ(Lines("Permissions:: Permissions are Granted."), 1u);
    }
}

TEST_F(ConsentTest, MissingPermissionIsAskedForAndOnlyLogged) {
    // The cast is to a reference, so it throws and fails the test if the runtime runs on other
    // platform services.
    auto& headless = dynamic_cast<tw::HeadlessPlatformServices&>(tw::Platform());
    headless.SetPermissionGranted("android.permission.WRITE_EXTERNAL_STORAGE", false);
    // Stands for a player who refuses the prompt.
    headless.SetPermissionRequestAnswer(false);
    Consent* dialog = MakeDialog();
    dialog->ConsentAccepted();
    // Time for the answer to the permission request to arrive.
    Run(0.1);
    EXPECT_EQ(Lines("Permissions:: Permissions are Not Granted.Asking!"), 1u);
    EXPECT_EQ(Lines("Permissions:: Asking Permissions "), 1u);
    EXPECT_EQ(Lines("permissions denied"), 1u);
    EXPECT_TRUE(manager->is_initialized) << "the game goes on";
}

TEST_F(ConsentTest, OfflineBodyShowsThePolicyText) {
    // Has to come before the dialog is made, since the choice of body falls while it wakes.
    dynamic_cast<tw::HeadlessPlatformServices&>(tw::Platform()).SetInternetReachable(false);
    Consent* dialog = MakeDialog();
    EXPECT_EQ(dialog->mText->text, dialog->PolicyText);
    EXPECT_NE(dialog->PolicyText.find("level /tWe also"), std::string::npos) << "the /t stands as written";
}

TEST_F(ConsentTest, AcceptingInTheRunOpensTheAnalyticsGate) {
    // Starting from a declined answer proves that the gate opens during the run, without a
    // restart.
    keys::kConsentValue.Set(1);
    Consent* dialog = MakeDialog();
    CustomAnalytics::logDesignEvent("Before");
    dialog->ConsentAccepted();
    CustomAnalytics::logDesignEvent("After");
    EXPECT_EQ(Lines("Analytics: Cant LogEvent: Consent is Not Given..."), 1u);
    EXPECT_EQ(Lines("Analytics: After"), 1u);
}

// One HTTP response on a loopback port, for the policy fetch.
class OneShotServer {
public:
    // The address leaves the port at zero, so the system picks a free one and getsockname reads it
    // back. Listening starts before the thread does, so a client that connects early waits in the
    // queue instead of being refused. The thread takes its own copy of the body, because the
    // constructor's argument is gone by the time it replies.
    explicit OneShotServer(std::string body) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(fd_, 1);
        thread_ = std::thread([this, body] {
            int c = accept(fd_, nullptr, nullptr);
            // Reached when the destructor shuts the socket down before a client has come.
            if (c < 0) return;
            char buf[2048];
            (void)!read(c, buf, sizeof buf);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            (void)!write(c, reply.data(), reply.size());
            close(c);
        });
    }
    // The order matters: shutting down wakes a thread still blocked in accept, and only then can
    // join return. Without it, a test that never connects would hang here.
    ~OneShotServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/privacy.txt"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A body is refused for its markup, and the last row shows that the word "script" is enough even
// without a tag.
TEST_F(ConsentTest, FetchedPolicyIsShownOnlyWhenItIsPlainText) {
    struct Case {
        std::string body;
        bool shown;
    } cases[] = {
        {"We keep your level results to balance the game.", true},
        {"<html><head><title>Policy</title></head><body>x</body></html>", false},
        {"<div>policy</div>", false},
        {"text with a script", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TearDown();
        SetUp();
        OneShotServer server(c.body);
        Consent* dialog = MakeDialog();
        dialog->privacyTextLink = server.Address();
        // Copied first, because a successful fetch overwrites PolicyText.
        const std::string before = dialog->PolicyText;
        dialog->getTextFromWeb();
        // Ends as soon as the body changes, which both a shown and a refused text bring about. The
        // limit is 600 frames, or 10 s of world time; the 2 ms sleeps give the server and the
        // fetch real time to work.
        for (int i = 0; i < 600 && dialog->mText->text == kAuthored; ++i) {
            Run(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(dialog->mText->text, c.shown ? c.body : before);
        EXPECT_EQ(dialog->PolicyText, c.shown ? c.body : before);
        EXPECT_TRUE(ControlsShown(dialog));
    }
}

TEST_F(ConsentTest, FailedFetchFallsBackToThePolicyText) {
    Consent* dialog = MakeDialog();
    dialog->privacyTextLink = "http://127.0.0.1:1/privacy.txt";  // nothing listens there
    dialog->getTextFromWeb();
    for (int i = 0; i < 600 && dialog->mText->text == kAuthored; ++i) {
        Run(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(dialog->mText->text, dialog->PolicyText);
    EXPECT_EQ(Lines("There was"), 1u);
}

TEST_F(ConsentTest, QuitArmsTheNextRun) {
    Consent* dialog = MakeDialog();
    EXPECT_FALSE(Consent::firstRunOnly);
    // Waking the dialog cleared the flag; quitting sets it again, so the next run asks once more.
    world().Quit();
    EXPECT_TRUE(Consent::firstRunOnly);
    EXPECT_EQ(Lines("ConsentLog:Consent Destroyed."), 1u);
    (void)dialog;
}

}  // namespace
}  // namespace game::test
