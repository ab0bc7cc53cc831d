// MovieDecoder: reads a video file (any container and codec the system's FFmpeg libraries know) and
// turns its frames into an RGBA texture, one frame at a time in presentation order. Audio is ignored.
// Main thread only; no thread of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace tw {

class MovieDecoder {
public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens `file` and decodes its first frame; false with `error` set when it has no decodable video.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool isOpen() const;
    // Picture size in pixels.
    int width() const;
    int height() const;
    // Length in seconds as the container states it (0 when unknown).
    double duration() const;

    // Decodes forward until the frame shown at `seconds` from the start is in `frame()`; returns false
    // once the movie has no frame left at or after that time (it has ended).
    bool SeekForward(double seconds);
    // The current frame; null before Open.
    const TextureRef& frame() const;
    // Presentation time of the current frame, in seconds.
    double frameTime() const;
    bool ended() const;

private:
    struct State;
    bool DecodeNext();
    std::unique_ptr<State> s_;
};

}  // namespace tw
