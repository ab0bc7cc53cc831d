// Physics world benchmarks: a fixed step with moving trigger volumes among static scenery, closest-hit
// ray casts of the kinds the game makes, and the physics system's step under a fleet of trains.
//
// Scenery is laid out at a constant density (one collider per 25 square units, 0 to 4 units tall), so
// more colliders means a larger world, as a longer route would be. The "dense" step variant instead
// packs the colliders into the area of 2,000, which doubles the overlaps each trigger meets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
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

// The physics system under the walker benchmark's load without its walkers: T trains of a locomotive and
// three wagons (boxed kinematic bodies) running round loops at 10 units per second, each loop over eight
// ground slabs, and every locomotive casting a 30-unit ray ahead each step. Colliders register in the
// walker layout's order (slabs, wagons, locomotives) and vehicles move in it.
//
//   BM_SystemStepTrains/T/E  T trains; between steps, untimed, a sweep through E MiB of other memory
//                            stands in for the game's own work (64 is past the last-level cache, so the
//                            step then meets its data out of cache). Counters per step: physics_ms the
//                            system's step (collider sync, tree upkeep, trigger pairs), rays_ms the
//                            forward rays.
class Fleet {
public:
    explicit Fleet(int trains) : physics_(world_) {
        world_.AddSystem(&physics_);
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(trains))));
        for (int i = 0; i < trains; ++i) {
            const glm::vec3 corner((i % perRow) * 70.0f, 0.0f, (i / perRow) * 50.0f);
            centres_.push_back(corner + glm::vec3(20.0f, 0.0f, 10.0f));
            for (int t = 0; t < 8; ++t) {
                GameObject* slab = world_.CreateGameObject("railBlock");
                slab->transform()->SetPosition(corner +
                                               glm::vec3((t % 4) * 10.0f + 5.0f, 0, (t / 4) * 10.0f + 5.0f));
                auto* box = slab->AddComponent<BoxCollider>();
                box->center = {0.0f, -0.1f, 0.0f};
                box->size = {10.0f, 0.2f, 10.0f};
            }
        }
        // Wagons of every train first, then the locomotives, as the layout wakes them.
        for (int i = 0; i < trains; ++i)
            for (int w = 1; w <= 3; ++w) vehicles_.push_back({Vehicle(), i, -w * kSpacing});
        for (int i = 0; i < trains; ++i) vehicles_.push_back({Vehicle(), i, 0.0f});
        firstLoco_ = vehicles_.size() - static_cast<size_t>(trains);
        for (int i = 0; i < 50; ++i) Step(nullptr, nullptr);
    }

    // One step: vehicles move, locomotives probe ahead, then the physics system's step.
    void Step(double* physicsSeconds, double* raySeconds) {
        travelled_ += kTriggerSpeed * kStepSeconds;
        for (Car& c : vehicles_) {
            glm::vec3 at;
            float heading;
            OnLoop(travelled_ + c.lag, at, heading);
            Transform* t = c.object->transform();
            t->SetPosition(centres_[static_cast<size_t>(c.train)] + at);
            t->SetRotation(glm::angleAxis(heading, glm::vec3(0, 1, 0)));
        }
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        RaycastHit hit;
        for (size_t i = firstLoco_; i < vehicles_.size(); ++i) {
            Transform* t = vehicles_[i].object->transform();
            hits_ += Physics::Raycast(t->position(), t->forward(), hit, 30.0f);
        }
        const auto t1 = Clock::now();
        physics_.AfterFixedUpdate();
        const auto t2 = Clock::now();
        if (raySeconds) *raySeconds += std::chrono::duration<double>(t1 - t0).count();
        if (physicsSeconds) *physicsSeconds += std::chrono::duration<double>(t2 - t1).count();
    }

    // Reads `mib` MiB of other memory, as the rest of a frame would.
    void Evict(size_t mib) {
        const size_t words = std::min(sweep_.size(), mib << 17);
        for (size_t i = 0; i < words; i += 8) sweepSum_ += sweep_[i];
        benchmark::DoNotOptimize(sweepSum_);
    }

    size_t hits() const { return hits_; }

private:
    // The loop: two straights of kStraight joined by half circles of kRadius, run anticlockwise.
    static constexpr float kRadius = 5.0f;
    static constexpr float kStraight = 20.0f;
    static constexpr float kHalfTurn = 3.14159265f * kRadius;
    static constexpr float kSpacing = 5.5f;  // arc length between a train's vehicles

    struct Car {
        GameObject* object;
        int train;
        float lag;  // arc length behind the locomotive
    };

    // Position (rail height) and heading (radians about +Y, 0 facing +Z) at arc length s on the loop.
    static void OnLoop(float s, glm::vec3& at, float& heading) {
        constexpr float kPerimeter = 2.0f * (kStraight + kHalfTurn);
        s = std::fmod(s, kPerimeter);
        if (s < 0.0f) s += kPerimeter;
        constexpr float h = 0.5f * kStraight;
        if (s < kStraight) {  // along +X at z = -R
            at = {-h + s, 0.37f, -kRadius};
            heading = 1.5707963f;
        } else if ((s -= kStraight) < kHalfTurn) {  // round the +X end
            const float a = s / kRadius;
            at = {h + kRadius * std::sin(a), 0.37f, -kRadius * std::cos(a)};
            heading = 1.5707963f - a;
        } else if ((s -= kHalfTurn) < kStraight) {  // along -X at z = +R
            at = {h - s, 0.37f, kRadius};
            heading = -1.5707963f;
        } else {  // round the -X end
            const float a = (s - kStraight) / kRadius;
            at = {-h - kRadius * std::sin(a), 0.37f, kRadius * std::cos(a)};
            heading = -1.5707963f - a;
        }
    }

    GameObject* Vehicle() {
        GameObject* g = world_.CreateGameObject("trainVehicle");
        auto* box = g->AddComponent<BoxCollider>();
        box->center = {0.0f, 1.5f, 0.0f};
        box->size = {2.6f, 3.4f, 5.0f};
        g->AddComponent<Rigidbody>()->isKinematic = true;
        return g;
    }

    World world_;
    PhysicsSystem physics_;
    std::vector<glm::vec3> centres_;
    std::vector<Car> vehicles_;
    size_t firstLoco_ = 0;
    float travelled_ = 0.0f;
    size_t hits_ = 0;
    std::vector<uint64_t> sweep_ = std::vector<uint64_t>(64u << 17, 1);  // 64 MiB
    uint64_t sweepSum_ = 0;
};

void BM_SystemStepTrains(benchmark::State& state) {
    Fleet fleet(static_cast<int>(state.range(0)));
    double physicsSeconds = 0, raySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fleet.Evict(static_cast<size_t>(state.range(1)));
        state.ResumeTiming();
        fleet.Step(&physicsSeconds, &raySeconds);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["physics_ms"] = physicsSeconds / steps * 1e3;
    state.counters["rays_ms"] = raySeconds / steps * 1e3;
    state.counters["hits/step"] = static_cast<double>(fleet.hits()) / steps;
}

BENCHMARK(BM_SystemStepTrains)
    ->Args({1000, 0})
    ->Args({1000, 8})
    ->Args({1000, 64})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
