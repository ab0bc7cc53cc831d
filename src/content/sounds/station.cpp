// The station announcement chime: three falling bell tones, as a platform's loudspeakers play before a
// train is announced, with a soft hum of the loudspeaker under them.
#include "content/sounds/game_sounds.h"
#include "content/sounds/instruments.h"

namespace game {

using namespace sounds;

tw::ClipRef MakeStationChime() {
    tw::Samples out = tw::Silence(2.6, kRate);
    auto at = [](double seconds) { return tw::SecondsToFrames(seconds, kRate); };
    AddBell(out, at(0.00), 76, 1.6, 0.6f);   // E5
    AddBell(out, at(0.45), 72, 1.6, 0.6f);   // C5
    AddBell(out, at(0.90), 67, 1.8, 0.65f);  // G4
    AddPad(out, at(0.0), 43, 2.0, 0.04f);    // the loudspeaker's hum
    tw::Normalize(out, 0.7f);
    tw::FadeIn(out, tw::SecondsToFrames(0.002, kRate));
    tw::FadeOut(out, tw::SecondsToFrames(0.3, kRate));
    return tw::MakeClip("stationChime", std::move(out), kRate);
}

}  // namespace game
