#include "engine/core/object.h"

namespace tw {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero index always reads as null.
struct Table {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeList;
};

Table& TheTable() {
    static Table table;
    return table;
}

ObjectId Allocate(Object* o) {
    Table& t = TheTable();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = o;
    return ObjectId{index, t.slots[index].generation};
}

}  // namespace

Object::Object() : id_(Allocate(this)) {}
Object::Object(const Object&) : id_(Allocate(this)) {}

Object::~Object() {
    Table& t = TheTable();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    t.freeList.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    const Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace tw
