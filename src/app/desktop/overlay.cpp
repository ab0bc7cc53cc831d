/*
 * Builds the desktop overlay as UI commands appended to the caller's list. Toasts wait in a queue
 * whose front entry alone is on screen, and both Toast and Build move that queue forward through
 * CurrentToast. RecordFrame keeps a sliding window of timings that StatsText condenses into one
 * line for Build. The movie card is separate state, switched on by StartMovie and off by EndMovie.
 */
#include "app/desktop/overlay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/platform/movie_screen.h"
#include "engine/render/font.h"

namespace app::desktop {
using namespace tw;
namespace {

// Frames the statistics average over (about one second at 60 fps).
constexpr std::size_t kStatsWindow = 60;

// Shortens from 10000 up: 9999 stays "9999", 83249 becomes "83.2k".
std::string Count(int n) {
    char buf[32];
    if (n >= 10000)
        std::snprintf(buf, sizeof buf, "%.1fk", n / 1000.0);
    else
        std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

}  // namespace

void Overlay::Toast(std::string text, double now, double seconds) {
    // Drops expired toasts before queueing. Otherwise a toast added at 10 behind one that ended
    // unseen at 2 would be dated from 2 and be over at once.
    CurrentToast(now);
    toasts_.push_back({std::move(text), seconds, -1.0});
    // Stamps the new toast with its start time if nothing is ahead of it.
    CurrentToast(now);
}

// Changes the queue as well as reading it. With two 2-second toasts first shown at 0 and the next
// call at 5, the first ends at 2, the second at 4, and the result is empty.
std::string Overlay::CurrentToast(double now) {
    while (!toasts_.empty()) {
        PendingToast& t = toasts_.front();
        if (t.shownAt < 0) t.shownAt = now;
        if (now - t.shownAt < t.seconds) return t.text;
        // Taken before pop_front, which destroys the entry `t` refers to.
        double ended = t.shownAt + t.seconds;
        toasts_.pop_front();
        // The next one starts when this one went, not when someone looked.
        if (!toasts_.empty()) toasts_.front().shownAt = ended;
    }
    return {};
}

void Overlay::StartMovie(const std::string& file, double now) {
    moviePlaying_ = true;
    movieStart_ = now;
    // "intro_one.mp4" is shown as "intro one".
    movieTitle_ = std::filesystem::path(file).stem().string();
    std::replace(movieTitle_.begin(), movieTitle_.end(), '_', ' ');
    if (movieTitle_.empty()) movieTitle_ = "movie";
}

// Both queues grow and shrink together, so StatsText can test just one of them for being empty.
void Overlay::RecordFrame(double workSeconds, double intervalSeconds, const RenderStats& stats) {
    work_.push_back(workSeconds);
    intervals_.push_back(intervalSeconds);
    while (work_.size() > kStatsWindow) work_.pop_front();
    while (intervals_.size() > kStatsWindow) intervals_.pop_front();
    lastStats_ = stats;
}

std::string Overlay::StatsText() const {
    if (work_.empty()) return "frame -";
    std::vector<double> sorted(work_.begin(), work_.end());
    std::sort(sorted.begin(), sorted.end());
    double mean = 0, interval = 0;
    for (double w : work_) mean += w;
    for (double i : intervals_) interval += i;
    mean /= static_cast<double>(work_.size());
    interval /= static_cast<double>(intervals_.size());
    // Nearest rank in the sorted times: with 60 frames 0.95 * 59 + 0.5 = 56.55 gives index 56,
    // leaving three slower frames above it.
    double p95 =
        sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.95 * (sorted.size() - 1) + 0.5))];
    char buf[160];
    // The rate is the inverse of the mean interval: intervals of 10 and 30 ms average 20 ms, so 50
    // fps.
    std::snprintf(buf, sizeof buf, "frame %.1f ms (p95 %.1f) | %.0f fps | %d draws | %s tris", mean * 1000.0,
                  p95 * 1000.0, interval > 0 ? 1.0 / interval : 0.0, lastStats_.drawCalls,
                  Count(lastStats_.triangles).c_str());
    return buf;
}

void Overlay::BuildMovieCard(std::vector<UiCommand>& out, glm::vec2 screen) const {
    if (!moviePlaying_) return;
    // The decoded picture when the file plays; the title card stands in for a file that does not.
    if (MovieScreen::Get().showing()) {
        MovieScreen::Get().Build(out, screen);
        return;
    }
    out.push_back(UiRect({0, 0, screen.x, screen.y}, {0.02f, 0.02f, 0.03f, 1.0f}));
    float title = std::max(24.0f, screen.y * 0.07f);
    out.push_back(UiText({0, screen.y * 0.45f, screen.x, screen.y * 0.2f}, movieTitle_, title,
                         {0.95f, 0.93f, 0.85f, 1.0f}, TextAlign::MiddleCentre));
    // y grows upwards, so this band from 0.3 to 0.4 of the height lies below the title.
    out.push_back(UiText({0, screen.y * 0.3f, screen.x, screen.y * 0.1f}, "click to skip", title * 0.4f,
                         {0.6f, 0.6f, 0.6f, 1.0f}, TextAlign::MiddleCentre));
}

void Overlay::Build(std::vector<UiCommand>& out, glm::vec2 screen, float scale, double now) {
    scale = std::max(scale, 0.5f);
    const float pad = 8.0f * scale;
    std::shared_ptr<Font> font = Font::Default();
    auto width = [&font](const std::string& text, float size) {
        // Without a font the width is estimated at 0.6 of the text size per byte.
        return font ? font->Measure(text, size).x : 0.6f * size * static_cast<float>(text.size());
    };
    if (statsShown_) {
        // Top right, clear of the console panel's text, which starts at the left.
        const std::string text = StatsText();
        const float size = 15.0f * scale;
        const float w = width(text, size) + 2 * pad;
        Rect box{screen.x - pad - w, screen.y - pad - size * 1.8f, w, size * 1.8f};
        out.push_back(UiRect(box, {0.0f, 0.0f, 0.0f, 0.6f}));
        out.push_back(UiText(box, text, size, {0.85f, 1.0f, 0.6f, 1.0f}, TextAlign::MiddleCentre));
    }
    const std::string toast = CurrentToast(now);
    if (!toast.empty()) {
        const float size = 18.0f * scale;
        // The box never exceeds the screen less its margins; longer text is cut by the clip
        // rectangle below.
        const float w = std::min(screen.x - 2 * pad, width(toast, size) + 4 * pad);
        Rect box{(screen.x - w) * 0.5f, screen.y * 0.12f, w, size * 2.2f};
        out.push_back(UiRect(box, {0.1f, 0.1f, 0.1f, 0.85f}));
        UiCommand text = UiText(box, toast, size, {1, 1, 1, 1}, TextAlign::MiddleCentre);
        text.clip = true;
        text.clipRect = box;
        out.push_back(text);
    }
}

}  // namespace app::desktop
