/*
 * Exercises the platform service layer in its headless and desktop forms. Most tests share a
 * fixture with a new headless object and an emptied log: they make requests, advance with
 * EndFrame, and read results through getters or the text values of Query. EndFrame is the turning
 * point, since it drops one-frame key edges and runs queued movie and permission callbacks. The
 * fetch tests run against a small HTTP server that works on its own thread. The platform accessor
 * and the back key taker outlive a test, so tests that replace them put them back.
 */
#include "engine/platform/services.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace {

using namespace std::chrono_literals;

std::string Q(const tw::PlatformServices& p, std::string_view what) {
    return p.Query(what).value_or("<none>");
}

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        // The log belongs to the process, not to the fixture. Emptying it here lets the URL test
        // count refusal lines from its own calls only.
        tw::Log::SetEcho(false);
        tw::Log::Clear();
    }
    tw::HeadlessPlatformServices p;
};

TEST_F(Services, OpenURLAcceptsOnlyWebAndMailAddresses) {
    const std::vector<std::string> accepted = {"https://example.com/privacy", "http://a",
                                               "HTTPS://Example.org/x?q=1", "mailto:help@example.com"};
    // Refused are other schemes, a missing host or recipient, blanks and newlines inside the
    // address, and text before the scheme. The upper-case HTTPS entry above must pass, so schemes
    // are matched without regard to case.
    const std::vector<std::string> refused = {"",
                                              "file:///etc/passwd",
                                              "javascript:alert(1)",
                                              "ftp://host",
                                              "http://",
                                              "https:///path",
                                              "mailto:",
                                              "http://a b",
                                              "https://a\n--flag",
                                              "-https://x",
                                              "xdg-open",
                                              "market://details?id=x"};
    for (const std::string& a : accepted) EXPECT_TRUE(p.OpenURL(a)) << a;
    for (const std::string& r : refused) EXPECT_FALSE(p.OpenURL(r)) << r;
    // The 12 refusals come after the 4 accepted addresses and must not disturb them: the count
    // stays 4 and the last address stays the mail one.
    EXPECT_EQ(Q(p, "openURL.count"), std::to_string(accepted.size()));
    EXPECT_EQ(Q(p, "openURL.last"), accepted.back());
    EXPECT_EQ(Q(p, "openURL.rejected"), std::to_string(refused.size()));
    EXPECT_EQ(tw::Log::CountContaining("OpenURL: refused"), refused.size());
}

TEST_F(Services, KeyEdgesLastOneFrame) {
    p.SetKey("J", true);
    EXPECT_TRUE(p.GetKey("j"));
    EXPECT_TRUE(p.GetKeyDown("J"));
    p.SetKey("J", true);  // auto-repeat is no new edge
    p.EndFrame();
    EXPECT_TRUE(p.GetKey("J"));
    EXPECT_FALSE(p.GetKeyDown("J"));
    p.SetKey("J", false);
    EXPECT_TRUE(p.GetKeyUp("J"));
    EXPECT_FALSE(p.GetKey("J"));
    p.EndFrame();
    EXPECT_FALSE(p.GetKeyUp("J"));

    // A tap inside one frame shows both edges; Escape is the back key.
    p.SetKey("Escape", true);
    // Releasing before EndFrame must not erase the press edge, or a tap shorter than a frame would
    // go unnoticed. Only the held state is already false.
    p.SetKey("Escape", false);
    EXPECT_TRUE(p.BackKeyDown());
    EXPECT_TRUE(p.GetKeyUp("Back"));
    EXPECT_FALSE(p.GetKey("Back"));
    p.EndFrame();
    EXPECT_FALSE(p.BackKeyDown());
}

