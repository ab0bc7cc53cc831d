/*
 * Registers the LevelSettings fields with the engine's reflection under their member names; a new
 * setting needs its own line here before it can be reached by name.
 */
#include "level/level_settings.h"

namespace game {

TW_COMPONENT(LevelSettings, tw::Component) {
    r.Field("water", &LevelSettings::water);
    r.Field("turnsSun", &LevelSettings::turnsSun);
    r.Field("sunPitch", &LevelSettings::sunPitch);
    r.Field("sunYaw", &LevelSettings::sunYaw);
    r.Field("boardingSeconds", &LevelSettings::boardingSeconds);
    r.Field("stopSlot", &LevelSettings::stopSlot);
    r.Field("timeOfDay", &LevelSettings::timeOfDay);
    r.Field("weather", &LevelSettings::weather);
    r.Field("countdown", &LevelSettings::countdown);
}

}  // namespace game
