// The track parts the track builder places, by name, and the other built-in templates of rail motion.
//
// A part's name is the name of its block template, the built-in template "RoadAndTrainPrefabs/" + name, and
// of its palette sprite "RailAndRoadImages/" + name. Every block is one kTilePitch square tile centred on its
// origin, its rails kRailTopHeight above its ground; the end waypoints of neighbouring tiles meet on their
// shared edge, so a train passes from any block to the next one on the grid.
//
// The digit after the last "_" is the part's heading: the way a train runs from the block's first waypoint
// (for points: from the common end along the straight track; for a buffer stop: toward the buffer; for a
// train start: the way the train starts). 0 = -Z, 1 = -X, 2 = +Z, 3 = +X, i.e. down, left, up and right on a
// grid seen from above with +Z up. Straight-through parts (straights, stations, level crossings) have the two
// axes only: _0 runs along Z, _1 along X. Curves and points turn right of their heading. A train start block
// "railStart_train@N@_d" holds N wagons (0 to 3) behind its locomotive; the wagons stand on the tile before
// it, so lay a straight there.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "content/content_assets.h"

namespace Vantor::Trackwright::parts {

inline constexpr std::string_view kBlockFolder = "RoadAndTrainPrefabs/";
inline constexpr std::string_view kSpriteFolder = "RailAndRoadImages/";

inline constexpr std::string_view kRailStraight_0 = "railStraight_0";
inline constexpr std::string_view kRailStraight_1 = "railStraight_1";
inline constexpr std::string_view kRailCurve_0 = "railCurve_0";
inline constexpr std::string_view kRailCurve_1 = "railCurve_1";
inline constexpr std::string_view kRailCurve_2 = "railCurve_2";
inline constexpr std::string_view kRailCurve_3 = "railCurve_3";
inline constexpr std::string_view kRailSwitch_0 = "railSwich_0";
inline constexpr std::string_view kRailSwitch_1 = "railSwich_1";
inline constexpr std::string_view kRailSwitch_2 = "railSwich_2";
inline constexpr std::string_view kRailSwitch_3 = "railSwich_3";
inline constexpr std::string_view kRailCross_0 = "railCross_0";
inline constexpr std::string_view kRailStation_0 = "railStation_0";
inline constexpr std::string_view kRailStation_1 = "railStation_1";
inline constexpr std::string_view kRailEnd_0 = "railEnd_0";
inline constexpr std::string_view kRailEnd_1 = "railEnd_1";
inline constexpr std::string_view kRailEnd_2 = "railEnd_2";
inline constexpr std::string_view kRailEnd_3 = "railEnd_3";
inline constexpr std::string_view kRoadCross_0 = "roadCross_0";
inline constexpr std::string_view kRoadCross_1 = "roadCross_1";
// Train start blocks: wagon count between the "@"s, heading digit last.
inline constexpr std::array<std::string_view, 16> kRailStartTrain = {
    "railStart_train@0@_0", "railStart_train@0@_1", "railStart_train@0@_2", "railStart_train@0@_3",
    "railStart_train@1@_0", "railStart_train@1@_1", "railStart_train@1@_2", "railStart_train@1@_3",
    "railStart_train@2@_0", "railStart_train@2@_1", "railStart_train@2@_2", "railStart_train@2@_3",
    "railStart_train@3@_0", "railStart_train@3@_1", "railStart_train@3@_2", "railStart_train@3@_3",
};

// Every block template, in palette order.
inline constexpr std::array<std::string_view, 35> kAllTrackParts = {
    kRailStraight_0,     kRailStraight_1,     kRailCurve_0,        kRailCurve_1,        kRailCurve_2,
    kRailCurve_3,        kRailSwitch_0,       kRailSwitch_1,       kRailSwitch_2,       kRailSwitch_3,
    kRailCross_0,        kRailStation_0,      kRailStation_1,      kRailEnd_0,          kRailEnd_1,
    kRailEnd_2,          kRailEnd_3,          kRoadCross_0,        kRoadCross_1,        kRailStartTrain[0],
    kRailStartTrain[1],  kRailStartTrain[2],  kRailStartTrain[3],  kRailStartTrain[4],  kRailStartTrain[5],
    kRailStartTrain[6],  kRailStartTrain[7],  kRailStartTrain[8],  kRailStartTrain[9],  kRailStartTrain[10],
    kRailStartTrain[11], kRailStartTrain[12], kRailStartTrain[13], kRailStartTrain[14], kRailStartTrain[15],
};

// "RoadAndTrainPrefabs/" + part name.
inline std::string BlockTemplatePath(std::string_view part) {
    return std::string(kBlockFolder) + std::string(part);
}

// Marks inside a train start block: where the locomotive and its wagons are created.
inline constexpr std::string_view kLocomotiveMark = "trainLocomotorPos";
inline constexpr std::array<std::string_view, 3> kWagonMarks = {"trainVagon_0", "trainVagon_1",
                                                                "trainVagon_2"};

// Vehicle templates (stored inactive, as the track builder expects: a copy does nothing until activated)
// and the running-sound object a locomotive's sound controller copies.
inline constexpr std::string_view kLocomotiveTemplate = "TrainPrefabs/trainLocomotor";
inline constexpr std::string_view kWagonTemplate = "TrainPrefabs/trainVagon";
inline constexpr std::string_view kBackgroundSoundTemplate = "trainBackgroundSound";

// Sprites of a switch's own button.
inline constexpr std::string_view kSwitchGoAheadSprite = game::kSwitchGoAheadSprite;
inline constexpr std::string_view kSwitchGoTurnSprite = game::kSwitchGoTurnSprite;

}  // namespace Vantor::Trackwright::parts
