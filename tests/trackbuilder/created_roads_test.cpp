// Saved-track names and records: listings with thumbnails, extras, car starting points, deletion, type from
// prefix, and loading a layout into the editor grid (bad lines skipped, never a crash).
#include <algorithm>

#include "engine/ui/toggle.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder_fixture.h"

namespace tbtest {
namespace {

using API = CreatedRoadsAPI;
using Type = API::TrackTypeAPI;

// The listings are compared as sets, so the tests do not depend on the order in which the store
// returns its files. The vector is taken by value, which leaves the caller's list as it was.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class CreatedRoadsTest : public TrackBuilderTest {
protected:
    void SetUp() override {
        // One rail layout, one race track and one file without a track prefix: enough to tell
        // filtering by type, filtering by any known type and no filtering apart.
        for (const char* name : {"RailAndRoad_Alpha", "trackData_Beta", "notes"})
            Write(name, "base(1)#railStraight_0\n");
        // The length is given with the bytes. This is only the eight-byte PNG signature, which is
        // enough because the listings go by file names.
        Write("RailAndRoad_Alpha.png", std::string("\x89PNG\r\n\x1a\n", 8));
    }
};

TEST_F(CreatedRoadsTest, ListingsFilterByPrefixAndThumbnails) {
    EXPECT_EQ(API::getSingleCreatedRoads(Type::RailAndRoad), (std::vector<std::string>{"RailAndRoad_Alpha"}));
    // Null applies no prefix filter, so "notes" is listed too, but the thumbnail is still left
    // out. getAllCreatedRoads below drops "notes" because it carries no known prefix.
    EXPECT_EQ(Sorted(API::getSingleCreatedRoads(Type::Null)),
              (std::vector<std::string>{"RailAndRoad_Alpha", "notes", "trackData_Beta"}));
    EXPECT_EQ(Sorted(API::getAllCreatedRoads()),
              (std::vector<std::string>{"RailAndRoad_Alpha", "trackData_Beta"}));
    EXPECT_EQ(Sorted(API::getAllCreatedRoadsOnlyName()), (std::vector<std::string>{"Alpha", "Beta"}));
    Write("trackData_Beta.png", "x");
    // The name-only listing of one type keeps the thumbnail's name, unlike the full-name listing
    // above, so a caller has to expect entries ending in .png.
    EXPECT_EQ(Sorted(API::getSingleCreatedRoadsOnlyName(Type::RedAndYellowRaceTrack)),
              (std::vector<std::string>{"Beta", "Beta.png"}));
    EXPECT_TRUE(API::getSingleCreatedRoadsOnlyName(Type::RailAndRoad).empty());
}

TEST_F(CreatedRoadsTest, DecodingKnowsRoadTypesOnly) {
    // The middle line has no "#". The clean reading drops it and logs its number, counted from 1,
    // while the Dirty reading further down returns it as a third entry. The newline at the end of
    // the file adds no entry to either.
    Write("trackData_Beta", "base(7)#roadPart\nbroken line\nbase(9)#other\n");
    auto parts = API::getCompleteListOfTrackParts("Beta", Type::RedAndYellowRaceTrack);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].partName, "roadPart");
    EXPECT_EQ((*parts)[0].partPositionIdx, "7");
    EXPECT_EQ((*parts)[1].trackName, "Beta");
    EXPECT_EQ(tw::Log::CountContaining("line 2 skipped"), 1u);
    EXPECT_EQ(API::getCompleteListOfTrackPartsDirty("Beta", Type::RedAndYellowRaceTrack)->size(), 3u);
    // Alpha exists, but its type is not one the decoder handles, so the result is empty in the
    // same way as for the missing file on the next line.
    EXPECT_FALSE(API::getCompleteListOfTrackParts("Alpha", Type::RailAndRoad));
    EXPECT_FALSE(API::getCompleteListOfTrackParts("Gone", Type::KartTrack));
}

