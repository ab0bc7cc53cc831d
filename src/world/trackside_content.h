// Track-side content: the objects behind each kind of route item (signals, boards, junction volumes with
// their failure volumes, level crossings with road cars, tutorial volumes, ambient train groups, blinking
// boards, windmills), the explosion template and the crash handler on every locomotive.
//
// The builders are registered with the route builder's item registry at boot (world_registration.cpp),
// so the route builder never includes this folder. Each fills in the item's own object, already posed
// by the route builder; it may be a template object (a level built as a template) or a scene object.
//
// What each kind builds, and the parameters it reads besides those of docs/routes.md:
//   signal        the two-aspect signal (child 0 "Proceed", green; child 1 "Stop", red and shown at first),
//                 a locomotive trigger `approach` metres before it (default 60; it also brings in the
//                 level's next ambient train group) and a last-wagon trigger `clearance` metres after it
//                 (default 12), both following the line round its curves
//   board         the board showing `limit` and its SpeedLimit_Handler volume (Limit = limit - 20);
//                 `horn=yes` prompts the horn
//   blinkingBoard a chevron board whose three lamp rows blink (lightseffect)
//   windmill      tower and turning rotor (windmill), its sails toward the line
//   junction      one TurningSlider_Access volume per branch, tagged with its choice; on each wrong
//                 branch a "Train_Collided_TriggerFail" volume and a rock pile across the track; a
//                 route indicator before the points whose lit arrow shows the branch to take (switched
//                 off by a SignalDeactivator_Handler once the train is through) and a Node_Path_Adder
//                 just past the volumes
//   junctionSign  the warning board the route builder puts before the junctions: one arrow per junction
//                 it names ("junctions=1,2", "choices=Turn Right,Turn Left"), each a child
//                 "Arrow <number> <tag>"
//   crossing      lowered barriers, `cars` road cars (default 4) coming up both lanes of the road to wait
//                 short of the barriers, and the Car_Barrier_Handler volume `approach` metres before the
//                 crossing (default 90) that starts them
//   tutorial      for step=turn or brake a TutorailHandlerScript volume (step=left or freeze: one that only
//                 freezes); step=accelerate is the level controller's own prompt
//   ambient       a group (tag "Train_Amb") of `trains` trains (default 1) of a locomotive and three
//                 coaches on the parallel track, starting at `speed` (default 6) and hidden near its end;
//                 brought in by the level's first signal that has no group yet, else running from the
//                 start
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"

namespace game {

inline constexpr const char* kExplosionTemplate = "Effects/Explosion";

// How far above the rails the volumes on the line begin. A locomotive's forward probe runs at rail height
// and ray casts hit trigger volumes: a standing train whose probe met a volume would never set off.
inline constexpr float kVolumeFloor = 2.0f;
// A trigger box (no rigidbody: the trains carry theirs) of `size` standing kVolumeFloor above the child's
// origin.
tw::GameObject* MakeVolume(tw::GameObject* parent, std::string name, glm::vec3 size);

// Registers the item builders with the route builder and the crash handler with the train templates.
void RegisterTracksideItems();
// The junctions' builders ("junction", "junctionSign") and the road cars ("road"), called by
// RegisterTracksideItems.
void RegisterJunctionItems();
void RegisterRoadTraffic();
// The moving parts of the landmarks: "harbour" (its boat) and "windfarm" (the turbines).
void RegisterLandmarks();

// The posted number shown for a board whose scene value is `limit` (a board set to 10 posts 30).
int PostedLimit(float limit);

}  // namespace game
