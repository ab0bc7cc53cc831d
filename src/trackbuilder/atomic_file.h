// Whole-file writes that never leave a half-written file: the bytes go to a temporary name beside the
// target and are renamed over it, so a crash or a full disk leaves the old file or the new one.
#pragma once

#include <filesystem>
#include <string_view>

namespace Vantor::Trackwright {

// Creates or replaces `path` with `bytes`. Throws TrackFileError (common_static_data.h) on failure, with the
// path and the system's reason; the temporary file is removed then.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace Vantor::Trackwright
