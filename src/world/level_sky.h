// LevelSky: on a level object, sets the scene's sky for the level's time of day and weather (its
// LevelSettings, written from the route) when the level is switched on, using the scene's own day-night
// components on the sun:
//   day      the scene's DayNightController1 as it stands (the day);
//   dawn     DayNightController1 from the end of the night through a dawn as long as the countdown,
//            the sun low in the east;
//   evening  DayNightController turning the sun down to the horizon over the countdown and AutoIntensity
//            lighting the sky from the sun's height (DayNightController1 stands aside); the lamps come on
//            as the sun sinks;
//   night    DayNightController1 at night, with a faint moon.
// The weather: overcast (and rain, which the level controller brings) greys the sky and dims the sun;
// fog thickens the mist. Head lights are switched on (through the scene's Lightson button when it has
// one) at dawn, in the evening, at night and in fog. A level with neither sun nor components leaves
// everything as it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace tw {
class Light;
}

namespace game {

class LevelSettings;

class LevelSky : public tw::Component {
public:
    void Start() override;
    void Update() override;

private:
    tw::Light* FindSun() const;
    void Weather(const LevelSettings& s, tw::Light* sun);
    void Dawn(const LevelSettings& s, tw::Light* sun);
    void Evening(const LevelSettings& s, tw::Light* sun);
    void Night(tw::Light* sun);
    void HeadLightsOn();

    tw::Ref<tw::Light> eveningSun_;
    int lampsLit_ = -1;
};

// Registers the "sky" builder (a LevelSky on every level object) and the head lights on the locomotives:
// a child tagged "HeadLight" whose child 0 (off at first) holds the lamps' lights.
void RegisterLevelSky();

}  // namespace game
