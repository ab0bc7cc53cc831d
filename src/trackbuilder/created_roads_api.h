// CreatedRoadsAPI: the names and records of saved tracks in the store of CommonStaticData.
//
// Every file of a track is a prefix followed directly by the track name, e.g. "RailAndRoad_Alpha" (the
// layout) and "RailAndRoad_Alpha.png" (its thumbnail). A layout file is a string-list file with one line per
// occupied tile: the tile's name ("base(17)"), "#", the part name. Readers take the tile index between the
// first "(" and the first ")" and the part name as the second "#" field; line order means nothing.
//
// Operations that take a prefixed name recover the track name as its second "_" field.
//
// The train game uses the RailAndRoad listing and loader; the other four track types keep their family of
// side files complete: extras (decoration keywords), the car starting point and deletion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace tw {
class Toggle;
}

namespace Vantor::Trackwright {

class CreatedRoadsAPI {
public:
    enum class TrackTypeAPI {
        RedAndYellowRaceTrack = 0,
        SimpleCityRoad = 1,
        HQDRoad = 2,
        KartTrack = 3,
        RailAndRoad = 4,
        Null = 5
    };
    TW_NESTED_ENUM(TrackTypeAPI, "RedAndYellowRaceTrack", "SimpleCityRoad", "HQDRoad", "KartTrack",
                   "RailAndRoad", "Null")

    static constexpr const char* namePrefixRaceTrack = "trackData_";
    static constexpr const char* namePrefixRaceTrackNoUnderscore = "trackData";
    static constexpr const char* namePrefixSimpleCityRoad = "cityRoadData_";
    static constexpr const char* namePrefixSimpleCityRoadNoUnderscore = "cityRoadData";
    static constexpr const char* namePrefixHQDRoad = "HQDRoadData_";
    static constexpr const char* namePrefixHQDRoadNoUnderscore = "HQDRoadData";
    static constexpr const char* namePrefixKartTrack = "KartTrackData_";
    static constexpr const char* namePrefixKartTrackNoUnderscore = "KartTrackData";
    static constexpr const char* namePrefixRailAndRoad = "RailAndRoad_";
    static constexpr const char* namePrefixRailAndRoadNoUnderscore = "RailAndRoad";
    // A layout of 140 tiles is a few kilobytes; a larger file is no layout and is not read (it would hold
    // the game up for seconds).
    static constexpr std::uintmax_t kMaxLayoutFileBytes = 1u << 20;

    static constexpr const char* namePrefixCarStartingPointRaceTrak = "redYellowCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointSimpleCityRoad = "cityRoadCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointHQDRoad = "HQDRoadCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointKartTrack = "kartTrackCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointRailAndRoad = "RailAndRoadCarPointIdx_";

    static constexpr const char* namePrefixExtraComponentOnRedAndYellowRaceTrack = "trackExtraProps_";
    static constexpr const char* namePrefixExtraComponentOnSimpleCityRoad = "NoExtraComponentInThisTrack_";
    static constexpr const char* namePrefixExtraComponentOnHQDRoad = "trackExtraPropsHQDTrack_";
    static constexpr const char* namePrefixExtraComponentOnKartTrack = "trackExtraPropsKartTrack_";
    static constexpr const char* namePrefixExtraComponentOnRailAndRoad = "trackExtraPropsRailAndRoad_";

    struct TrackPartData {
        TrackTypeAPI trackType = TrackTypeAPI::Null;
        std::string trackName;
        std::string partName;
        std::string partPositionIdx;
    };
    struct ExtraComponentOnRaceTrack {
        bool WantLightOnLamp = false, WantLamp = false, WantFences = false, WantTires = false;
    };
    struct ExtraComponentOnHQDRoad {
        bool WantLampsOnHQDTrack = false, WantPropsOnHQDTrack = false, WantTrafficLightsOnHQDTrack = false;
    };
    struct ExtraComponentOnKartTrack {
        bool WantRailOnKartTrack = false, WantPropsOnKartTrack = false, WantTreesOnKartTrack = false;
    };

    // The layout prefix of a type ("" for Null and unknown values), with or without its "_".
    static std::string LayoutPrefix(TrackTypeAPI type, bool withUnderscore = true);
    static std::string CarPointPrefix(TrackTypeAPI type);
    static std::string TypeName(TrackTypeAPI type);

    // ---- listings (directory order)
    static std::vector<std::string> getSingleCreatedRoads(TrackTypeAPI trackType);
    static std::vector<std::string> getAllCreatedRoads();
    static std::vector<std::string> getAllCreatedRoadsOnlyName();
    static std::vector<std::string> getSingleCreatedRoadsOnlyName(TrackTypeAPI trackType);

