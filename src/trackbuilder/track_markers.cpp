/*
 * Registers the marker components and their fields by name, and gives the tap object its one
 * behaviour, a timed removal.
 */
#include "trackbuilder/track_markers.h"

#include "engine/core/world.h"

namespace Vantor::Trackwright {

TW_COMPONENT(KXOnCreateBaseController, tw::Component) {
    r.Field("isEmpty", &KXOnCreateBaseController::isEmpty);
}

TW_COMPONENT(KXRailStationController, tw::Component) {}

TW_COMPONENT(VantorUtil, tw::Component) {
    r.Field("tilePrefab", &VantorUtil::tilePrefab);
    r.Field("isEmty", &VantorUtil::isEmty);
}

TW_COMPONENT(DataOnTrackPrefab, tw::Component) {
    r.Field("HQDTrackProps", &DataOnTrackPrefab::HQDTrackProps);
    r.Field("HQDTrackLamps", &DataOnTrackPrefab::HQDTrackLamps);
    r.Field("HQDTrackTrafficLight", &DataOnTrackPrefab::HQDTrackTrafficLight);
}

void KXTapFeedback::Start() {
    // The AudioSource sits on the same object, so a sound longer than this second would be cut
    // off.
    tw::Destroy(gameObject(), 1.0f);
}

TW_COMPONENT(KXTapFeedback, tw::Component) {}

}  // namespace Vantor::Trackwright
