#include "engine/core/object.h"

namespace tw {
namespace detail {
ObjectSlot* g_objectSlots = nullptr;
std::uint32_t g_objectSlotCount = 0;
LookupEpochs g_lookupEpochs;
}  // namespace detail

namespace {

// Slot 0 is never handed out, so a zero index always reads as null. The table is never freed: objects
// may die during static destruction, after any destructor of this file would have run.
struct Table {
    std::vector<detail::ObjectSlot> slots{detail::ObjectSlot{}};
    std::vector<std::uint32_t> freeList;
};

Table& TheTable() {
    static Table* table = new Table();
    return *table;
}

void Publish(Table& t) {
    detail::g_objectSlots = t.slots.data();
    detail::g_objectSlotCount = std::uint32_t(t.slots.size());
}

ObjectId Allocate(Object* o) {
    Table& t = TheTable();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(detail::ObjectSlot{});
    }
    t.slots[index].object = o;
    Publish(t);
    return ObjectId{index, t.slots[index].generation};
}

}  // namespace

Object::Object() : id_(Allocate(this)) {}
Object::Object(const Object&) : id_(Allocate(this)) {}

Object::~Object() {
    Table& t = TheTable();
    detail::ObjectSlot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    ++detail::g_lookupEpochs.deaths;
    t.freeList.push_back(id_.index);
}

void detail::ThrowIndexOutOfRange() {
    throw IndexOutOfRangeError();
}

}  // namespace tw
