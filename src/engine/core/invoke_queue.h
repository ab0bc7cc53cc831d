// Calls by method name (Invoke, InvokeRepeating) in scaled time: the named-call queue of the frame loop.
//
// A call names a parameterless reflected method of its target; it is looked up when it comes due, so a
// name that no longer resolves logs an error then. Due calls run in order of time and then of scheduling.
// Owned by the World; everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/dary_heap.h"
#include "engine/core/object.h"

namespace tw {

class Component;
class World;

class InvokeQueue {
public:
    explicit InvokeQueue(World& world) : world_(world) {}
    InvokeQueue(const InvokeQueue&) = delete;

    // Calls `method` of `target` after `delay` seconds, then every `repeatRate` seconds when it is > 0.
    void Invoke(Component& target, std::string method, double delay, double repeatRate);
    void CancelInvoke(const Component& target);
    void CancelInvoke(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target) const;
    bool IsInvoking(const Component& target, std::string_view method) const;

    // Runs every call due by the world's scaled time (called by the World once a frame).
    void RunDue();

private:
    struct Invocation {
        Ref<Component> target;
        std::uint64_t targetKey;
        std::string method;
        double when;
        double rate;  // <= 0: once
    };
    struct Timed {
        double when;
        std::uint64_t seq;
        std::uint64_t invocation;
        bool operator>(const Timed& o) const { return when != o.when ? when > o.when : seq > o.seq; }
    };

    void Call(std::uint64_t key);

    World& world_;
    std::uint64_t seq_ = 0;
    std::uint64_t nextInvocation_ = 1;
    std::unordered_map<std::uint64_t, Invocation> invocations_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byTarget_;
    QuadHeap<Timed, std::greater<Timed>> heap_;
};

}  // namespace tw
