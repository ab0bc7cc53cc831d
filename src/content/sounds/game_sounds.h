// The game's sounds, made in code: music, interface sounds, jingles and train sounds.
//
// Every Make* function renders its clip afresh, deterministically: the same build produces the same
// samples on every run (all randomness comes from fixed seeds). Clips are mono at 44100 Hz with samples in
// [-1, 1]. Loops (both tunes, the running train and the brake squeal) end exactly where they start, so a
// looping voice has no seam. `GameSound` is the usual way in: it hands out one shared lazy clip per name,
// rendered once per run when first needed (or ahead of it by a front end's prewarmer, which the library
// registers a warmer per clip for as it loads), from the clip cache when that holds it.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/clip.h"

namespace game {

// Menu tune, a relaxed loop of about 18 s.
tw::ClipRef MakeMenuMusic();
// Gameplay tune, a brisker loop of about 14.5 s.
tw::ClipRef MakeGameplayMusic();
// Button click, a few tens of milliseconds.
tw::ClipRef MakeClick();
// Level-failed jingle: a sinking "sad trombone".
tw::ClipRef MakeLevelFail();
// Level-complete jingle: a rising fanfare that settles on a bright chord.
tw::ClipRef MakeLevelComplete();
// Train doors: a pneumatic hiss ending in the thunk of the doors meeting.
tw::ClipRef MakeDoors();
// Explosion: crack, boom and a crackling, darkening tail.
tw::ClipRef MakeExplosion();
// A train running into a buffer stop: a heavy thump, a steel clang and the couplings banging up behind.
tw::ClipRef MakeBufferHit();
// Brake squeal, a loop played for as long as the brake is held.
tw::ClipRef MakeBrakeSqueal();
// Two-tone train horn, high then low.
tw::ClipRef MakeHorn();
// A diesel train running: engine rumble and rail clickety-clack, a seamless loop.
tw::ClipRef MakeTrainRunning();
// A train braking to a stop: slowing wheels, squealing brakes, a settling clunk and an air release.
tw::ClipRef MakeStopping();

// Station announcement chime: three falling bell tones over a faint loudspeaker hum.
tw::ClipRef MakeStationChime();

// The clip named `name` ("menuMusic", "gameplayMusic", "click", "levelFail", "levelComplete", "doors",
// "explosion", "bufferHit", "brakeSqueal", "horn", "trainRunning", "stopping", "stationChime"): a lazy clip,
// the same one on every call, rendered when first resolved; an unknown name gives an empty reference. Never
// waits for a render. Safe to call from any thread.
std::shared_ptr<const tw::AudioClip> GameSound(std::string_view name);
// Every name `GameSound` knows, in a fixed order.
std::span<const std::string_view> GameSoundNames();

}  // namespace game
