// Rendered clips kept on disk between runs, so that a generated sound is synthesised once per build of its
// generator instead of once per start.
//
// One file per clip name in the cache folder ("<name>.clip"): a header that records the key it was
// rendered for (a hash of everything the render depends on, chosen by the caller), the rate, the channel
// count and a checksum of the samples, then the samples as 32-bit floats. A file from other inputs, a
// damaged or truncated one, or one that cannot be read counts as absent; a new render replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/clip.h"

namespace tw {

// Sets the folder of the cache (made when first written); empty, the default, keeps nothing on disk.
// Safe to call from any thread; renders already running keep the folder they started with.
void SetClipCacheDir(const std::filesystem::path& dir);
std::filesystem::path ClipCacheDir();

// The clip `render` makes for `name`, read from the cache when it holds one stored under the same `key`;
// otherwise rendered now and stored (a failure to store is logged, the clip returned all the same).
// Safe to call from any thread; `render` runs on the calling thread.
ClipRef CachedClip(std::string_view name, std::uint64_t key, const std::function<ClipRef()>& render);

// The file format on its own: writes `clip` for `key` to `file` (atomically) or reads it back, named
// `name`; null when the file is missing, damaged or was written for another key.
bool WriteClipFile(const std::filesystem::path& file, std::uint64_t key, const AudioClip& clip,
                   std::string* error = nullptr);
ClipRef ReadClipFile(const std::filesystem::path& file, std::uint64_t key, std::string name);

// FNV-1a, 64 bits, continued from `hash`: for building keys.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash = 14695981039346656037ULL);

}  // namespace tw
