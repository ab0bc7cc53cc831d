// Work that renders sound clips ahead of their first use. Content registers one warmer per generated clip
// from a static initialiser, so the list is complete before `main` runs; a front end may run them on
// worker threads from its first moment, so the first play does not wait for synthesis.
// Every warmer must be safe to run on any thread, at the same time as any other warmer.
#pragma once

#include <functional>
#include <vector>

namespace tw {

class ClipWarmers {
public:
    // Adds a warmer. Call from a static initialiser or the main thread, before any front end takes the list.
    static void Add(std::function<void()> warm);
    // Every warmer added so far, in the order of adding.
    static const std::vector<std::function<void()>>& All();
};

}  // namespace tw
