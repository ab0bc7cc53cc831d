#include "app/drive/driver.h"

#include <algorithm>

namespace app::drive {
using namespace tw;

namespace route = game::route;

namespace {

// Boards and stations further ahead than this cannot matter yet.
constexpr float kHorizon = 1500.0f;
// A stop this far behind its marks is given up as missed.
constexpr float kMissedBeyond = 15.0f;
// The lever is let go this far past the points.
constexpr float kLeverBeyond = 5.0f;

int LeverFor(route::Choice c) {
    return c == route::Choice::Left ? -1 : c == route::Choice::Right ? 1 : 0;
}

}  // namespace

const char* PolicyName(Policy p) {
    switch (p) {
        case Policy::Careful:
            return "careful";
        case Policy::Fast:
            return "fast";
        case Policy::WrongBranch:
            return "wrong-branch";
    }
    return "?";
}

Driver::Driver(const RouteMap& map, const TrainModel& model, DrivePlan plan)
    : map_(map), model_(model), plan_(plan) {}

void Driver::FollowStops(const Display& d, const Estimate& e) {
    while (nextStop_ + 1 < map_.stops.size()) {
        const StopPlace& stop = map_.stops[nextStop_];
        const bool here =
            e.s > stop.centre - stop.halfWindow - 20.0f && e.s < stop.centre + stop.halfWindow + 20.0f;
        if (d.otherDoor && here) {
            // Its door button is up: the stop is taken, and the next one is the target once the doors shut.
            ++nextStop_;
        } else if (e.s > stop.centre + stop.halfWindow + kMissedBeyond) {
            ++nextStop_;
            // A wrong-branch run passes the stops on purpose.
            if (plan_.policy != Policy::WrongBranch) ++missed_;
        } else {
            break;
        }
    }
}

void Driver::CollectTargets(const Display& d, const Estimate& e) {
    targets_.clear();
    if (plan_.policy == Policy::Careful) {
        // The limit in force, and every lower one ahead from where its board takes effect.
        targets_.push_back({0.0f, SpeedWithin(d.limit)});
        for (const LimitBoard& b : map_.boards) {
            const float to = b.s - kBoardReach - e.s;
            if (to > -kBoardReach && to < kHorizon && b.limit < d.limit)
                targets_.push_back({std::max(0.0f, to), SpeedWithin(b.limit)});
        }
    }
    // A wrong-branch run means to crash, not to serve the stops; it never sees the final station.
    if (plan_.policy == Policy::WrongBranch || nextStop_ >= map_.stops.size()) return;
    const StopPlace& stop = map_.stops[nextStop_];
    if (stop.centre - e.s < kHorizon)
        AddStopTargets(targets_, e.ticks, e.speedHigh, stop.centre - e.s, stop.halfWindow);
}

int Driver::Lever(const Display& d, const Estimate& e) const {
    // The level-1 prompt stands the game still until the lever is held right, as it says.
    if (d.turnPrompt) return 1;
    for (std::size_t i = 0; i < map_.junctions.size(); ++i) {
        const JunctionPlace& j = map_.junctions[i];
        if (e.s < j.volumeS - kLeverAhead || e.s > j.splitS + kLeverBeyond) continue;
        const bool wrong = plan_.policy == Policy::WrongBranch && int(i) == plan_.wrongJunction;
        return LeverFor(wrong ? plan_.wrongChoice : j.correct);
    }
    return 0;
}

float Driver::RiseTo(const Display& d) const {
    // Careful: the handle where the readout shows the limit, so the throttle climbs onto it and stays.
    return plan_.policy == Policy::Careful ? std::min(model_.topSpeed, SpeedShowing(d.limit))
                                           : model_.topSpeed;
}

float Driver::Handle(Throttle move, const Estimate& e) const {
    if (move == Throttle::Up) return std::min(1.0f, riseTo_ / model_.topSpeed);
    if (move == Throttle::Hold) return e.throttle;
    // Below the throttle, so that it sinks; the readout's rounding is far smaller than half a step.
    return std::max(0.0f, e.throttle - model_.step * 0.5f);
}

Commands Driver::Decide(const Display& d, const Estimate& e) {
    Commands c;
    FollowStops(d, e);
    move_ = Throttle::Coast;
    if (d.objective) {
        c.press = Button::ObjectiveOk;
        doing_ = "reading the objective";
    } else if (d.openDoor) {
        c.press = Button::OpenDoor;
        doing_ = "boarding";
    } else if (d.otherDoor) {
        c.press = Button::OtherDoor;
        doing_ = "boarding at " + map_.stops[nextStop_ == 0 ? 0 : nextStop_ - 1].name;
    }
    if (!d.driving) {
        braked_ = false;
        return c;
    }

    c.horn = d.hornPrompt;
    c.lever = d.leverShown ? Lever(d, e) : 0;
    CollectTargets(d, e);
    riseTo_ = RiseTo(d);
    move_ = ChooseThrottle(model_, e.speedHigh, e.ticks, targets_, riseTo_, &riseTo_);
    c.brake = move_ == Throttle::Brake;
    // The level-1 prompt stands the game still until the brake is pressed; a brake already held is let
    // go for a frame so that it can be pressed.
    if (d.brakePrompt) {
        c.brake = !braked_;
        move_ = Throttle::Brake;
    }
    braked_ = c.brake;
    c.throttle = c.brake ? 0.0f : Handle(move_, e);

    const bool toStation = plan_.policy != Policy::WrongBranch && nextStop_ < map_.stops.size();
    const StopPlace* stop = toStation ? &map_.stops[nextStop_] : nullptr;
    if (stop && stop->centre - e.s < 150.0f)
        doing_ = (e.speed < 0.05f ? "standing at " : "stopping at ") + stop->name;
    else if (c.lever != 0)
        doing_ = c.lever < 0 ? "lever held left" : "lever held right";
    else
        doing_ = "driving";
    return c;
}

}  // namespace app::drive
