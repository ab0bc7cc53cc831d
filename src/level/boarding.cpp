/*
 * Send pairs each walking person with the nearest coach door, gives their PathMover a two-point
 * path and hangs a BoardingPassenger on them. From then on each passenger runs by itself: it lets
 * the mover finish, waits for the coach's Animator to report open doors, walks the last stretch
 * and deactivates its object. OpenDoors sets the flag those passengers poll, and Count reads their
 * aboard flags, so the caller needs no callbacks.
 */
#include "level/boarding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/path_mover.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "level/route/train_layout.h"
#include "motion/object_helpers.h"
#include "motion/spline_walker.h"

namespace game {

namespace {

// From a coach's centre line: where its side stands, and where a person waits in front of a door (on
// the platform, whose edge is 1.6 m out).
constexpr float kCoachSide = 1.45f;
constexpr float kDoorstep = 2.0f;

// Built afresh for each Send and dropped at its end: the coach pointer owns nothing, and the
// places hold only while the train stands still.
struct Door {
    tw::GameObject* coach;
    glm::vec3 centre;  // on the coach's centre line, at the door
    glm::vec3 right;   // the coach's right
};

// A null locomotive or one without a SplineWalker gives an empty list, which Send takes as nothing
// to board.
std::vector<Door> DoorsOf(tw::GameObject* locomotive) {
    std::vector<Door> doors;
    auto* walker = locomotive ? locomotive->GetComponent<Vantor::Trackwright::SplineWalker>() : nullptr;
    if (!walker) return doors;
    for (const auto& wagon : walker->allLocomotorVagonsList) {
        // Coaches open their doors by the Animator's "open_trainDoors"; freight wagons have none.
        if (!wagon || !wagon->GetComponent<tw::Animator>()) continue;
        const tw::Transform* t = wagon->transform();
        for (float along : route::CoachDoorOffsets())
            doors.push_back({wagon.get(), t->position() + t->forward() * along, t->right()});
    }
    return doors;
}

}  // namespace

void BoardingPassenger::Update() {
    if (aboard) return;
    auto* anim = GetComponent<tw::Animator>();
    if (!stepping_) {
        auto* mover = GetComponent<tw::PathMover>();
        // A disabled mover counts as arrived, so after Send the movers must be running before the
        // next Update, or people would go straight to the door check from where they stand.
        if (mover && mover->enabled() && !mover->finished) return;
        if (!DoorsOpen()) {
            // At the door: standing, facing it.
            if (anim) anim->SetBool("isWalking", false);
            // Only the level direction is used, so the person turns without tilting; within 1 cm
            // there is no usable direction and the heading stays.
            glm::vec3 to = inside - transform()->position();
            to.y = 0.0f;
            if (glm::dot(to, to) > 1e-4f) transform()->LookAt(transform()->position() + to);
            return;
        }
        stepping_ = true;
        // From here this component moves the person itself, so the mover must not write the
        // position too.
        if (mover) mover->SetEnabled(false);
        if (anim) anim->SetBool("isWalking", true);
    }
    const glm::vec3 at = transform()->position();
    const glm::vec3 to = inside - at;
    const float step = stepSpeed * tw::Time::deltaTime();
    // Testing before the move prevents overshoot and also catches a zero distance, which normalize
    // below could not handle. At 0.9 m/s and a 0.02 s frame the step is 0.018 m.
    if (glm::length(to) <= step) {
        aboard = true;
        gameObject()->SetActive(false);
        return;
    }
    transform()->SetPosition(at + glm::normalize(to) * step);
}

bool BoardingPassenger::DoorsOpen() const {
    auto* anim = coach ? coach->GetComponent<tw::Animator>() : nullptr;
    // Without a coach or an Animator there is nothing to wait for, and answering false would leave
    // the person at the door for good.
    if (!anim) return true;
    // The panels have slid most of the way once the opening has run past its middle.
    return anim->GetBool("open_trainDoors") && (!anim->IsInState("Open") || anim->normalizedTime() >= 0.6f);
}

namespace boarding {

int Send(tw::GameObject* group, tw::GameObject* locomotive, float walkSpeed, float arriveWithin) {
    const std::vector<Door> doors = DoorsOf(locomotive);
    if (!group || doors.empty()) return 0;
    // The mover's points are given in the group's local space, while the doors are found in world
    // space.
    const glm::mat4 toGroup = glm::inverse(group->transform()->localToWorldMatrix());
    int sent = 0;
    for (tw::Transform* person : group->transform()->children()) {
        tw::GameObject* g = person->gameObject();
        auto* mover = g->GetComponent<tw::PathMover>();
        // People already aboard are inactive, so a second Send passes them over.
        if (!mover || !g->activeSelf()) continue;
        const glm::vec3 at = person->position();
        // The list is not empty here, so the search finds a door before best is dereferenced.
        const Door* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (const Door& d : doors)
            if (const float dist = glm::distance(at, d.centre); dist < bestD) {
                bestD = dist;
                best = &d;
            }
        // The side of the coach the person stands on; the floor is the person's own (the platform's).
        const float side = glm::dot(at - best->centre, best->right) < 0.0f ? -1.0f : 1.0f;
        // The doorstep lies 2.0 m from the centre line and the inside place 1.45 - 0.4 = 1.05 m,
        // leaving 0.95 m to step, about a second at the default stepSpeed.
        glm::vec3 doorstep = best->centre + best->right * (side * kDoorstep);
        glm::vec3 inside = best->centre + best->right * (side * (kCoachSide - 0.4f));
        doorstep.y = inside.y = at.y;
        mover->points = {glm::vec3(toGroup * glm::vec4(at, 1.0f)),
                         glm::vec3(toGroup * glm::vec4(doorstep, 1.0f))};
        mover->pathRoot = nullptr;
        // Point 0 is where the person already stands, so the walk heads for point 1, the doorstep.
        mover->targetPoint = 1;
        mover->finished = false;
        const float way = glm::distance(at, doorstep);
        // The deadline can only speed a person up: with walkSpeed 1.5 and 5 s allowed, 12 m needs
        // 2.4 m/s, while 3 m would need 0.6 and keeps 1.5.
        mover->speed = arriveWithin > 0.0f ? std::max(walkSpeed, way / arriveWithin) : walkSpeed;
        auto* passenger = g->GetComponent<BoardingPassenger>();
        // A person sent before keeps the same component, so Count does not see them twice.
        if (!passenger) passenger = g->AddComponent<BoardingPassenger>();
        passenger->coach = best->coach;
        passenger->doorstep = doorstep;
        passenger->inside = inside;
        passenger->aboard = false;
        ++sent;
    }
    return sent;
}

// A null group, or one with no passengers, gives 0 of 0, which done() reports as finished.
Progress Count(const tw::GameObject* group) {
    Progress p;
    if (!group) return p;
    // Inactive children are not filtered out, since those aboard are hidden and must still count.
    for (tw::Transform* person : group->transform()->children())
        if (auto* passenger = person->gameObject()->GetComponent<BoardingPassenger>()) {
            ++p.total;
            if (passenger->aboard) ++p.aboard;
        }
    return p;
}

void OpenDoors(tw::GameObject* locomotive, bool open) {
    auto* walker = locomotive ? locomotive->GetComponent<Vantor::Trackwright::SplineWalker>() : nullptr;
    if (!walker) return;
    for (auto& wagon : walker->allLocomotorVagonsList)
        if (wagon)
            if (auto* anim = wagon->GetComponent<tw::Animator>()) anim->SetBool("open_trainDoors", open);
}

void SetDoorIcon(tw::GameObject* button, tw::SpriteRef sprite) {
    // A null sprite leaves the present picture in place.
    if (!button || !sprite) return;
    tw::GameObject* icon = FindChild(button, "Icon");
    if (auto* image = (icon ? icon : button)->GetComponent<tw::UiImage>()) image->sprite = std::move(sprite);
}

}  // namespace boarding

TW_COMPONENT(BoardingPassenger, tw::Component) {
    r.Field("coach", &BoardingPassenger::coach);
    r.Field("doorstep", &BoardingPassenger::doorstep);
    r.Field("inside", &BoardingPassenger::inside);
    r.Field("stepSpeed", &BoardingPassenger::stepSpeed);
    r.Field("aboard", &BoardingPassenger::aboard);
}

}  // namespace game
