// Writing a whole file so that a failure never leaves it half written: the bytes go to a temporary file
// beside it (".<name>.tmp-XXXXXX"), are flushed to the disk and renamed over the old file in one step.
// A full disk, a missing folder or a crash mid-write leaves the old file whole and no temporary behind
// (a crash may leave one; it never has the final name). Every file the game writes goes through here:
// screenshots, settings, saved layouts and their thumbnails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// Replaces `path` with `bytes`; false with `error` (when given) saying why, the old file untouched.
// A new file gets mode 0644, a replaced one keeps its mode.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error = nullptr);

enum class CreateOutcome { Created, Exists, Failed };
// Creates `path` with `bytes` only if no file of that name exists, in one step: the bytes go to a
// temporary, reach the disk, and are linked under the final name, which fails when the name is taken
// (by another process too). So the name never shows a half-written file, and of two creators exactly
// one wins. Exists leaves the other file untouched; Failed says why in `error`.
CreateOutcome CreateFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                   std::string* error = nullptr);

}  // namespace tw