TEST_F(Services, RecordsRequestsForTheConsole) {
    for (const char* name : {"vibrate.count", "openURL.last", "openURL.count", "toast.last",
                             "exitDialog.count", "movie.last", "notifications.pending", "screenshots.last"}) {
        auto names = p.QueryNames();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_FALSE(p.Query("no.such.thing").has_value());

    p.Vibrate();
    p.Vibrate();
    p.ShowExitDialog();
    p.ShowToast("No Video is Availble, Please Try Later.");
    p.NoteScreenshot("/tmp/shots/_Screenshot_1280_720__MainMenu_0.png");
    EXPECT_EQ(Q(p, "vibrate.count"), "2");
    EXPECT_EQ(Q(p, "exitDialog.count"), "1");
    EXPECT_EQ(Q(p, "toast.last"), "No Video is Availble, Please Try Later.");
    EXPECT_EQ(Q(p, "screenshots.last"), "/tmp/shots/_Screenshot_1280_720__MainMenu_0.png");
    EXPECT_EQ(Q(p, "screen.width"), "1280");

    // Rescheduling under one id keeps one pending reminder, with the later values.
    p.ScheduleNotification({1234, "Trackwright", "first", 3600});
    p.CancelNotification(1234);
    p.ScheduleNotification({1234, "Trackwright", "come back", 86400});
    // Id 7 is scheduled last and then cancelled. It leaves the pending list, yet the last delay
    // still reads 60, because that value follows the latest schedule call. Cancelling the unknown
    // id 99 changes nothing.
    p.ScheduleNotification({7, "Other", "x", 60});
    p.CancelNotification(7);
    p.CancelNotification(99);
    p.EndFrame();
    ASSERT_EQ(p.PendingNotifications().size(), 1u);
    EXPECT_EQ(p.PendingNotifications()[0].text, "come back");
    EXPECT_EQ(Q(p, "notifications.pending"), "1");
    EXPECT_EQ(Q(p, "notifications.last.delay"), "60");
}

TEST_F(Services, CallbacksRunAtFrameEndNotInsideTheRequest) {
    int movieEnded = 0;
    p.PlayMovie("Quellis.mp4", [&] { ++movieEnded; });
    EXPECT_TRUE(p.MoviePlaying());
    EXPECT_EQ(movieEnded, 0);
    p.EndFrame();
    EXPECT_EQ(movieEnded, 1) << "headless movies end at the next frame end";
    EXPECT_FALSE(p.MoviePlaying());
    EXPECT_EQ(Q(p, "movie.last"), "Quellis.mp4");

    p.SetMovieAutoEnd(false);
    p.PlayMovie("Morvane.mp4", [&] { ++movieEnded; });
    p.EndFrame();
    EXPECT_TRUE(p.MoviePlaying());
    // With auto-end off, the movie outlasts a frame end until EndMovie is called. Even then the
    // callback is only queued: the count stays 1 here and becomes 2 at the next EndFrame.
    p.EndMovie();  // a touch cancels it
    EXPECT_EQ(movieEnded, 1);
    p.EndFrame();
    EXPECT_EQ(movieEnded, 2);

    p.SetPermissionGranted("android.permission.WRITE_EXTERNAL_STORAGE", false);
    p.SetPermissionRequestAnswer(false);
    EXPECT_FALSE(p.HasPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_TRUE(p.HasPermission("android.permission.CAMERA"));
    int answers = 0;
    bool granted = true;
    p.RequestPermissions(
        {"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_EXTERNAL_STORAGE"},
        [&](bool g) {
            ++answers;
            granted = g;
        });
    EXPECT_EQ(answers, 0);
    p.EndFrame();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(granted);
    EXPECT_EQ(Q(p, "permissions.requests"), "1");
    EXPECT_EQ(Q(p, "permissions.last"),
              "android.permission.WRITE_EXTERNAL_STORAGE,android.permission.READ_EXTERNAL_STORAGE");
}

TEST(DesktopServices, MovieWithoutPlayerEndsAndPermissionsAreGranted) {
    tw::Log::SetEcho(false);
    tw::DesktopPlatformServices d;
    bool ended = false;
    // No hooks are set, so nothing can play the file. The end callback must still arrive, or a
    // caller waiting for the movie would never continue.
    d.PlayMovie("Bravort.mp4", [&] { ended = true; });
    d.EndFrame();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(d.HasPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_FALSE(d.OpenURL("file:///etc/passwd")) << "refused before anything starts";

    std::string shown;
    d.SetHooks({.toast = [&](const std::string& t) { shown = t; }});
    d.ShowToast("hello");
    EXPECT_EQ(shown, "hello");
}

TEST(PlatformAccessor, DefaultsToHeadlessAndCanBeReplaced) {
    EXPECT_NE(dynamic_cast<tw::HeadlessPlatformServices*>(&tw::Platform()), nullptr);
    tw::SetPlatform(std::make_unique<tw::DesktopPlatformServices>());
    EXPECT_NE(dynamic_cast<tw::DesktopPlatformServices*>(&tw::Platform()), nullptr);
    // Null brings back the headless default instead of leaving no platform, which also restores
    // the state that the first check here relies on.
    tw::SetPlatform(nullptr);
    EXPECT_NE(dynamic_cast<tw::HeadlessPlatformServices*>(&tw::Platform()), nullptr);
}

// A minimal HTTP/1.0 server on 127.0.0.1 for the fetch tests; it serves until destroyed.
class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 8) != 0)
            throw std::runtime_error("loopback server");
        // Binding with port 0 makes the system pick a free port. getsockname reads back its
        // choice, which Url needs to name the server.
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag ends the loop, join waits until Serve has stopped using the
        // sockets, and only then are they closed. held_ needs no lock for the same reason.
        stop_ = true;
        thread_.join();
        for (int c : held_) close(c);
        close(fd_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd pfd{fd_, POLLIN, 0};
            // Waiting 20 ms at a time lets the loop look at stop_ again when nobody connects; a
            // blocking accept would hang the destructor in join.
            if (poll(&pfd, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[1024];
            // A request may arrive in pieces, so bytes are gathered up to the blank line that ends
            // the headers, or until a second passes in silence.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd cp{c, POLLIN, 0};
                if (poll(&cp, 1, 1000) <= 0) break;
                ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // The path lies between the first two spaces, after a three-letter method. In GET
            // /moved HTTP/1.1 it starts at 4 and the next space is at 10, giving the six
            // characters /moved.
            std::string path = request.substr(4, request.find(' ', 4) - 4);
            std::string reply;
            if (path == "/policy.txt")
                reply = Response("200 OK", "", "We track levels.\n");
            else if (path == "/moved")
                reply = Response("302 Found", "Location: /policy.txt\r\n", "");
            else if (path == "/slow") {
                // Keeping the connection open shows the client neither data nor an end of stream,
                // so only its own timeout can finish the fetch.
                held_.push_back(c);  // never answers
                continue;
            } else
                reply = Response("404 Not Found", "", "<html><head></head></html>");
            (void)!write(c, reply.data(), reply.size());
            close(c);
        }
    }
    static std::string Response(const std::string& status, const std::string& headers,
                                const std::string& body) {
        return "HTTP/1.0 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
               "\r\nContent-Type: text/plain\r\n\r\n" + body;
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
};

TEST_F(Services, WebFetchAgainstLoopbackServer) {
    LoopbackServer server;
    p.SetWebTimeout(500ms);

    tw::WebResult ok = p.WebFetch(server.Url("/policy.txt"));
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.text, "We track levels.\n");

    tw::WebResult redirected = p.WebFetch(server.Url("/moved"));
    EXPECT_TRUE(redirected.ok) << redirected.error;
    EXPECT_EQ(redirected.text, "We track levels.\n");

    tw::WebResult missing = p.WebFetch(server.Url("/nothing"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP 404");

    auto start = std::chrono::steady_clock::now();
    tw::WebResult slow = p.WebFetch(server.Url("/slow"));
    EXPECT_FALSE(slow.ok);
    EXPECT_FALSE(slow.error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the timeout bounds the fetch";

    EXPECT_FALSE(p.WebFetch("file:///etc/passwd").ok);

    auto pending = p.WebFetchAsync(server.Url("/policy.txt"));
    ASSERT_EQ(pending.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(pending.get().text, "We track levels.\n");
    // Calls are counted, not successes: policy, moved, nothing, slow, the refused file address and
    // the asynchronous fetch make 6. Following the redirect adds none.
    EXPECT_EQ(Q(p, "webFetch.count"), "6");
    EXPECT_EQ(Q(p, "webFetch.last"), server.Url("/policy.txt"));
}

TEST_F(Services, WebFetchOfAClosedPortIsAnError) {
    int port = 0;
    {
        LoopbackServer server;  // take a free port, then close it again
        // With an empty path the URL ends in the port number. Leaving the block destroys the
        // server, so nothing listens on that port during the fetch.
        port = std::stoi(server.Url("").substr(std::string("http://127.0.0.1:").size()));
    }
    p.SetWebTimeout(500ms);
    tw::WebResult r = p.WebFetch("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace

TEST_F(Services, ABackKeyTakerKeepsThePressesItUsesFromTheScenes) {
    int asked = 0;
    bool takes = true;
    // The taker is asked when the back key goes down. Returning true hides the press from
    // BackKeyDown, though GetKey still reports the key as held; returning false lets it through.
    tw::PlatformServices::SetBackKeyTaker([&] {
        ++asked;
        return takes;
    });
    p.SetKey("Escape", true);
    EXPECT_FALSE(p.BackKeyDown());
    EXPECT_TRUE(p.GetKey("Back"));
    p.SetKey("Back", true);  // a held key asks nothing more
    p.SetKey("J", true);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(p.GetKeyDown("J"));
    p.SetKey("Back", false);
    p.EndFrame();

    takes = false;
    p.SetKey("Back", true);
    EXPECT_TRUE(p.BackKeyDown());
    EXPECT_EQ(asked, 2);
    // The taker is static and its lambda refers to locals of this test, so it must be removed
    // before they go out of scope.
    tw::PlatformServices::SetBackKeyTaker({});
}
