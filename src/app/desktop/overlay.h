// Overlay: what the desktop front end draws over the game's own picture — the full-screen title card
// that stands in for a movie, the frame-time statistics (F3) and short toast messages — as UI drawing
// commands added after the game's user interface.
//
// Times are real seconds on one clock that the caller passes in (`now`), so the overlay keeps no clock
// of its own and tests can step it. Main thread only.
#pragma once

#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"

namespace app::desktop {

class Overlay {
public:
    // How long a toast stays, in seconds.
    static constexpr double kToastSeconds = 2.0;
    // How long a movie's title card stays unless a click skips it, in seconds.
    static constexpr double kMovieSeconds = 3.0;

    // ---- toasts: shown one at a time, each for `seconds` (kToastSeconds unless given) after the one
    // before it has gone.
    void Toast(std::string text, double now, double seconds = kToastSeconds);
    // The toast on screen at `now`, or empty.
    std::string CurrentToast(double now);

    // ---- movie title card
    // Starts (or restarts) the card of the movie `file` (a bare file name; the card shows its stem).
    void StartMovie(const std::string& file, double now);
    bool moviePlaying() const { return moviePlaying_; }
    // True once the card has been up for kMovieSeconds (a decoded movie ends by itself instead).
    bool MovieFinished(double now) const { return moviePlaying_ && now - movieStart_ >= kMovieSeconds; }
    void EndMovie() { moviePlaying_ = false; }
    const std::string& movieTitle() const { return movieTitle_; }

    // ---- frame statistics
    void SetStatsShown(bool shown) { statsShown_ = shown; }
    bool statsShown() const { return statsShown_; }
    // Records one frame: `workSeconds` spent simulating and drawing it, `intervalSeconds` since the one
    // before, and what the renderer counted.
    void RecordFrame(double workSeconds, double intervalSeconds, const tw::RenderStats& stats);
    // The statistics line as shown ("frame 9.8 ms (p95 12.1) | 60 fps | 214 draws | 83.2k tris").
    std::string StatsText() const;

    // Appends the movie's title card (when one plays) for a screen of `screen` pixels: it covers the
    // game's picture and user interface, so it comes right after them.
    void BuildMovieCard(std::vector<tw::UiCommand>& out, glm::vec2 screen) const;
    // Appends the statistics and the toast, the topmost layer; `scale` is drawable pixels per window unit
    // (HiDPI), which sizes the text.
    void Build(std::vector<tw::UiCommand>& out, glm::vec2 screen, float scale, double now);

private:
    struct PendingToast {
        std::string text;
        double seconds = kToastSeconds;
        double shownAt = -1.0;  // < 0: not shown yet
    };
    std::deque<PendingToast> toasts_;

    bool moviePlaying_ = false;
    double movieStart_ = 0.0;
    std::string movieTitle_;

    bool statsShown_ = false;
    std::deque<double> work_;
    std::deque<double> intervals_;
    tw::RenderStats lastStats_;
};

}  // namespace app::desktop
