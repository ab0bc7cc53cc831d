// Physics world benchmarks: a fixed step with moving trigger volumes among static scenery, and
// closest-hit ray casts of the kinds the game makes.
//
// Scenery is laid out at a constant density (one collider per 25 square units, 0 to 4 units tall), so
// more colliders means a larger world, as a longer route would be. The "dense" step variant instead
// packs the colliders into the area of 2,000, which doubles the overlaps each trigger meets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using namespace tw;

constexpr float kAreaPerCollider = 25.0f;
constexpr float kStepSeconds = 0.02f;
constexpr float kTriggerSpeed = 10.0f;  // world units per second, a fast train

struct Scene {
    PhysicsWorld world;
    float extent = 0;  // scenery spans [-extent, extent] on x and z
};

void AddScenery(Scene& s, int count, float areaOf, std::mt19937& rng) {
    s.extent = 0.5f * std::sqrt(areaOf * kAreaPerCollider);
    std::uniform_real_distribution<float> pos(-s.extent, s.extent), size(0.25f, 1.5f), unit(0, 1);
    for (int i = 0; i < count; ++i) {
        ProxyDesc d;
        const float roll = unit(rng);
        if (roll < 0.1f) {
            d.shape.type = ShapeType::Sphere;
            d.shape.radius = size(rng);
        } else {
            d.shape.halfExtents = {size(rng), size(rng), size(rng)};
            d.isTrigger = roll > 0.8f;  // route volumes: boards, signals, stops
        }
        d.position = {pos(rng), unit(rng) * 4.0f, pos(rng)};
        d.rotation = glm::angleAxis(unit(rng) * 6.2832f, glm::vec3(0, 1, 0));
        d.userData = static_cast<uint64_t>(i) + 1;
        s.world.Add(d);
    }
}

struct Mover {
    ProxyId id;
    glm::vec3 position;
    glm::vec3 velocity;
    float yaw;
};

std::vector<Mover> AddMovers(Scene& s, int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-s.extent, s.extent), unit(0, 1);
    std::vector<Mover> movers;
    for (int i = 0; i < count; ++i) {
        ProxyDesc d;
        d.shape.halfExtents = {0.8f, 1.0f, 2.5f};  // a rail vehicle's trigger volume
        d.isTrigger = true;
        d.hasRigidbody = true;
        d.position = {pos(rng), 1.0f, pos(rng)};
        const float heading = unit(rng) * 6.2832f;
        d.rotation = glm::angleAxis(heading, glm::vec3(0, 1, 0));
        d.userData = 1000000 + static_cast<uint64_t>(i);
        const glm::vec3 v = kTriggerSpeed * glm::vec3(std::sin(heading), 0, std::cos(heading));
        movers.push_back({s.world.Add(d), d.position, v, heading});
    }
    return movers;
}

void MoveAll(Scene& s, std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.position += m.velocity * kStepSeconds;
        if (std::fabs(m.position.x) > s.extent) m.velocity.x = -m.velocity.x;
        if (std::fabs(m.position.z) > s.extent) m.velocity.z = -m.velocity.z;
        m.yaw += 0.01f;  // trains turn along curves
        s.world.SetPose(m.id, m.position, glm::angleAxis(m.yaw, glm::vec3(0, 1, 0)), glm::vec3(1));
    }
}

void RunStep(benchmark::State& state, bool dense) {
    const int colliders = static_cast<int>(state.range(0));
    std::mt19937 rng(42);
    Scene s;
    AddScenery(s, colliders, dense ? 2000.0f : static_cast<float>(colliders), rng);
    std::vector<Mover> movers = AddMovers(s, 200, rng);
    for (int i = 0; i < 50; ++i) {  // reach a steady state of pairs
        MoveAll(s, movers);
        s.world.Step();
    }
    size_t events = 0;
    for (auto _ : state) {
        MoveAll(s, movers);
        const std::vector<TriggerEvent>& e = s.world.Step();
        events += e.size();
        benchmark::DoNotOptimize(e.data());
    }
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}

// 200 moving trigger volumes with rigidbodies: pose updates plus the step, as one fixed step costs.
void BM_StepMovingTriggers(benchmark::State& state) {
    RunStep(state, false);
}
void BM_StepMovingTriggersDense(benchmark::State& state) {
    RunStep(state, true);
}

BENCHMARK(BM_StepMovingTriggers)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMovingTriggersDense)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

enum class RayKind { Forward30, DownInfinite, CameraClick };

// One closest-hit ray per iteration, cycling through a fixed set of 4,096 rays of one kind.
void BM_RaycastClosest(benchmark::State& state) {
    const auto kind = static_cast<RayKind>(state.range(0));
    std::mt19937 rng(7);
    Scene s;
    AddScenery(s, 10000, 10000.0f, rng);
    s.world.Step();  // the first fixed step after loading, which settles the scenery's tree
    std::uniform_real_distribution<float> pos(-s.extent, s.extent), unit(0, 1);
    struct Query {
        glm::vec3 origin, direction;
        float maxDistance;
    };
    std::vector<Query> rays;
    for (int i = 0; i < 4096; ++i) {
        const float heading = unit(rng) * 6.2832f;
        switch (kind) {
            case RayKind::Forward30:  // a train's probe ahead
                rays.push_back(
                    {{pos(rng), 1.0f, pos(rng)}, {std::sin(heading), 0, std::cos(heading)}, 30.0f});
                break;
            case RayKind::DownInfinite:  // the probe for the block under a train
                rays.push_back({{pos(rng), 1.0f, pos(rng)}, {0, -1, 0}, kInfiniteDistance});
                break;
            case RayKind::CameraClick:  // a pointer ray from a camera above the layout
                rays.push_back({{pos(rng), 40.0f, pos(rng)},
                                glm::normalize(glm::vec3(std::sin(heading), -2.0f, std::cos(heading))),
                                kInfiniteDistance});
                break;
        }
    }
    size_t i = 0;
    size_t hits = 0;
    for (auto _ : state) {
        const Query& q = rays[i++ & 4095];
        const auto hit = s.world.Raycast(q.origin, q.direction, q.maxDistance, true, 0);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RaycastClosest)
    ->ArgName("kind")
    ->Arg(static_cast<int>(RayKind::Forward30))
    ->Arg(static_cast<int>(RayKind::DownInfinite))
    ->Arg(static_cast<int>(RayKind::CameraClick))
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
