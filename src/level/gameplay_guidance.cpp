/*
 * Works out where the train is along the route line and turns that into the next-stop label, the
 * stopping-window bar and the junction panel. Prepare measures the stops and junctions once into
 * two lists sorted by distance. Each Update then projects the train onto the line, derives the
 * positions of its front and rear, and hands them to JunctionPanel and StopLabel, which passes its
 * chosen window on to StopWindow. Without a usable line, StraightLineLabel writes a plain distance
 * instead and both panels stay hidden.
 */
#include "level/gameplay_guidance.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "level/gameplay_script_handler.h"
#include "level/hud.h"
#include "level/level_stop.h"
#include "level/level_util.h"
#include "motion/spline_walker.h"

namespace game::gameplay {

using level_util::F0;
using level_util::SetText;
using level_util::Show;
using Vantor::Trackwright::SplineWalker;

namespace {

// Below this readout the train stands (a stop takes it in under 0.5 world units per second).
constexpr float kStandingReadout = 5.0f;
// Volumes of one junction lie side by side; those closer than this along the line are one junction.
constexpr float kJunctionSpread = 15.0f;
// Where the stopping window's panel stands below the top of the screen, alone or under the junction's.
constexpr float kPanelY = -166.0f;
constexpr float kPanelBelowJunctionY = -232.0f;

const glm::vec4 kFillAhead{0.6f, 0.64f, 0.7f, 1.0f};
const glm::vec4 kFillInside{0.3f, 0.9f, 0.4f, 1.0f};
const glm::vec4 kFillPassed{0.95f, 0.3f, 0.25f, 1.0f};
const glm::vec4 kChoiceSet{0.2f, 0.75f, 0.35f, 1.0f};
const glm::vec4 kChoiceOther{0.2f, 0.24f, 0.32f, 0.9f};

// Half the length of a volume's box along its own forward axis (the track's direction), in metres.
float HalfLength(const tw::GameObject& g) {
    // A box 20 long with a z scale of 1.5 gives 15. Without a box the result is 0, so the volume
    // counts as a single point on the line.
    auto* box = g.GetComponent<tw::BoxCollider>();
    return box ? 0.5f * box->size.z * g.transform()->lossyScale().z : 0.0f;
}

// A stop counts as used up when its box collider is disabled or absent. StopLabel and
// StraightLineLabel both rely on this to skip it.
bool Taken(const tw::GameObject& volume) {
    auto* box = volume.GetComponent<tw::BoxCollider>();
    return !box || !box->enabled();
}

void SetFill(const tw::Ref<tw::GameObject>& fill, float share, glm::vec4 colour) {
    if (!fill) return;
    if (auto* image = fill->GetComponent<tw::UiImage>()) {
        image->fillAmount = share;
        image->color = colour;
    }
}

}  // namespace

// Returns true when the line can be used. Until the level and the player exist it returns false
// without setting prepared_, so the next frame tries again. After that the work is not repeated:
// noLine_ remembers a failed build, and the lists stay as first measured.
bool Guidance::Prepare(Gameplay_Script_Handler& g) {
    if (prepared_) return !noLine_;
    tw::GameObject* level = g.levelObject();
    if (!level || !g.player) return false;
    prepared_ = true;
    noLine_ = !line_.Build(level);
    if (noLine_) return false;
    locoHalf_ = HalfLength(*g.player);
    tw::World& w = *g.world();
    for (const char* tag : {"Train_Stop", "LevelComplete_Call"})
        for (tw::GameObject* v : w.FindGameObjectsWithTag(tag)) {
            // The window is the volume's centre on the line plus and minus half its length: centre
            // 125 and half 25 give 100 to 150.
            const float s = line_.Project(v->transform()->position()), half = HalfLength(*v);
            auto* name = v->GetComponent<StationName>();
            windows_.push_back(
                {v, std::string(tag) == "LevelComplete_Call", name ? name->name : "", s - half, s + half});
        }
    // StopLabel stops at the first window not yet passed, so it depends on this order.
    std::sort(windows_.begin(), windows_.end(), [](const Window& a, const Window& b) { return a.s0 < b.s0; });
    struct ChoiceTag {
        const char* tag;
        bool Junction::*offered;
    };
    // Each tag is paired with the Junction flag it sets, so one loop serves all three choices.
    for (ChoiceTag c : {ChoiceTag{"Turn Left", &Junction::left}, ChoiceTag{"Straight", &Junction::straight},
                        ChoiceTag{"Turn Right", &Junction::right}})
        for (tw::GameObject* v : w.FindGameObjectsWithTag(c.tag)) {
            const float s = line_.Project(v->transform()->position()) - HalfLength(*v);
            // A volume joins a junction that starts less than 15 m away, otherwise it opens a new
            // one. Left at 100, straight at 104 and right at 130 make two junctions: one at 100
            // with two choices, one at 130 with one.
            auto j = std::find_if(junctions_.begin(), junctions_.end(),
                                  [&](const Junction& x) { return std::abs(x.s - s) < kJunctionSpread; });
            if (j == junctions_.end()) j = junctions_.insert(junctions_.end(), Junction{s});
            // The earliest volume sets the start, so the countdown ends where the first choice
            // begins.
            j->s = std::min(j->s, s);
            (*j).*c.offered = true;
        }
    std::sort(junctions_.begin(), junctions_.end(),
              [](const Junction& a, const Junction& b) { return a.s < b.s; });
    return true;
}

void Guidance::Update(Gameplay_Script_Handler& g) {
    // False covers both a level that is not ready yet and one without a line; the straight-line
    // label serves for either.
    if (!Prepare(g)) {
        StraightLineLabel(g);
        Show(g.stopWindowPanel, false);
        Show(g.junctionPanel, false);
        return;
    }
    auto* walker = g.player ? g.player->GetComponent<SplineWalker>() : nullptr;
    const std::optional<float> s =
        walker ? line_.At(*walker, g.player->transform()->position()) : std::nullopt;
    if (!s) {
        // Off the line (a wrong branch): nothing ahead to count toward.
        g.nextStopDistance = -1.0f;
        SetText(g.nextStopText, "");
        Show(g.stopWindowPanel, false);
        Show(g.junctionPanel, false);
        g.nextJunctionDistance = -1.0f;
        return;
    }
    // The junction panel goes first because StopWindow looks at whether it is showing to choose
    // its own height. The front is half a locomotive ahead of the projected position and the rear
    // half a locomotive behind it.
    JunctionPanel(g, *s + locoHalf_);
    StopLabel(g, *s + locoHalf_, *s - locoHalf_);
}

// The front decides entry and the rear decides exit. For a window from 100 to 150 and a half
// length of 2.5, a centre at 97 is Ahead, 98 is Inside, and 153 is Passed because the rear is at
// 150.5.
Guidance::Place Guidance::Where(const Window& w, float front, float rear) {
    if (front < w.s0) return Place::Ahead;
    return rear <= w.s1 ? Place::Inside : Place::Passed;
}

// Picks up to three windows in one pass: at is a used stop the train is standing in, next is the
// first unused one not yet passed, and shown is what the label and the bar describe. shown may be
// a stop just missed while next already points further on.
void Guidance::StopLabel(Gameplay_Script_Handler& g, float front, float rear) {
    const Window* shown = nullptr;
    const Window* next = nullptr;
    const Window* at = nullptr;
    for (const Window& w : windows_) {
        if (!w.volume) continue;
        if (Taken(*w.volume)) {
            // The stop the train stands at for its boarding.
            if (!w.final && Where(w, front, rear) == Place::Inside) at = &w;
            continue;
        }
        if (Where(w, front, rear) == Place::Passed) {
            // A platform run past without stopping is named as passed for a while, then left behind.
            if (!shown && rear - w.s1 < kPassedShownFor) shown = &w;
            continue;
        }
        next = &w;
        if (!shown) shown = &w;
        break;
    }
    // Measured to next rather than shown, so it already counts toward the following stop while the
    // label says PASSED. It is 0 inside a window and -1 when no stop is left.
    g.nextStopDistance = next ? std::max(0.0f, next->s0 - front) : -1.0f;
    // Until the doors close there (the driving buttons come back), the label names the stop.
    if (at && !(g.gp_1 && g.gp_1->activeSelf())) {
        SetText(g.nextStopText, "AT " + (at->name.empty() ? std::string("THE STOP") : at->name));
        // Clearing shown makes StopWindow hide the bar while the train is boarding.
        shown = nullptr;
    } else if (!shown) {
        SetText(g.nextStopText, "");
    } else if (Where(*shown, front, rear) == Place::Passed) {
        SetText(g.nextStopText, "PASSED " + (shown->name.empty() ? std::string("THE STOP") : shown->name));
    } else {
        const std::string name = shown->name.empty() ? "" : shown->name + " ";
        SetText(g.nextStopText, std::string(shown->final ? "STATION " : "NEXT STOP ") + name +
                                    F0(std::max(0.0f, shown->s0 - front)) + " m");
    }
    StopWindow(g, shown, front, rear);
}

void Guidance::StopWindow(Gameplay_Script_Handler& g, const Window* w, float front, float rear) {
    g.stopWindowShare = 0.0f;
    // The difference turns negative once the front is inside or beyond the window, so this test
    // also keeps the panel up for those two states.
    const bool near = w && w->s0 - front <= kWindowShownFrom;
    Show(g.stopWindowPanel, near);
    if (!near) return;
    if (g.stopWindowPanel)
        if (auto* rect = g.stopWindowPanel->GetComponent<tw::RectTransform>())
            rect->anchoredPosition.y =
                g.junctionPanel && g.junctionPanel->activeSelf() ? kPanelBelowJunctionY : kPanelY;
    // The lower bound of 1 m prevents a division by zero for a volume without a box, whose window
    // has no length.
    const float length = std::max(w->s1 - w->s0, 1.0f);
    // The share follows the front alone: at 125 in a window from 100 to 150 it is 0.5. It reaches
    // 1 at the far edge, while the train still counts as Inside until its rear has left.
    g.stopWindowShare = std::clamp((front - w->s0) / length, 0.0f, 1.0f);
    switch (Where(*w, front, rear)) {
        case Place::Ahead:
            SetFill(g.stopWindowFill, g.stopWindowShare, kFillAhead);
            SetText(g.stopWindowText, "STOPPING WINDOW " + F0(w->s0 - front) + " m AHEAD");
            break;
        case Place::Inside:
            SetFill(g.stopWindowFill, g.stopWindowShare, kFillInside);
            SetText(g.stopWindowText, g.displayedSpeed() < kStandingReadout
                                          ? "IN THE WINDOW"
                                          : "IN THE WINDOW: BRAKE TO A STOP");
            break;
        case Place::Passed:
            SetFill(g.stopWindowFill, 1.0f, kFillPassed);
            SetText(g.stopWindowText, "WINDOW PASSED");
            break;
    }
}

void Guidance::JunctionPanel(Gameplay_Script_Handler& g, float front) {
    const Junction* j = nullptr;
    // The list is sorted, so the first junction at or beyond the front is the nearest. Once the
    // front passes a junction's start, the panel turns to the following one.
    for (const Junction& x : junctions_)
        if (x.s >= front) {
            j = &x;
            break;
        }
    g.nextJunctionDistance = j ? j->s - front : -1.0f;
    const bool near = j && g.nextJunctionDistance <= kJunctionShownFrom;
    Show(g.junctionPanel, near);
    if (!near) return;
    const float lever = g._hud && g._hud->leftRight_scroll ? g._hud->leftRight_scroll->value : 0.5f;
    // The indexes match the order of offered and junctionChoices: 0 left, 1 straight, 2 right.
    // Only exactly 0.5 means straight, so 0.3 gives 0 and 0.7 gives 2; without a HUD lever 0.5 is
    // assumed.
    const int set = lever < 0.5f ? 0 : lever > 0.5f ? 2 : 1;
    const bool offered[3] = {j->left, j->straight, j->right};
    for (int i = 0; i < 3 && i < int(g.junctionChoices.size()); ++i) {
        tw::GameObject* pill = g.junctionChoices[std::size_t(i)].get();
        Show(pill, offered[i]);
        if (auto* image = pill ? pill->GetComponent<tw::UiImage>() : nullptr)
            image->color = i == set ? kChoiceSet : kChoiceOther;
    }
    // The lever may point to a choice this junction lacks. Its pill is then hidden, so the text
    // has to say so.
    SetText(g.junctionText,
            "JUNCTION " + F0(g.nextJunctionDistance) + " m" + (offered[set] ? "" : ": NO LINE THAT WAY"));
}

bool Guidance::LeftBehind(const Gameplay_Script_Handler& g, tw::GameObject& stop) const {
    // A stop the train ran past without stopping: behind the locomotive and clear of its volume, so the
    // label moves on rather than counting the way back to it.
    if (!g.player) return false;
    const tw::Transform* loco = g.player->transform();
    const glm::vec3 toStop = stop.transform()->position() - loco->position();
    float reach = 0.0f;
    if (auto* box = stop.GetComponent<tw::BoxCollider>()) {
        const glm::vec3 extent = box->size * stop.transform()->lossyScale();
        reach = 0.5f * std::max({extent.x, extent.y, extent.z});
    }
    // A negative dot product means the stop lies behind the locomotive. The distance must also
    // exceed half the longest box edge plus 20: a box 60 long is left behind beyond 50.
    return glm::dot(loco->forward(), toStop) < 0.0f && glm::length(toStop) > reach + 20.0f;
}

// Takes the first stop, in the order the world returns them, that is neither used nor left behind,
// which need not be the nearest. When none remains it aims at the final station. The distance runs
// straight between the two object positions, so on a curve it is shorter than the track.
void Guidance::StraightLineLabel(Gameplay_Script_Handler& g) {
    tw::GameObject* target = nullptr;
    bool final = false;
    for (tw::GameObject* stop : g.world()->FindGameObjectsWithTag("Train_Stop"))
        if (!Taken(*stop) && !LeftBehind(g, *stop)) {
            target = stop;
            break;
        }
    if (!target) {
        target = g.world()->FindWithTag("LevelComplete_Call");
        final = true;
    }
    if (!target || !g.player) {
        g.nextStopDistance = -1.0f;
        SetText(g.nextStopText, "");
        return;
    }
    g.nextStopDistance = glm::distance(g.player->transform()->position(), target->transform()->position());
    SetText(g.nextStopText, std::string(final ? "STATION " : "NEXT STOP ") + F0(g.nextStopDistance) + " m");
}

}  // namespace game::gameplay