    // ---- loading into a grid
    // Puts the parts of layout `fileName` on the tiles named prefix + "(" + index + ")". An entry of
    // `toDragImgList` matches a part when the texture behind its picture is named like the part. Lines
    // without
    // "#" or a bracketed index, and lines naming a tile that is not in the scene, are skipped with a log
    // line.
    // Returns how many non-empty lines were left out, or nothing when the file cannot be read.
    static std::optional<std::size_t> createTrackImagesFromFile(
        const std::string& fileName, const std::vector<tw::GameObject*>& toDragImgList,
        const std::string& receiverSlotContainerNamePrefix, bool isDropReceiver, char charIdxSeparator,
        bool isReceiverImage, TrackTypeAPI type);
    // Sprite variant: entries are sprites; does not mark tiles occupied.
    static void createTrackImagesFromFile(const std::string& fileName,
                                          const std::vector<tw::SpriteRef>& toDragImgList,
                                          const std::string& receiverSlotContainerNamePrefix,
                                          bool isDropReceiver, char charIdxSeparator, bool isReceiverImage,
                                          TrackTypeAPI type);

    // ---- decoding (types 0 to 3; RailAndRoad and Null give none)
    static std::optional<std::vector<std::string>> getCompleteListOfTrackPartsDirty(
        const std::string& trackName, TrackTypeAPI type);
    static std::optional<std::vector<TrackPartData>> getCompleteListOfTrackParts(const std::string& trackName,
                                                                                 TrackTypeAPI type);

    // ---- extras
    static void saveExtraComponentOnRaceTrack(const ExtraComponentOnRaceTrack& data,
                                              const std::string& trackName, bool usePrefixAndName = false);
    static void saveExtraComponentOnHQDRoad(const ExtraComponentOnHQDRoad& data, const std::string& trackName,
                                            bool usePrefixAndName = false);
    static void saveExtraComponentOnKartTrack(const ExtraComponentOnKartTrack& data,
                                              const std::string& trackName, bool usePrefixAndName = false);
    static ExtraComponentOnRaceTrack getExtraComponentValueOnRaceTrack(const std::string& trackName);
    static ExtraComponentOnHQDRoad getExtraComponentValueOnHQDRoad(const std::string& trackName);
    static ExtraComponentOnKartTrack getExtraComponentValueOnKartTrack(const std::string& trackName);
    // Toggle variants: switches whose keyword is in the file go on, the others keep their state; without a
    // file every switch goes off.
    static void setExtraComponentOnTrackRace(tw::Toggle* t_lightOnLamps, tw::Toggle* t_lamps,
                                             tw::Toggle* t_fences, tw::Toggle* t_tires,
                                             const std::string& trackName);
    static void setExtraComponentOnHQDRoad(tw::Toggle* t_lamps, tw::Toggle* t_props,
                                           tw::Toggle* t_trafficLights, const std::string& trackName);
    static void setExtraComponentOnKartTrack(tw::Toggle* t_trees, tw::Toggle* t_props, tw::Toggle* t_rail,
                                             const std::string& trackName);
    // Flag variants: every flag starts false; a name with "_" is taken as prefixed.
    static void setExtraComponentOnTrackRace(bool& t_lightOnLamps, bool& t_lamps, bool& t_fences,
                                             bool& t_tires, const std::string& trackName);
    static void setExtraComponentOnHQDRoad(bool& t_lamps, bool& t_props, bool& t_trafficLights,
                                           const std::string& trackName);
    static void setExtraComponentOnKartTrack(bool& t_trees, bool& t_props, bool& t_rail,
                                             const std::string& trackName);

    // ---- car starting point (types 0 to 3)
    static std::string getCarStartingPointIdx(const std::string& trackName, TrackTypeAPI type);
    static std::string getCarStartingPointIdxUsingPrefixAndName(const std::string& trackName,
                                                                TrackTypeAPI type);
    static void setCarStartingPoint(const std::string& trackPerfixAndName, int val, TrackTypeAPI type);

    // ---- deletion: the layout and the type's side files; the thumbnail stays
    static void deleteCompleteTracksFiles(TrackTypeAPI type, const std::string& trackName);
    static TrackTypeAPI getTrackTypeBasedOnPrefixName(const std::string& prefix, bool isWithUnderscoreSign);

    // The track name inside a prefixed name: its second "_" field; a name without "_" is returned whole.
    static std::string TrackNameOf(const std::string& prefixedName);
};

}  // namespace Vantor::Trackwright
