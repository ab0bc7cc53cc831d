// The route builder's junctions: the item at each set of points, with its branches, and the warning
// boards that announce the junctions ahead (one board for junctions too close together to have a board
// each, naming them in order).
#include <algorithm>
#include <string>

#include "level/route/route_builder_steps.h"

namespace game::route {

namespace {

// A warning board stands no nearer the start than this (the train stands at kStartS).
constexpr float kFirstSignS = kStartS + 15.0f;
// A board that would stand this close behind the previous junction's points, or before them, joins that
// junction's board.
constexpr float kSignJoinDistance = 60.0f;
constexpr float kSignOffset = 4.5f;

struct SignPlan {
    float s = 0.0f;
    std::vector<int> junctions;
};

std::vector<SignPlan> PlanSigns(const RouteLayout& layout) {
    std::vector<SignPlan> plans;
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const JunctionLayout& jl = layout.junctions[j];
        const float s = std::max(kFirstSignS, jl.splitS - jl.announce);
        if (!plans.empty() &&
            s < layout.junctions[std::size_t(plans.back().junctions.back())].splitS + kSignJoinDistance) {
            plans.back().junctions.push_back(int(j));
            plans.back().s = std::min(plans.back().s, s);
        } else {
            plans.push_back({s, {int(j)}});
        }
    }
    return plans;
}

}  // namespace

void Builder::MakeJunctions() {
    for (std::size_t j = 0; j < layout_.junctions.size(); ++j) {
        const JunctionLayout& jl = layout_.junctions[j];
        ItemPlacement place = PlaceOnLine(jl.splitS - kJunctionVolumeLead, std::nullopt, 0.0f);
        place.branches = junctionBranches_[j];
        RouteItem item;
        item.kind = "junction";
        item.line = jl.line;
        item.params.values["correct"] = std::string(ChoiceTag(jl.correct));
        item.params.values["number"] = std::to_string(j + 1);
        MakeItem(item, place);
    }
    JunctionSigns();
}

void Builder::JunctionSigns() {
    for (const SignPlan& plan : PlanSigns(layout_)) {
        RouteItem item;
        item.kind = "junctionSign";
        item.line = layout_.junctions[std::size_t(plan.junctions.front())].line;
        std::string numbers, choices;
        for (int j : plan.junctions) {
            numbers += (numbers.empty() ? "" : ",") + std::to_string(j + 1);
            choices += (choices.empty() ? "" : ",") +
                       std::string(ChoiceTag(layout_.junctions[std::size_t(j)].correct));
        }
        item.params.values["junctions"] = numbers;
        item.params.values["choices"] = choices;
        ItemPlacement place = PlaceOnLine(plan.s, Side::Right, kSignOffset);
        // Nothing grows between the board and the line, so it is seen from far down the track.
        for (float k = 0.0f; k <= 1.0f; k += 0.25f)
            planner_.Block(glm::mix(place.linePoint, place.position, k), 3.5f);
        planner_.Block(place.position, 6.0f);
        MakeItem(item, place);
    }
}

}  // namespace game::route
