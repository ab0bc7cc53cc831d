/*
 * Schedules reflected methods by name and runs them once the world's clock reaches their time.
 * Each call has a key to its record in invocations_, is listed under its target's packed id in
 * byTarget_, and is timed by a heap entry that carries just the key. Cancelling erases the record
 * but leaves the heap entry, which Call later drops when it finds no record; keys are not reused,
 * so a stale entry cannot reach a newer call.
 */
#include "engine/core/invoke_queue.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw {

void InvokeQueue::Invoke(Component& target, std::string method, double delay, double repeatRate) {
    std::uint64_t key = nextInvocation_++;
    double when = world_.clock().time + std::max(0.0, delay);
    Invocation inv{Ref<Component>(&target), target.id().Packed(), std::move(method), when, repeatRate};
    invocations_.emplace(key, std::move(inv));
    byTarget_[target.id().Packed()].push_back(key);
    heap_.push(Timed{when, seq_++, key});
}

void InvokeQueue::RunDue() {
    const double now = world_.clock().time;
    while (!heap_.empty() && heap_.top().when <= now + 1e-9) {
        Timed t = heap_.top();
        heap_.pop();
        Call(t.invocation);
    }
}

void InvokeQueue::Call(std::uint64_t key) {
    auto it = invocations_.find(key);
    if (it == invocations_.end()) return;
    Component* c = it->second.target.get();
    // Copied because a one-shot's record is erased below, before the name is needed for logging.
    std::string method = it->second.method;
    if (!c) {
        invocations_.erase(it);
        return;
    }
    const TypeInfo* info = c->typeInfo();
    const MethodDesc* m = nullptr;
    if (info)
        for (const MethodDesc* cand : info->FindMethods(method))
            if (cand->params.empty()) {
                m = cand;
                break;
            }
    // Repeat bookkeeping before the call, so the called method may cancel itself.
    if (it->second.rate > 0) {
        it->second.when += it->second.rate;
        heap_.push(Timed{it->second.when, seq_++, key});
    } else {
        auto& list = byTarget_[it->second.targetKey];
        list.erase(std::remove(list.begin(), list.end(), key), list.end());
        invocations_.erase(it);
    }
    // A repeat is already requeued by now, so a name that doesn't resolve logs again each period.
    if (!m) {
        Log::Error("Trying to Invoke method: " + (info ? info->name : std::string("?")) + "." + method +
                   " couldn't be called.");
        return;
    }
    // A std::exception stops here, so the remaining due calls still run.
    try {
        m->invoke(*c, {});
    } catch (const std::exception& ex) {
        LogHookError(c, method.c_str(), ex.what());
    }
}

void InvokeQueue::CancelInvoke(const Component& target) {
    auto it = byTarget_.find(target.id().Packed());
    if (it == byTarget_.end()) return;
    for (std::uint64_t key : it->second) invocations_.erase(key);
    byTarget_.erase(it);
}

void InvokeQueue::CancelInvoke(const Component& target, std::string_view method) {
    auto it = byTarget_.find(target.id().Packed());
    if (it == byTarget_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](std::uint64_t key) {
                                  auto inv = invocations_.find(key);
                                  if (inv == invocations_.end()) return true;
                                  if (inv->second.method != method) return false;
                                  invocations_.erase(inv);
                                  return true;
                              }),
               list.end());
}

// A one-shot that has run can leave an empty list behind, so finding the entry is not enough.
bool InvokeQueue::IsInvoking(const Component& target) const {
    auto it = byTarget_.find(target.id().Packed());
    return it != byTarget_.end() && !it->second.empty();
}

bool InvokeQueue::IsInvoking(const Component& target, std::string_view method) const {
    auto it = byTarget_.find(target.id().Packed());
    if (it == byTarget_.end()) return false;
    for (std::uint64_t key : it->second) {
        auto inv = invocations_.find(key);
        if (inv != invocations_.end() && inv->second.method == method) return true;
    }
    return false;
}

}  // namespace tw
