// The route description parser: a valid file, errors with their line numbers, and no crash on garbage.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "level/route/route_description.h"

namespace {

using namespace game::route;

const char* kValid = R"(# a comment
level 3
mode cargo
countdown 150
water yes
objective "Haul the coal to Redmoor."
station "Ashford" length=90
board limit=40 at=-20
straight 120
curve left 45 radius=150
grade 3 length=100
grade -3 length=100
junction correct=right
signal side=left offset=4
crossing cars=2
item crowd count=4
final "Redmoor"
)";

// The seven pieces are the station, straight, curve, two grades, junction and final. The board,
// signal, crossing and crowd go to the separate item list, so they take no piece index.
TEST(RouteParser, ReadsEveryStatementOfAValidFile) {
    RouteParseResult r = ParseRoute(kValid, "valid.route");
    // gtest evaluates the streamed text only when the assertion fails, so errors[0] is not read
    // from an empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors[0].ToString();
    const RouteDescription& d = *r.route;
    EXPECT_EQ(d.level, 3);
    EXPECT_TRUE(d.cargo);
    EXPECT_TRUE(d.water);
    EXPECT_FLOAT_EQ(d.countdown, 150.0f);
    EXPECT_EQ(d.objective, "Haul the coal to Redmoor.");
    ASSERT_EQ(d.pieces.size(), 7u);
    EXPECT_EQ(d.pieces[0].kind, PieceKind::Station);
    EXPECT_FLOAT_EQ(d.pieces[0].length, 90.0f);
    EXPECT_EQ(d.pieces[2].side, Side::Left);
    EXPECT_FLOAT_EQ(d.pieces[2].radius, 150.0f);
    EXPECT_FLOAT_EQ(d.pieces[4].rise, -3.0f);
    EXPECT_EQ(d.pieces[5].correct, Choice::Right);
    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_EQ(d.items[0].kind, "board");
    // This counts the pieces written before the item and is not the index of the last one. Only
    // the station precedes the board, hence 1, and with at=-20 the board stands 20 m before the
    // end of that 90 m station.
    EXPECT_EQ(d.items[0].afterPiece, 1);
    EXPECT_FLOAT_EQ(d.items[0].at, -20.0f);
    EXPECT_EQ(d.items[0].params.Number("limit"), 40.0);
    EXPECT_EQ(d.items[1].side, Side::Left);
    EXPECT_FLOAT_EQ(*d.items[1].offset, 4.0f);
    // The word after "item" becomes the kind, while a board or signal has its own statement word
    // as its kind.
    EXPECT_EQ(d.items[3].kind, "crowd");
    EXPECT_EQ(d.items[3].line, 16);
}

// One broken line in an otherwise valid file: the message names the file and that line.
struct BadLine {
    const char* replace;  // a line of kValid
    const char* with;
    // Counted from 1 within the changed text. It is 0 when the fault belongs to the file as a
    // whole, such as a missing junction, and no single line can be blamed.
    int line;
    const char* message;  // part of the message
};

class RouteParserErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(RouteParserErrors, NameTheFileAndLine) {
    std::string text = kValid;
    const BadLine& b = GetParam();
    std::size_t at = text.find(b.replace);
    ASSERT_NE(at, std::string::npos);
    // Only the first match is replaced. A one-line replacement leaves the later line numbers as
    // they were.
    text.replace(at, std::string(b.replace).size(), b.with);
    RouteParseResult r = ParseRoute(text, "lvl.route");
    // One error is enough to withhold the route, so a caller never gets a half-read description.
    ASSERT_FALSE(r.route);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].file, "lvl.route");
    // Only the first error is compared, so the broken line must be reported ahead of any fault
    // that follows from it.
    EXPECT_EQ(r.errors[0].line, b.line) << r.errors[0].ToString();
    EXPECT_NE(r.errors[0].message.find(b.message), std::string::npos) << r.errors[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouteParserErrors,
    ::testing::Values(
        BadLine{"straight 120", "stright 120", 9, "unknown statement 'stright'"},
        BadLine{"straight 120", "straight ten", 9, "must be a number"},
        BadLine{"straight 120", "straight -5", 9, "between"},
        BadLine{"curve left 45 radius=150", "curve left 45", 10, "needs radius"},
        BadLine{"curve left 45 radius=150", "curve up 45 radius=150", 10, "side must be"},
        BadLine{"curve left 45 radius=150", "curve left 45 radius=20", 10, "between 60"},
        BadLine{"grade 3 length=100", "grade 30 length=100", 11, "too steep"},
        BadLine{"junction correct=right", "junction correct=back", 13, "correct=left"},
        BadLine{"board limit=40 at=-20", "board at=-20", 8, "needs limit"},
        BadLine{"board limit=40 at=-20", "board limit=40 limit=50", 8, "given twice"},
        BadLine{"objective \"Haul the coal to Redmoor.\"", "objective \"Haul the coal", 6, "not closed"},
        BadLine{"mode cargo", "mode freight", 3, "passenger' or 'cargo"},
        BadLine{"crossing cars=2", "crossing 2", 15, "named values only"},
        BadLine{"final \"Redmoor\"", "straight 10", 0, "end with a 'final'"},
        BadLine{"station \"Ashford\" length=90", "straight 90", 0, "begin with a 'station'"},
        BadLine{"junction correct=right", "straight 20", 0, "no junction"},
        BadLine{"water yes", "sun pitch=-10", 5, "needs pitch=degrees and yaw=degrees"},
        BadLine{"water yes", "sun pitch=120 yaw=30", 5, "between -90 and 90"},
        BadLine{"station \"Ashford\" length=90", "station \"Ashford\" boarding=0", 7, "between 0.5"},
        BadLine{"final \"Redmoor\"", "final \"Redmoor\" slot=2", 17, "only a 'stop' has a slot"},
        BadLine{"water yes", "time noon", 5, "time must be day, dawn, evening or night"},
        BadLine{"water yes", "weather snow", 5, "weather must be clear, overcast, rain or fog"},
        BadLine{"water yes", "water yes\nweather fog", 0, "falls only under 'weather rain'"},
        BadLine{"junction correct=right", "junction correct=right wrong=10", 13, "between 20"},
        BadLine{"junction correct=right", "junction correct=right announce=50", 13, "between 100"}));

