/*
 * Reads or changes a number in a live component, given only the names of its type and field. Both
 * public functions go through one lookup, which walks the world's objects and yields the field's
 * address with its type descriptor; a failed lookup carries a null address, which they turn into
 * nullopt or false.
 */
#include "app/drive/registered_field.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace app::drive {
using namespace tw;

namespace {

struct FieldAt {
    const TypeDesc* type = nullptr;
    void* address = nullptr;
};

FieldAt Locate(World& world, std::string_view type, std::string_view field) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) return {};
    for (GameObject* g : world.AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->components()) {
            if (!c->enabled() || !info->isInstance(c.get())) continue;
            const TypeInfo* owner = nullptr;
            const FieldDesc* f = info->FindField(field, &owner);
            // The field is sought on the registered type, not on the component, so a miss would
            // repeat for later components and ends the search.
            if (!f || !f->type || !f->type->get || !f->type->set) return {};
            return {f->type, f->access(owner->self(c.get()))};
        }
    }
    return {};
}

}  // namespace

std::optional<std::int64_t> RegisteredInt(World& world, std::string_view type, std::string_view field) {
    const FieldAt at = Locate(world, type, field);
    if (!at.address) return std::nullopt;
    const Value v = at.type->get(at.address);
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    return std::nullopt;
}

bool AddToRegisteredNumber(World& world, std::string_view type, std::string_view field, double delta) {
    const FieldAt at = Locate(world, type, field);
    if (!at.address) return false;
    const Value v = at.type->get(at.address);
    if (const auto* d = std::get_if<double>(&v)) return at.type->set(at.address, Value(*d + delta));
    // A whole number stays one: the sum is made in double and cut toward zero, so 10 plus 0.75 is
    // stored as 10.
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return at.type->set(at.address, Value(std::int64_t(double(*n) + delta)));
    return false;
}

}  // namespace app::drive
