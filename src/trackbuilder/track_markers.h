// Components that mark scene objects of the track builder and carry no behaviour of their own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Vantor::Trackwright {

// On every editor tile: true exactly while the tile shows the empty sprite.
class KXOnCreateBaseController final : public tw::Component {
public:
    bool isEmpty = true;
};

// Marks the root of a station-panel grid in templates.
class KXRailStationController final : public tw::Component {};

// A template helper of the framework: a tile template and a flag.
class VantorUtil final : public tw::Component {
public:
    tw::Ref<tw::GameObject> tilePrefab;
    bool isEmty = true;
};

// The props, lamps and traffic light of an HQDRoad block, one per extras flag.
class DataOnTrackPrefab final : public tw::Component {
public:
    tw::Ref<tw::GameObject> HQDTrackProps;
    tw::Ref<tw::GameObject> HQDTrackLamps;
    tw::Ref<tw::GameObject> HQDTrackTrafficLight;
};

// The built-in "tap" object a click bridge copies: its sound plays on creation and the copy goes a second
// later.
class KXTapFeedback final : public tw::Component {
public:
    void Start() override;
};

}  // namespace Vantor::Trackwright
