// Small helpers that the walker's two files (spline_walker.cpp, spline_walker_blocks.cpp) share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "motion/object_helpers.h"

namespace Vantor::Trackwright::walker_detail {

using game::Contains;

inline tw::GameObject* RootOf(const tw::GameObject* g) {
    return g->transform()->root()->gameObject();
}

// `p`, or a NullReferenceError where the scene left the reference empty (the physics step logs it).
template <class T>
T* Need(T* p) {
    if (!p) throw tw::NullReferenceError();
    return p;
}

// FingerprintOf(nodes), worked out once for the list most recently gathered by any walker (which most
// walkers hold) and afresh for any other (defined in spline_walker.cpp, beside that list).
std::uint64_t GatheredNodesFingerprint(const std::vector<tw::Ref<tw::GameObject>>& nodes);

}  // namespace Vantor::Trackwright::walker_detail
