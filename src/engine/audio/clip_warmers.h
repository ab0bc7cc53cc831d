// Work that renders sound clips ahead of their first use. Content registers one warmer per generated clip;
// a front end may run them on worker threads at start, so the first play does not wait for synthesis.
// Every warmer must be safe to run on any thread, at the same time as any other warmer.
#pragma once

#include <functional>
#include <vector>

namespace tw {

class ClipWarmers {
public:
    // Adds a warmer. Call from the main thread (boot hooks), before any front end takes the list.
    static void Add(std::function<void()> warm) { List().push_back(std::move(warm)); }
    // Every warmer added so far, in the order of adding.
    static const std::vector<std::function<void()>>& All() { return List(); }

private:
    static std::vector<std::function<void()>>& List() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

}  // namespace tw