// Settings left out fall back to four seconds of boarding, no sun and no stop slot. The second
// half writes all three, with boarding on the station line but read back from the route.
TEST(RouteParser, TheLevelsOwnTuningAndItsDefaults) {
    RouteParseResult plain = ParseRoute(kValid, "valid.route");
    ASSERT_TRUE(plain.route);
    EXPECT_FALSE(plain.route->sun);
    EXPECT_FLOAT_EQ(plain.route->boardingSeconds, 4.0f);
    EXPECT_FALSE(plain.route->stopSlot);

    std::string text = kValid;
    // The counts are the lengths of the searched texts, 9, 9 and 12, and must change with them. If
    // a text were not found, replace would throw.
    text.replace(text.find("water yes"), 9, "sun pitch=-10 yaw=30");
    text.replace(text.find("length=90"), 9, "length=90 boarding=2");
    text.replace(text.find("straight 120"), 12, "stop \"Millbrook\" slot=3\nstop \"Linford\" slot=5");
    RouteParseResult tuned = ParseRoute(text, "tuned.route");
    ASSERT_TRUE(tuned.route) << tuned.errors[0].ToString();
    ASSERT_TRUE(tuned.route->sun);
    EXPECT_FLOAT_EQ(tuned.route->sun->pitch, -10.0f);
    EXPECT_FLOAT_EQ(tuned.route->sun->yaw, 30.0f);
    EXPECT_FLOAT_EQ(tuned.route->boardingSeconds, 2.0f);
    EXPECT_EQ(tuned.route->stopSlot, 3);  // the first stop's slot is the level's
}

// Rain falls from an overcast sky: water and the weather agree whichever of the two is written.
TEST(RouteParser, WaterAndWeatherAgree) {
    struct Case {
        const char* settings;
        bool water;
        Weather weather;
    };
    // Water turns a written overcast into rain, but overcast alone leaves the level dry. Water
    // with fog is refused instead, as the error table shows.
    for (const Case& c : {Case{"water yes", true, Weather::Rain}, Case{"weather rain", true, Weather::Rain},
                          Case{"water yes\nweather overcast", true, Weather::Rain},
                          Case{"weather overcast", false, Weather::Overcast},
                          Case{"weather fog\ntime night", false, Weather::Fog}}) {
        std::string text = kValid;
        text.replace(text.find("water yes"), 9, c.settings);
        RouteParseResult r = ParseRoute(text, "w.route");
        ASSERT_TRUE(r.route) << c.settings << ": " << r.errors[0].ToString();
        EXPECT_EQ(r.route->water, c.water) << c.settings;
        EXPECT_EQ(r.route->weather, c.weather) << c.settings;
    }
}

TEST(RouteParser, TrackAfterTheFinalStationIsRejected) {
    RouteParseResult r = ParseRoute(std::string(kValid) + "straight 50\n", "x.route");
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].line, 18);
}

TEST(RouteParser, AnyBytesGiveErrorsNotACrash) {
    // The fixed seed repeats the same mutations on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(7);
    // Rounds change from 1 to 20 bytes: round 0 changes one, round 19 twenty, and round 20 starts
    // again at one.
    for (int round = 0; round < 300; ++round) {
        std::string text = kValid;
        // Mutate a valid file: random bytes in random places, including NULs, quotes and '='.
        for (int k = 0; k < 1 + round % 20; ++k) text[rng() % text.size()] = char(rng() % 256);
        RouteParseResult r = ParseRoute(text, "fuzz.route");
        // A mutation may leave the file valid, for instance inside the comment line, so errors
        // can't be demanded. What must hold is that there is either a route or at least one error,
        // never both or neither.
        EXPECT_EQ(r.route.has_value(), r.errors.empty());
    }
    EXPECT_FALSE(ParseRoute("", "empty.route").errors.empty());
    // One very long line without a newline, made only of quotes.
    EXPECT_FALSE(ParseRoute(std::string(100000, '"'), "quotes.route").errors.empty());
    // A file that can't be opened is reported through the same error list.
    EXPECT_FALSE(ParseRouteFile("/nonexistent/level.route").errors.empty());
}

}  // namespace
