// SharedList<T>: a list with the value semantics of std::vector whose copies share one buffer until one of
// them is changed (copy on write).
//
// For lists that many components gather alike from the same scene (every waypoint, every rail block): a
// thousand copies of one list then cost one buffer, and reading them touches the same memory. Reads never
// copy; every change goes through a member that first gives this list a buffer of its own.
//
// Every change and every assignment moves the lookup epoch (tw::LookupEpoch) and gives the list a new
// revision, so that a cache of what a list held, stamped with either, stays exact.
//
// Not thread-safe: copies of one list belong to one thread, like the objects that hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace tw {

template <class T>
class SharedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    SharedList() = default;
    SharedList(std::vector<T> items)
        : items_(items.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(items))),
          revision_(NextRevision()) {}
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}
    SharedList(const SharedList&) = default;
    SharedList(SharedList&&) noexcept = default;
    SharedList& operator=(const SharedList& other) {
        items_ = other.items_;
        revision_ = NextRevision();
        return *this;
    }
    SharedList& operator=(SharedList&& other) noexcept {
        items_ = std::move(other.items_);
        revision_ = NextRevision();
        return *this;
    }

    // Changes with every change or assignment of this list, to a value no other change of any list has
    // had; a copy keeps it until one of the two changes. A cache of what the list held keeps it to tell.
    std::uint64_t revision() const { return revision_; }

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Element i, unchecked (tw::At checks).
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T& front() const { return items_->front(); }
    const T& back() const { return items_->back(); }
    const_iterator begin() const { return items_ ? items_->cbegin() : Empty().cbegin(); }
    const_iterator end() const { return items_ ? items_->cend() : Empty().cend(); }
    // The elements as a vector, for code that takes one; valid until this list changes.
    const std::vector<T>& items() const { return items_ ? *items_ : Empty(); }

    // Changes: each detaches this list from its copies first.
    void Set(std::size_t i, T value) { Edit()[i] = std::move(value); }
    void push_back(T value) { Edit().push_back(std::move(value)); }
    template <class... A>
    T& emplace_back(A&&... args) {
        return Edit().emplace_back(std::forward<A>(args)...);
    }
    void resize(std::size_t n) { Edit().resize(n); }
    void clear() {
        revision_ = NextRevision();
        items_.reset();
    }
    // The buffer of this list alone, for changes made right away: a cache stamped after this call would not
    // see later ones. Valid until this list is copied or assigned.
    std::vector<T>& Edit() {
        revision_ = NextRevision();
        if (!items_) {
            items_ = std::make_shared<std::vector<T>>();
        } else if (items_.use_count() > 1) {
            items_ = std::make_shared<std::vector<T>>(*items_);
        }
        return *items_;
    }

    // True when both lists read the same buffer (then they are equal).
    bool SharesWith(const SharedList& other) const { return items_ && items_ == other.items_; }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        return a.items_ == b.items_ || a.items() == b.items();
    }

private:
    static std::uint64_t NextRevision() { return ++detail::g_lookupEpochs.lists; }
    static const std::vector<T>& Empty() {
        static const std::vector<T> none;
        return none;
    }

    std::shared_ptr<std::vector<T>> items_;
    std::uint64_t revision_ = 0;
};

}  // namespace tw