TEST_F(CreatedRoadsTest, ExtrasWriteKeywordsInTableOrderAndOnlyWhenSet) {
    API::saveExtraComponentOnKartTrack({.WantTreesOnKartTrack = true}, "K");
    EXPECT_EQ(Bytes("trackExtraPropsKartTrack_K"), "WantTreesOnKartTrack\n");
    EXPECT_EQ(tw::Log::CountContaining("saveExtraComponentOnKartTrack ---->>> : K"), 1u);
    // With nothing set the file is removed, not left behind empty.
    API::saveExtraComponentOnKartTrack({}, "K");
    EXPECT_FALSE(Exists("trackExtraPropsKartTrack_K"));

    // The name comes with its type prefix here, and the extras file is still called after the bare
    // "R".
    API::saveExtraComponentOnRaceTrack({true, true, true, true}, "trackData_R", true);
    EXPECT_EQ(Bytes("trackExtraProps_R"), "fences\nlamp\nlightOnLamp\ntires\n");
    // The keywords stand in another order than the one saving uses, so reading must not rely on
    // their position.
    Write("trackExtraProps_R", "tires\nlamp\nLamp\n");
    auto race = API::getExtraComponentValueOnRaceTrack("R");
    EXPECT_TRUE(race.WantTires && race.WantLamp);
    EXPECT_FALSE(race.WantFences || race.WantLightOnLamp);

    // All three start as true, so the check shows that a missing file actively switches them off
    // and does not just leave them alone.
    bool lamps = true, props = true, lights = true;
    API::setExtraComponentOnHQDRoad(lamps, props, lights, "HQDRoadData_None");
    EXPECT_FALSE(lamps || props || lights);
    API::saveExtraComponentOnHQDRoad({.WantPropsOnHQDTrack = true}, "H");
    API::setExtraComponentOnHQDRoad(lamps, props, lights, "HQDRoadData_H");
    EXPECT_TRUE(props);
    EXPECT_FALSE(lamps || lights);

    // Toggle variant: keywords switch on, the rest keep their state; no file switches all off.
    GameObject* g = world().CreateGameObject("toggles");
    auto* trees = g->AddComponent<tw::Toggle>();
    auto* kprops = g->AddComponent<tw::Toggle>();
    auto* rail = g->AddComponent<tw::Toggle>();
    // The starting states cover three outcomes: trees are off and not named in the file, so they
    // stay off; props are on and not named, so they stay on; rail is off but named, so it turns
    // on.
    trees->isOn = false, kprops->isOn = true, rail->isOn = false;
    API::saveExtraComponentOnKartTrack({.WantRailOnKartTrack = true}, "K2");
    API::setExtraComponentOnKartTrack(trees, kprops, rail, "K2");
    EXPECT_FALSE(trees->isOn);
    EXPECT_TRUE(kprops->isOn);
    EXPECT_TRUE(rail->isOn);
    API::setExtraComponentOnKartTrack(trees, kprops, rail, "Missing");
    EXPECT_FALSE(trees->isOn || kprops->isOn || rail->isOn);
}

TEST_F(CreatedRoadsTest, CarStartingPointIsATrimmedSingleValue) {
    API::setCarStartingPoint("cityRoadData_C", 3, Type::SimpleCityRoad);
    // The file holds the index with a newline, and the getters must trim it: "3\n" reads back as
    // "3".
    EXPECT_EQ(Bytes("cityRoadCarPointIdx_C"), "3\n");
    EXPECT_EQ(API::getCarStartingPointIdx("C", Type::SimpleCityRoad), "3");
    EXPECT_EQ(API::getCarStartingPointIdxUsingPrefixAndName("cityRoadData_C", Type::SimpleCityRoad), "3");
    EXPECT_EQ(API::getCarStartingPointIdx("Missing", Type::SimpleCityRoad), "0");
    // Rail layouts have no car starting point: the call is logged but writes no file, and reading
    // answers "0", the same as for a missing file.
    API::setCarStartingPoint("RailAndRoad_Alpha", 5, Type::RailAndRoad);
    EXPECT_FALSE(Exists("RailAndRoadCarPointIdx_Alpha"));
    EXPECT_EQ(API::getCarStartingPointIdx("Alpha", Type::RailAndRoad), "0");
    EXPECT_EQ(
        tw::Log::CountContaining("*************setCarStartingPoint : RailAndRoad_Alpha type : RailAndRoad"),
        1u);
}

