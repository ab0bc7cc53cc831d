// The item-kind registry: who builds the track-side items of a route.
//
// The route builder lays the track, the stations' scenery, the roads and the line-side scenery itself.
// For each item of a route (and for a few objects of its own that carry other subsystems' components) it
// makes one empty object named after the kind, posed at the item's place under the level object, and calls
// the builder registered for that kind to fill it in. The owners of the components register the kinds
// they own from their own folders, so the route builder never includes their code:
//
//   world: "signal", "board", "junction", "crossing", "tutorial", "ambient", "windmill", "blinkingBoard"
//   level: "stop", "final", "passengers", "cutscene" (optional; see below)
//   route's own stand-ins (used while nobody registers the kind): "stop", "final" (the tagged trigger
//   volumes, see below), "board", "signal", "windmill" (plain geometry, no behaviour).
//   "trees", "houses", "lake", "hill" are route's own scenery, built directly and not through here.
//
// A kind with neither a registered builder nor a stand-in is logged once per process ("Route item kind
// 'x' has no builder; left out") and no object is made for it.
//
// What each kind receives (ItemPlacement; positions are world positions of the level object at the
// origin, "on the line" means the track centre at rail-top height, facing the direction of travel):
//   "signal", "board", "blinkingBoard", "windmill", "tutorial": on the line at the item's point, or
//       beside it when the item has side/offset (`lineSide` gives the side). Parameters as written
//       (board: limit = the reading the board posts on the display, speed x 10; tutorial:
//       step=accelerate|turn|brake).
//   "junction": at the junction's approach volume, the point where the train's control is read (a
//       locomotive touching a volume here is still on straight track, kJunctionVolumeLead metres before
//       the split). `branches` holds one entry per control choice: its tag ("Turn Left", "Straight",
//       "Turn Right"), whether it is the correct one, its container (a `pathNodes`, active, not tagged
//       "railComponent") and, for a wrong branch, `failPoint`/`failRotation`, where its failure volume goes
//       (the track ends in a blocked buffer a few metres on).
//   "crossing": on the ground under the line where the road crosses (the line is at ground level
//       there); `path` is the road's centre line across the line (first point on the left, the crossing,
//       last on the right); the road's width is the "width" parameter (7 when not written).
//   "ambient": `path` is the centre line of the parallel track the ambient trains run on, at rail-top
//       height, in travel order; params trains=N.
//   "stop", "final": on the line at the middle of the platform; `volumeSize` is the size of the trigger
//       box the train must stand in (centre at the placement); `passengers` (stops only) is the group of
//       people waiting there (each child a person; see below).
//   "passengers": the opening station's group of boarding people (child 0 of the level's child 0); the
//       object IS that group, so a builder adds its components to `object` itself.
//   "cutscene": the object is child 0 of the level's child 1 (the opening cut scene's camera, with its
//       Animator, disabled until the loading ends; the animation plays once, state "CutScene").
//
// People (opening station and stops): each child of a passengers group is one person standing on the
// platform, with an Animator whose bool "isWalking" switches a simple gait on, and a child "walkPath"
// whose children "p (0)", "p (1)", ... are the points of the person's walk to the nearest coach door.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "level/route/route_description.h"

namespace tw {
class GameObject;
class World;
}  // namespace tw

namespace Vantor::Trackwright {
class pathNodes;
}

namespace game::route {

// Metres before the split at which the junction volumes stand (a train's length of straight track).
inline constexpr float kJunctionVolumeLead = 14.0f;

struct BranchPlacement {
    Choice choice = Choice::Straight;
    std::string tag;  // ChoiceTag(choice)
    bool correct = false;
    Vantor::Trackwright::pathNodes* container = nullptr;
    glm::vec3 failPoint{0.0f};
    glm::quat failRotation{1, 0, 0, 0};
};

struct ItemPlacement {
    tw::GameObject* object = nullptr;  // the item's own object (named after the kind), already posed
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};  // +Z along the direction of travel
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};     // to the right of the direction of travel
    glm::vec3 linePoint{0.0f};    // the point on the line the item belongs to
    float distance = 0.0f;        // metres along the route from its first waypoint
    Side lineSide = Side::Right;  // for items beside the line
    int level = 0;
    bool cargo = false;
    std::vector<BranchPlacement> branches;  // "junction"
    std::vector<glm::vec3> path;            // "crossing", "ambient"
    glm::vec3 volumeSize{0.0f};             // "stop", "final"
    tw::GameObject* passengers = nullptr;   // "stop"
};

using ItemBuilder = std::function<void(tw::World& world, tw::GameObject* levelObject,
                                       const ItemPlacement& placement, const RouteItem& item)>;

class RouteItems {
public:
    // The builder of `kind`; a later registration of the same kind replaces the earlier one, which is
    // returned (empty when there was none), so that a test can put it back.
    static ItemBuilder Register(const std::string& kind, ItemBuilder builder);
    // A stand-in used only while no Register of the kind exists.
    static void RegisterStandIn(const std::string& kind, ItemBuilder builder);
    // The registered builder, else the stand-in, else nullptr.
    static const ItemBuilder* Find(std::string_view kind);
    static bool HasOwner(std::string_view kind);
    // Forgets the registration of `kind` made with Register (its stand-in, if any, applies again).
    static void Unregister(std::string_view kind);
};

// Hooks over the train templates: called once for each of the five trains when its template is built,
// with the locomotive's template object, so that level and world add their components to it
// (LevelCompleteCall_Handler, WrongPath_FailEvent_Handler, ...). Register before the first lookup of a
// train template (a boot hook or a static initialiser is early enough).
using TrainDecorator = std::function<void(tw::World& world, tw::GameObject* locomotive, int trainIndex)>;
void AddTrainDecorator(TrainDecorator decorator);
// Every decorator added so far, in order (the train templates call them).
const std::vector<TrainDecorator>& TrainDecorators();

}  // namespace game::route
