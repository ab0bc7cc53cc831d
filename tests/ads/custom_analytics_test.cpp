/*
 * Checks that analytics calls append events, one JSON object to a line, and write matching log
 * lines, but only once consent is given. The gate opens when an event is logged while the stored
 * ConsentValue is 2. Most of the tests therefore call Accept first, log something, then read the
 * whole file back.
 */
#include "ads/custom_analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/analytics_sink.h"
#include "ads_fixture.h"
#include "state/pref_keys.h"

namespace game::test {
namespace {

class AnalyticsTest : public AdsFixture {
protected:
    // Every event line written so far, parsed.
    std::vector<nlohmann::json> Events() const {
        // A missing file yields an empty list, since the first getline fails. A line that is not
        // valid JSON throws and fails the test.
        std::vector<nlohmann::json> out;
        std::ifstream in(analytics::EventsFile());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Writes the value that accepting in the dialog stores, without needing a dialog.
    void Accept() { keys::kConsentValue.Set(2); }
};

TEST_F(AnalyticsTest, NothingIsSentUntilThePlayerAcceptsInTheSameRun) {
    keys::kConsentValue.Set(1);
    CustomAnalytics::logDesignEvent("AdShown");
    CustomAnalytics::logLevelStarted("7", "1");
    CustomAnalytics::earn_virtual_currency("coins", 10);
    // One refusal for each of the three calls above.
    EXPECT_EQ(Lines("Analytics: Cant LogEvent: Consent is Not Given..."), 3u);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(std::filesystem::exists(analytics::EventsFile())) << "not even an empty file";

    Accept();
    CustomAnalytics::logDesignEvent("AdShown");
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0]["event"], "AdShown");
    EXPECT_EQ(Lines("Analytics: AdShown"), 1u);

    // Once a 2 has been seen the gate stays open for the run.
    keys::kConsentValue.Set(1);
    CustomAnalytics::logDesignEvent("Later");
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(AnalyticsTest, LevelEventsAreNamedByTheLevelNumber) {
    Accept();
    // Low levels get an event name of their own, while high ones share one name and carry the
    // level as a parameter: 7 and 1 give level_started_7_1, but 100 and 2 give level_started with
    // "100_2". A first argument that is not a number is left out of the event, so the description
    // with 3 gives level_started_3.
    struct Case {
        std::string level, levelNo;
        std::string event;
        nlohmann::json params;
        std::string line;
    } cases[] = {
        {"100", "2", "level_started", {{"Level", "100_2"}}, "Analytics: logLevelStarted:100:2"},
        {"7", "1", "level_started_7_1", nlohmann::json::object(), "Analytics: level_started_7_1"},
        // The level controller's own arguments: a description, then the number.
        {"User started playing Level Number ", "3", "level_started_3", nlohmann::json::object(),
         "Analytics: logLevelStarted:User started playing Level Number :3"},
        {"User started playing Level Number ",
         "60",
         "level_started",
         {{"Level", "60"}},
         "Analytics: logLevelStarted:User"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + "|" + c.levelNo);
        // The file keeps growing over the rows, so each row is judged by the increase.
        const std::size_t before = Events().size();
        CustomAnalytics::logLevelStarted(c.level, c.levelNo);
        ASSERT_EQ(Events().size(), before + 1);
        const nlohmann::json e = Events().back();
        EXPECT_EQ(e["event"], c.event);
        EXPECT_EQ(e["params"], c.params);
        EXPECT_TRUE(e["time"].is_string());
        // At least one, not exactly one: the last row's text is also the beginning of the line
        // logged by the row before it.
        EXPECT_GE(Lines(c.line), 1u);
    }
}

TEST_F(AnalyticsTest, FailedAndCompletedUseTheirOwnNames) {
    Accept();
    CustomAnalytics::logLevelFailed("4", "1");
    CustomAnalytics::logLevelCompleted("Level Completed Number ", "12");
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0]["event"], "level_failed_4_1");
    EXPECT_EQ(Events()[1]["event"], "level_completed_12");
    EXPECT_EQ(Lines("Analytics: logLevelFailed:4:1"), 1u);
    EXPECT_EQ(Lines("Analytics: logLevelCompleted:Level Completed Number :12"), 1u);
}

TEST_F(AnalyticsTest, TextThatIsNoNumberSendsNothing) {
    // With the gate open, the empty file can only be due to the text itself.
    Accept();
    CustomAnalytics::logLevelCompleted("final", "station");
    CustomAnalytics::logLevelStarted("", "");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Lines("Analytics: Error in Analytics: "), 2u);
}

TEST_F(AnalyticsTest, CurrencyAndUpgradeEventsCarryTheirParameter) {
    Accept();
    CustomAnalytics::spent_virtual_currency("coins", 4000);
    CustomAnalytics::earn_virtual_currency("coins", 250);
    CustomAnalytics::upgrade_item("Locomotive", "2");
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0]["event"], "spend_virtual_currency");
    // Currency amounts are written as numbers, whereas the upgrade level below stays the string it
    // was passed as.
    EXPECT_EQ(Events()[0]["params"]["coins"], 4000);
    EXPECT_EQ(Events()[1]["event"], "earn_virtual_currency");
    EXPECT_EQ(Events()[2]["event"], "item_updrade");
    EXPECT_EQ(Events()[2]["params"]["Locomotive"], "2");
}

TEST_F(AnalyticsTest, EventsGoUnderTheDataDirectory) {
    // Lying under the fixture's temporary directory, the file is not shared between tests.
    EXPECT_EQ(analytics::EventsFile(), dir.Path() / "state" / "analytics.jsonl");
}

}  // namespace
}  // namespace game::test
