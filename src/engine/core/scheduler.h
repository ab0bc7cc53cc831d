// The scheduler of timed sequences (coroutines); calls by method name wait in the InvokeQueue.
//
// Waiting entries cost nothing per frame: timed waits sit in heaps ordered by wake time, and only the
// due ones are touched. Stale heap entries (of stopped coroutines or cancelled calls) are skipped by
// generation tokens. Owned by the World; everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/dary_heap.h"
#include "engine/core/object.h"

namespace tw {

class Component;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;

    // ---- coroutines
    // Runs the coroutine until its first wait; returns its id (null if it ended at once).
    CoroutineId Start(Component& owner, Coroutine co);
    CoroutineId StartHandle(Component& owner, Coroutine::Handle h);
    void Stop(CoroutineId id);
    void StopAllOf(const Component& owner);
    // Stops every coroutine of every component on the object (deactivation, destruction).
    void StopAllOnObject(ObjectId object);
    bool IsRunning(CoroutineId id) const;
    std::size_t RunningCount() const { return live_; }

    // Wait registration, called by the awaitables.
    void WaitScaled(CoroutineId id, double seconds);
    void WaitRealtime(CoroutineId id, double seconds);
    void WaitNextFrame(CoroutineId id);
    void WaitEndOfFrame(CoroutineId id);
    void WaitFixed(CoroutineId id);
    void WaitCondition(CoroutineId id, std::function<bool()> condition);
    // false when the target has already ended (the waiter then goes on at once).
    bool WaitFor(CoroutineId waiter, CoroutineId target);
    Component* OwnerOf(CoroutineId id) const;

    // ---- phases of the frame (called by the World)
    void RunFrameWaits();  // due scaled/real timers, next-frame waits, conditions
    void RunFixedWaits();  // after each fixed step
    void RunEndOfFrame();

private:
    struct Entry {
        Coroutine::Handle handle;
        Ref<Component> owner;
        ObjectId object;
        std::uint32_t generation = 1;
        std::uint32_t token = 0;  // grows with every wait; heap entries carry the one they were made for
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        bool hasWaiters = false;  // the waiters themselves are in waiters_, keyed by slot
    };
    struct Timed {
        double when;
        std::uint64_t seq;
        CoroutineId id;
        std::uint32_t token;
        bool operator>(const Timed& o) const { return when != o.when ? when > o.when : seq > o.seq; }
    };
    struct Condition {
        CoroutineId id;
        std::uint32_t token;
        std::function<bool()> condition;
    };
    template <class T>
    using MinHeap = QuadHeap<T, std::greater<T>>;

    Entry* Live(CoroutineId id);
    const Entry* Live(CoroutineId id) const;
    void Resume(CoroutineId id, std::uint32_t token);
    void Finish(CoroutineId id);
    void Release(CoroutineId id);
    std::uint32_t NextToken(CoroutineId id);

    World& world_;
    std::vector<Entry> entries_{Entry{}};
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::uint64_t seq_ = 0;
    static constexpr double kNearHorizon = 1.0;  // seconds
    MinHeap<Timed> scaled_, scaledFar_, realtime_;
    std::vector<Timed> nextFrame_, endOfFrame_, fixed_, due_;
    std::vector<Condition> conditions_;
    std::unordered_map<std::uint64_t, std::vector<CoroutineId>> byObject_;
    // Few coroutines wait for another; keeping their lists aside keeps the entry table small.
    std::unordered_map<std::uint32_t, std::vector<CoroutineId>> waiters_;
};

}  // namespace tw
