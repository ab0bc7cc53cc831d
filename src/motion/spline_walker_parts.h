// What the two source files of the walker share (spline_walker.cpp: the step; spline_walker_creation.cpp:
// gathering the rail data and the start). Private to them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"

namespace Vantor::Trackwright::detail {

inline tw::GameObject* RootOf(const tw::GameObject* g) {
    return g->transform()->root()->gameObject();
}

// `p`, or a NullReferenceError.
template <class T>
T* Need(T* p) {
    if (!p) throw tw::NullReferenceError();
    return p;
}

// FingerprintOf(nodes), worked out once for the list most recently gathered by any walker (which most
// walkers hold) and afresh for any other.
std::uint64_t GatheredNodesFingerprint(const std::vector<tw::Ref<tw::GameObject>>& nodes);

}  // namespace Vantor::Trackwright::detail