TEST_F(CreatedRoadsTest, DeletionRemovesTheTypesFilesAndKeepsTheThumbnail) {
    API::deleteCompleteTracksFiles(Type::RailAndRoad, "Alpha");
    EXPECT_FALSE(Exists("RailAndRoad_Alpha"));
    EXPECT_TRUE(Exists("RailAndRoad_Alpha.png"));
    // The race track needs its extras and car point files before the deletion, or the check that
    // all three are gone would prove little.
    API::saveExtraComponentOnRaceTrack({.WantLamp = true}, "Beta");
    API::setCarStartingPoint("trackData_Beta", 2, Type::RedAndYellowRaceTrack);
    API::deleteCompleteTracksFiles(Type::RedAndYellowRaceTrack, "Beta");
    EXPECT_FALSE(Exists("trackData_Beta") || Exists("trackExtraProps_Beta") ||
                 Exists("redYellowCarPointIdx_Beta"));
    // Null has no files of its own, so even a file with exactly this name stays.
    API::deleteCompleteTracksFiles(Type::Null, "notes");
    EXPECT_TRUE(Exists("notes"));
    EXPECT_EQ(tw::Log::CountContaining("deleteCompleteTracksFiles --> : RailAndRoad : Alpha"), 1u);
}

// The flag says whether the text carries the trailing underscore. "RailAndRoad" matches without
// the flag and gives Null with it, as the underscore is then required.
TEST(TrackTypeFromPrefix, MatchesExactlyWithOrWithoutUnderscore) {
    EXPECT_EQ(API::getTrackTypeBasedOnPrefixName("RailAndRoad", false), Type::RailAndRoad);
    EXPECT_EQ(API::getTrackTypeBasedOnPrefixName("RailAndRoad", true), Type::Null);
    EXPECT_EQ(API::getTrackTypeBasedOnPrefixName("HQDRoadData_", true), Type::HQDRoad);
    EXPECT_EQ(API::getTrackTypeBasedOnPrefixName("kartTrackData", false), Type::Null);
}

TEST_F(TrackBuilderTest, LoaderPutsKnownPartsOnTilesAndSkipsTheRest) {
    Load("createTrackScenePlayMode");
    // The first and last lines are good, and the four between fail in four ways: no "#", a broken
    // tile name, a tile that does not exist and an unknown part. Their positions give the line
    // numbers 2 to 5 expected in the log. The last line has a second "#", and what follows it is
    // ignored.
    Write("RailAndRoad_L",
          "base(12)#railCurve_1\nno hash here\nbase12)#railCurve_1\nbase(999)#railCurve_1\n"
          "base(13)#notAPart\nbase(14)#railStraight_0#extra\n");
    std::vector<GameObject*> palette;
    // railCurve_1 is in the palette twice on purpose: a duplicate entry must not disturb finding
    // the part.
    for (const char* part : {"railCurve_1", "railStraight_0", "railCurve_1"})
        palette.push_back(
            Find("/GameController/Canvas/PanelTrackPartChoice/PanelToDragSpritesList/" + std::string(part)));
    GameObject* tile12 = Find("/StationPanel/base(12)");
    // The scale is kept from before the load, because giving a tile a new sprite must not resize
    // it.
    const glm::vec3 scale = tile12->transform()->localScale();
    API::createTrackImagesFromFile("RailAndRoad_L", palette, "base", false, '\0', false, Type::RailAndRoad);
    EXPECT_EQ(tile12->GetComponent<SpriteRenderer>()->spriteName(), "railCurve_1");
    EXPECT_FALSE(tile12->GetComponent<KXOnCreateBaseController>()->isEmpty);
    EXPECT_EQ(tile12->transform()->localScale(), scale);
    EXPECT_EQ(Find("/StationPanel/base(14)")->GetComponent<SpriteRenderer>()->spriteName(), "railStraight_0");
    EXPECT_EQ(Find("/StationPanel/base(13)")->GetComponent<SpriteRenderer>()->spriteName(),
              "basePlaneBordered");
    // A line with an unknown part must leave its tile both looking and counting as empty, or the
    // next click would clear it instead of placing a part.
    EXPECT_TRUE(Find("/StationPanel/base(13)")->GetComponent<KXOnCreateBaseController>()->isEmpty);
    for (const char* why :
         {"line 2 skipped: no \"#\"", "line 3 skipped: no bracketed tile index",
          "line 4 skipped: no tile \"base(999)\"", "line 5 skipped: unknown part \"notAPart\""})
        EXPECT_EQ(tw::Log::CountContaining(why), 1u) << why;
    // A missing file is logged, not thrown.
    API::createTrackImagesFromFile("RailAndRoad_Missing", palette, "base", false, '\0', false,
                                   Type::RailAndRoad);
    EXPECT_EQ(tw::Log::CountContaining("cannot read"), 1u);
}

}  // namespace
}  // namespace tbtest
