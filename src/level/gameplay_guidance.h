// The level controller's guidance on the driving display: how far the next stop is along the track (and
// that it was passed), the stopping window of that stop as a bar the train fills as it enters, and the
// route the junction lever sets at the junction ahead. Distances are measured along the line
// (level/route_ahead.h); a level without a route line falls back to straight-line distances.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "level/route_ahead.h"

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Guidance {
public:
    // Every frame: the next-stop label and `nextStopDistance`, the stopping window (`stopWindowShare`) and
    // the junction panel (`nextJunctionDistance`).
    void Update(Gameplay_Script_Handler& g);

    // How far before a stopping window the bar shows, and before a junction its panel (metres).
    static constexpr float kWindowShownFrom = 180.0f;
    static constexpr float kJunctionShownFrom = 300.0f;
    // How long past a platform the label says it was passed (metres behind the train's rear).
    static constexpr float kPassedShownFor = 80.0f;

private:
    // A stop or the final station: its volume and its window along the line.
    struct Window {
        tw::Ref<tw::GameObject> volume;
        bool final = false;
        std::string name;
        float s0 = 0.0f, s1 = 0.0f;
    };
    // A junction: where its volumes begin along the line and which choices it offers.
    struct Junction {
        float s = 0.0f;
        bool left = false, straight = false, right = false;
    };
    enum class Place { Ahead, Inside, Passed };

    bool Prepare(Gameplay_Script_Handler& g);
    void StopLabel(Gameplay_Script_Handler& g, float front, float rear);
    void StopWindow(Gameplay_Script_Handler& g, const Window* w, float front, float rear);
    void JunctionPanel(Gameplay_Script_Handler& g, float front);
    // The straight-line label of a level without a route line.
    void StraightLineLabel(Gameplay_Script_Handler& g);
    bool LeftBehind(const Gameplay_Script_Handler& g, tw::GameObject& stop) const;
    static Place Where(const Window& w, float front, float rear);

    RouteAhead line_;
    bool prepared_ = false;
    bool noLine_ = false;
    float locoHalf_ = 2.5f;
    std::vector<Window> windows_;
    std::vector<Junction> junctions_;
};

}  // namespace game::gameplay
