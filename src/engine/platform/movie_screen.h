// MovieScreen: the full-screen movie player's picture. It follows the platform's movie requests
// (PlatformServices::PlayMovie): when one starts it finds the file by its bare name on the movie search
// path and decodes it on the real-time clock; it draws the current frame over everything, letterboxed
// on black; when the file has played to its end it ends the platform's movie. A file that cannot be
// found or decoded is logged once and leaves the ending to the platform (a touch, a key, or the front
// end's own card). Main thread only.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/movie_decoder.h"
#include "engine/render/render_frame.h"

namespace tw {

class MovieScreen {
public:
    static MovieScreen& Get();

    // Folders searched, in order, for a movie's bare file name.
    void SetSearchPath(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }
    const std::vector<std::filesystem::path>& searchPath() const { return folders_; }
    // The file for a bare name ("Morvane.mp4"); nothing for a name with a folder part or not found.
    std::optional<std::filesystem::path> Find(std::string_view file) const;

    // Called once a frame with the real-time clock (seconds): starts, advances or stops the picture.
    void Tick(double now);
    // True while a decoded frame is up.
    bool showing() const { return showing_; }
    // The file being shown ("" when none).
    const std::string& current() const { return file_; }
    // Appends the frame, letterboxed on black, for a screen of `screen` pixels (nothing when not showing).
    void Build(std::vector<UiCommand>& out, glm::vec2 screen) const;

private:
    std::vector<std::filesystem::path> folders_;
    MovieDecoder decoder_;
    std::string file_;
    std::string movieCount_;  // the platform's movie count when this one started
    double start_ = 0.0;
    bool showing_ = false;
};

}  // namespace tw
