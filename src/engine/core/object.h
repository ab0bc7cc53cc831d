// Objects addressed by weak generational handles.
//
// Every game object and component is an `Object` with an `ObjectId` (slot index + generation). Index 0 is
// the null id; a slot's generation grows when its object dies, so an id kept past its object's death
// resolves to nothing instead of dangling. `Ref<T>` is the only way game code holds on to another object:
// it reads as empty once its target has been destroyed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace tw {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    std::uint64_t Packed() const { return (std::uint64_t(generation) << 32) | index; }
    static ObjectId FromPacked(std::uint64_t v) { return {std::uint32_t(v), std::uint32_t(v >> 32)}; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};
static_assert(sizeof(ObjectId) == 8, "ids are passed by value and packed into 64 bits");

// Raised by dereferencing an empty reference or indexing past the end of a list, as the engine's managed
// counterpart would; every engine callback catches it, logs it and goes on with the next callback.
class NullReferenceError : public std::runtime_error {
public:
    NullReferenceError() : std::runtime_error("Object reference not set to an instance of an object") {}
};
class IndexOutOfRangeError : public std::out_of_range {
public:
    IndexOutOfRangeError() : std::out_of_range("Index was outside the bounds of the array.") {}
};

class Object;

namespace detail {
// The table behind every handle: slot i holds the live object of index i and the slot's generation.
// Read inline by Resolve (the hottest call of the engine); written only by object.cpp.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
extern ObjectSlot* g_objectSlots;
extern std::uint32_t g_objectSlotCount;
// Counters that move whenever something a cached lookup may rest on changes: an object dies (handles to
// it stop resolving), a transform marked with Transform::BumpEpochOnMove moves, a shared list is edited or
// replaced (SharedList). A cache stamped with their sum holds while the sum is unchanged, so a hot path can
// keep raw pointers and positions across steps and check them with one comparison.
struct LookupEpochs {
    std::uint64_t deaths = 1;
    std::uint64_t moves = 1;
    std::uint64_t lists = 1;
};
extern LookupEpochs g_lookupEpochs;
}  // namespace detail

// Moves on every death, watched move and shared-list change.
inline std::uint64_t LookupEpoch() {
    const detail::LookupEpochs& e = detail::g_lookupEpochs;
    return e.deaths + e.moves + e.lists;
}
// Moves on every death and watched move only: for caches of where objects are, not of what lists hold.
inline std::uint64_t PlacementEpoch() {
    const detail::LookupEpochs& e = detail::g_lookupEpochs;
    return e.deaths + e.moves;
}

class Object {
public:
    Object();
    // A copy is a new object with an id of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }

    // Resolves an id to its live object, or nullptr when it is null or stale. O(1).
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= detail::g_objectSlotCount) return nullptr;
        const detail::ObjectSlot& s = detail::g_objectSlots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // The live target, or nullptr once it is destroyed.
    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    // Throws NullReferenceError on an empty or dead reference.
    T* operator->() const {
        T* p = get();
        if (!p) throw NullReferenceError();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return id_; }
    // Only for the reflection layer, which checks the target's type before it calls this.
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

namespace detail {
[[noreturn]] void ThrowIndexOutOfRange();
}

// Bounds-checked element access that raises the engine's IndexOutOfRangeError. The throw lives out of line
// so that the check inlines into the hot loops that index this way.
template <class Vec>
inline auto& At(Vec& v, long long i) {
    if (i < 0 || static_cast<std::size_t>(i) >= v.size()) [[unlikely]]
        detail::ThrowIndexOutOfRange();
    return v[static_cast<std::size_t>(i)];
}

}  // namespace tw
