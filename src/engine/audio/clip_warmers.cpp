/*
 * Collects callbacks in a function-local static list, which is built on first use and so already
 * works during static initialisation.
 */
#include "engine/audio/clip_warmers.h"

namespace tw {
namespace {

std::vector<std::function<void()>>& List() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void ClipWarmers::Add(std::function<void()> warm) {
    List().push_back(std::move(warm));
}

const std::vector<std::function<void()>>& ClipWarmers::All() {
    return List();
}

}  // namespace tw
