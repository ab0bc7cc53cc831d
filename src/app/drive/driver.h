// The driver bot's judgement: from what the display shows and where it thinks it is, what to do with the
// controls this frame. It answers the dialogs and the door buttons as they appear (OK on the objective,
// the doors twice at every station, so that everybody boards), does what the level-1 prompts ask, sounds
// the horn when the button pulses, holds the lever for each junction's branch well before its points,
// and leaves the throttle and the brake to the speed governor with the targets of its policy:
//   careful       keeps the readout within the posted limit, slows for a lower board before it takes
//                 effect, stops inside every stop's marks and the final station's;
//   fast          full throttle wherever the stops and the final station allow;
//   wrong-branch  as fast, passing the stops, but takes the wrong branch at one junction.
#pragma once

#include <string>
#include <vector>

#include "app/drive/controls.h"
#include "app/drive/display_reader.h"
#include "app/drive/estimator.h"
#include "app/drive/route_map.h"
#include "app/drive/speed_governor.h"

namespace app::drive {

enum class Policy { Careful, Fast, WrongBranch };
const char* PolicyName(Policy p);

struct DrivePlan {
    Policy policy = Policy::Careful;
    // WrongBranch: the junction (0-based) whose wrong branch `wrongChoice` is taken.
    int wrongJunction = -1;
    game::route::Choice wrongChoice = game::route::Choice::Straight;
};

class Driver {
public:
    Driver(const RouteMap& map, const TrainModel& model, DrivePlan plan);

    Commands Decide(const Display& d, const Estimate& e);
    // The move asked of the coming throttle tick by the last decision.
    Throttle move() const { return move_; }
    // What the bot is about, in a few words, for progress lines.
    const std::string& doing() const { return doing_; }
    // Intermediate stops the train ran past without standing in them (a wrong-branch run counts none).
    int missedStops() const { return missed_; }
    // The speed targets of the last decision (tests).
    const std::vector<SpeedTarget>& targets() const { return targets_; }

    // Metres before a junction's volume from which its lever is held.
    static constexpr float kLeverAhead = 80.0f;

private:
    void FollowStops(const Display& d, const Estimate& e);
    void CollectTargets(const Display& d, const Estimate& e);
    int Lever(const Display& d, const Estimate& e) const;
    // The speed a rise may go to at most: the handle where the readout shows the limit (careful) or full.
    float RiseTo(const Display& d) const;
    float Handle(Throttle move, const Estimate& e) const;

    const RouteMap& map_;
    TrainModel model_;
    DrivePlan plan_;
    std::size_t nextStop_ = 0;  // into map_.stops
    int missed_ = 0;
    Throttle move_ = Throttle::Coast;
    float riseTo_ = 0.0f;  // m/s: where the handle stands for a rise
    bool braked_ = false;  // the last decision held the brake
    std::vector<SpeedTarget> targets_;
    std::string doing_ = "loading";
};

}  // namespace app::drive
