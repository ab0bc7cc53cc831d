/*
 * Ties the platform's movie requests to a decoder and to the UI drawing. Tick polls the platform,
 * opens a newly requested file, and on later calls moves the decoder to the time passed since the
 * start. Build only reads the state Tick left behind, so it draws whichever frame was decoded
 * last.
 */
#include "engine/platform/movie_screen.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/services.h"

namespace tw {

MovieScreen& MovieScreen::Get() {
    static MovieScreen screen;
    return screen;
}

std::optional<std::filesystem::path> MovieScreen::Find(std::string_view file) const {
    // Only a bare name: the movie player never reads outside its folders.
    if (file.empty() || file.find('/') != std::string_view::npos ||
        file.find('\\') != std::string_view::npos || file == "." || file == "..")
        return std::nullopt;
    // Passing an error code keeps the check from throwing; a folder that is missing or unreadable
    // is simply passed over.
    std::error_code ec;
    for (const auto& folder : folders_) {
        std::filesystem::path candidate = folder / std::string(file);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

void MovieScreen::Tick(double now) {
    PlatformServices& platform = Platform();
    if (!platform.MoviePlaying()) {
        showing_ = false;
        file_.clear();
        return;
    }
    const std::string last = platform.Query("movie.last").value_or("");
    const std::string count = platform.Query("movie.count").value_or("");
    // The count tells a repeated request for the same file from the one already running. An empty
    // name means no movie was being followed.
    if (count != movieCount_ || file_.empty()) {
        // A new movie was asked for.
        movieCount_ = count;
        // Recorded before the file is tried, so a named movie that fails to open is not tried
        // again on each frame.
        file_ = last;
        start_ = now;
        showing_ = false;
        std::string error;
        if (std::optional<std::filesystem::path> path = Find(last)) {
            showing_ = decoder_.Open(*path, error);
            if (showing_)
                Log::Info("Movie: playing " + path->string());
            else
                Log::Warning("Movie: " + error);
        } else {
            Log::Warning("Movie: \"" + last + "\" is not on the movie path");
        }
        return;
    }
    // Stays false after a failed start, when there is no open decoder to advance.
    if (!showing_) return;
    if (!decoder_.SeekForward(now - start_)) {
        showing_ = false;
        platform.EndMovie();
    }
}

void MovieScreen::Build(std::vector<UiCommand>& out, glm::vec2 screen) const {
    if (!showing_ || !decoder_.frame()) return;
    out.push_back(UiRect(Rect{0, 0, screen.x, screen.y}, glm::vec4(0, 0, 0, 1)));
    const float w = static_cast<float>(decoder_.width()), h = static_cast<float>(decoder_.height());
    // The smaller ratio fits the whole picture: 1280 x 720 on a 1920 x 1200 screen gives min(1.5,
    // 1.67) = 1.5, so 1920 x 1080 with bars of 60 above and below. The divisors are above zero
    // because Open refuses empty pictures.
    const float scale = std::min(screen.x / w, screen.y / h);
    const Rect picture{(screen.x - w * scale) * 0.5f, (screen.y - h * scale) * 0.5f, w * scale, h * scale};
    out.push_back(UiRect(picture, glm::vec4(1.0f), decoder_.frame()));
}

}  // namespace tw
