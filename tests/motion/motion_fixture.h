// A headless runtime with the rail-motion content, and helpers to lay blocks on a grid, put trains on them
// and step physics exactly (one 0.02 s fixed step per frame).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "content/models/model_dimensions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "motion/path_nodes.h"
#include "motion/spline_walker.h"
#include "motion/track_parts.h"

namespace motiontest {

using namespace Vantor::Trackwright;
using tw::GameObject;

struct Train {
    GameObject* loco = nullptr;
    std::vector<GameObject*> wagons;
    SplineWalker* walker() const { return loco->GetComponent<SplineWalker>(); }
};

class MotionTest : public ::testing::Test {
protected:
    MotionTest() : rt(tw::RuntimeOptions{.persistentPrefs = false}) {
        rt.Boot();
        tw::Log::SetEcho(std::getenv("MOTION_TEST_ECHO") != nullptr);
        tw::Log::Clear();
    }

    tw::World& world() { return rt.world(); }

    // A copy of the part's block template on tile (col, row), named "railBlock_" + a running number unless a
    // name is given.
    GameObject* Lay(std::string_view part, int col, int row, std::string name = "") {
        GameObject* tmpl = world().templates().Find(parts::BlockTemplatePath(part));
        EXPECT_NE(tmpl, nullptr) << part;
        if (!tmpl) return nullptr;
        GameObject* g = world().Instantiate(*tmpl, Tile(col, row), tmpl->transform()->rotation());
        g->name = name.empty() ? "railBlock_" + std::to_string(blocks_++) : name;
        return g;
    }
    static glm::vec3 Tile(int col, int row) { return {col * game::kTilePitch, 0.0f, row * game::kTilePitch}; }

    // A locomotive with `wagons` wagons at the marks of a train start block; wagons are activated first, as
    // the track builder does.
    Train TrainOn(GameObject* startBlock, int wagons, std::string name = "trainLocomotor_0") {
        Train t;
        auto at = [&](std::string_view mark) { return startBlock->transform()->Find(mark); };
        GameObject* locoTmpl = world().templates().Find(parts::kLocomotiveTemplate);
        GameObject* wagonTmpl = world().templates().Find(parts::kWagonTemplate);
        tw::Transform* lm = at(parts::kLocomotiveMark);
        t.loco = world().Instantiate(*locoTmpl, lm->position(), lm->rotation());
        t.loco->name = name;
        for (int i = 0; i < wagons; ++i) {
            tw::Transform* wm = at(parts::kWagonMarks[std::size_t(i)]);
            GameObject* w = world().Instantiate(*wagonTmpl, wm->position(), wm->rotation());
            w->name = name + "_vagon_" + std::to_string(i);
            auto* ww = w->GetComponent<SplineWalker>();
            ww->theLocomotor = t.loco;
            ww->isLastVagon = i + 1 == wagons;
            t.wagons.push_back(w);
        }
        for (GameObject* w : t.wagons) w->SetActive(true);
        t.loco->SetActive(true);
        return t;
    }

    // A container made by hand: object `name` tagged "railComponent" with waypoints at `points` (world).
    pathNodes* Route(const std::vector<glm::vec3>& points, const std::string& name = "route") {
        GameObject* c = world().CreateGameObject(name);
        c->SetTag("railComponent");
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* n = world().CreateGameObject(NodeName(int(i)), c->transform());
            n->transform()->SetPosition(points[i]);
            n->AddComponent<bNode>();
        }
        return c->AddComponent<pathNodes>();
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world().Frame(0.02);
    }
    void Seconds(double s) { Step(int(std::lround(s / 0.02))); }
    // Steps until `done` holds, at most `maxSeconds`; false on timeout.
    template <class F>
    bool StepUntil(F done, double maxSeconds = 120.0) {
        for (int i = 0; i < int(maxSeconds / 0.02); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    static std::string RootName(const tw::Ref<GameObject>& g) {
        return g ? g->transform()->root()->gameObject()->name : std::string("(none)");
    }

    tw::Runtime rt;

private:
    int blocks_ = 0;
};

}  // namespace motiontest
