// A 4-ary min-heap: half the levels of a binary heap, and the four children of a node share a cache
// line or two, which is what the scheduler's timer queues spend their time on.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tw {

// `Greater(a, b)` is true when a sorts after b (std::greater semantics, as for std::priority_queue).
template <class T, class Greater>
class QuadHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const T& top() const { return items_.front(); }

    void push(T value) {
        items_.push_back(std::move(value));
        std::size_t i = items_.size() - 1;
        while (i > 0) {
            std::size_t parent = (i - 1) / 4;
            if (!greater_(items_[parent], items_[i])) break;
            std::swap(items_[parent], items_[i]);
            i = parent;
        }
    }

    void pop() {
        items_.front() = std::move(items_.back());
        items_.pop_back();
        const std::size_t n = items_.size();
        std::size_t i = 0;
        for (;;) {
            std::size_t first = 4 * i + 1;
            if (first >= n) break;
            std::size_t best = first;
            std::size_t last = first + 4 < n ? first + 4 : n;
            for (std::size_t c = first + 1; c < last; ++c)
                if (greater_(items_[best], items_[c])) best = c;
            if (!greater_(items_[i], items_[best])) break;
            std::swap(items_[i], items_[best]);
            i = best;
        }
    }

private:
    std::vector<T> items_;
    Greater greater_;
};

}  // namespace tw
