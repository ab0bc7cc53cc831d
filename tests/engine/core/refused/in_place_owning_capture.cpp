// Must not compile where the compiler destroys a co_await's temporaries twice: the lambda's copy of
// `text` would be freed twice (a double free under ASan) when the wait ends.
#include <string>

#include "engine/core/coroutine.h"

tw::Coroutine Refused() {
    std::string text(64, 'x');
    co_await tw::WaitUntil([text] { return !text.empty(); });
}
