#include "level/route/route_items.h"

#include <map>
#include <utility>

namespace game::route {
namespace {

struct Registry {
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, ItemBuilder, std::less<>> owners;
    std::map<std::string, ItemBuilder, std::less<>> standIns;
    std::vector<TrainDecorator> decorators;
};

// Built on first call, so static initialisers elsewhere can register in whatever order they run.
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

ItemBuilder RouteItems::Register(const std::string& kind, ItemBuilder builder) {
    ItemBuilder previous;
    auto& slot = Reg().owners[kind];
    std::swap(previous, slot);
    slot = std::move(builder);
    return previous;
}

void RouteItems::RegisterStandIn(const std::string& kind, ItemBuilder builder) {
    Reg().standIns[kind] = std::move(builder);
}

const ItemBuilder* RouteItems::Find(std::string_view kind) {
    auto& r = Reg();
    // The returned pointer aims into the map node: adding other kinds keeps it valid, erasing this
    // one doesn't.
    if (auto it = r.owners.find(kind); it != r.owners.end()) return &it->second;
    if (auto it = r.standIns.find(kind); it != r.standIns.end()) return &it->second;
    return nullptr;
}

bool RouteItems::HasOwner(std::string_view kind) {
    return Reg().owners.find(kind) != Reg().owners.end();
}

void RouteItems::Unregister(std::string_view kind) {
    auto& owners = Reg().owners;
    if (auto it = owners.find(kind); it != owners.end()) owners.erase(it);
}

void AddTrainDecorator(TrainDecorator decorator) {
    Reg().decorators.push_back(std::move(decorator));
}

// Returns the live vector, so adding a decorator while iterating can invalidate the loop.
const std::vector<TrainDecorator>& TrainDecorators() {
    return Reg().decorators;
}

}  // namespace game::route
