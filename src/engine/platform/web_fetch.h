// Private: the HTTP(S) GET behind PlatformServices::WebFetch.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "engine/platform/services.h"

namespace tw {

// Largest body a fetch accepts; a longer one is an error.
inline constexpr std::size_t kMaxWebFetchBytes = std::size_t{8} << 20;

// GETs an http:// or https:// address with at most 5 redirects (http and https only), bounded by
// `timeout` for the whole transfer. Loopback addresses never go through a proxy. Thread-safe.
WebResult HttpGet(std::string_view address, std::chrono::milliseconds timeout);

}  // namespace tw
