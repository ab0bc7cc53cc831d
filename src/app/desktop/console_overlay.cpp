/*
 * Keeps the console's input line, history and bounded scrollback, and turns them into UI draw
 * commands. Text and editing keys change the input until Return hands it to Submit, which runs it
 * on a Console created at the first command. What the command writes to the shared output stream
 * is then split into scrollback lines. Build only reads this state and draws upwards from the
 * newest line, less the scroll offset.
 */
#include "app/desktop/console_overlay.h"

#include <algorithm>
#include <cmath>

#include "app/console/console.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace app::desktop {
using namespace tw;
namespace {

constexpr std::size_t kScrollback = 2000;
constexpr float kFontSize = 15.0f;
constexpr float kPanelShare = 0.45f;  // of the screen height

// Removes the last UTF-8 character (continuation bytes are 10xxxxxx).
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        auto last = static_cast<unsigned char>(s.back());
        s.pop_back();
        // An é is the bytes C3 A9: A9 is a continuation byte, so the loop goes on, and removing C3
        // ends it.
        if ((last & 0xC0) != 0x80) break;
    }
}

}  // namespace

ConsoleOverlay::ConsoleOverlay(Runtime& runtime) : runtime_(runtime) {}
ConsoleOverlay::~ConsoleOverlay() = default;

void ConsoleOverlay::Type(std::string_view utf8) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative
    // and be lost with the control characters.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) input_ += c;
}

bool ConsoleOverlay::Key(const std::string& name) {
    if (name == "Return" || name == "Enter") {
        std::string line = std::move(input_);
        // A moved-from string has no guaranteed content, so it is cleared explicitly.
        input_.clear();
        Submit(line);
    } else if (name == "Backspace") {
        PopCharacter(input_);
    } else if (name == "Up") {
        // historyAt_ runs from 0 to history_.size(); the size itself means the fresh line below
        // the newest entry.
        if (historyAt_ > 0) input_ = history_[--historyAt_];
    } else if (name == "Down") {
        if (historyAt_ + 1 < history_.size())
            input_ = history_[++historyAt_];
        else
            historyAt_ = history_.size(), input_.clear();
    } else if (name == "PageUp") {
        // The limit keeps the oldest line in view: with 25 lines the offset stops at 24.
        scrollUp_ = std::min(scrollUp_ + 10, lines_.empty() ? 0 : lines_.size() - 1);
    } else if (name == "PageDown") {
        // The offset is unsigned, so subtracting 10 from a smaller one would wrap around.
        scrollUp_ = scrollUp_ > 10 ? scrollUp_ - 10 : 0;
    } else if (name == "Escape") {
        open_ = false;
    } else {
        return false;
    }
    return true;
}

void ConsoleOverlay::Submit(const std::string& line) {
    lines_.push_back("> " + line);
    if (!line.empty() && (history_.empty() || history_.back() != line)) history_.push_back(line);
    historyAt_ = history_.size();
    scrollUp_ = 0;
    if (!console_) {
        console::ConsoleOptions options;
        options.logFrom = 0;  // the whole run's log, from the start of the game
        console_ = std::make_unique<console::Console>(runtime_, output_, options);
    }
    // The frames a command runs are simulation only: the window shows the result afterwards.
    RenderSystem& render = runtime_.render();
    Renderer* renderer = render.renderer();
    render.SetRenderer(nullptr);
    if (console_->Execute(line, ++lineNumber_) == console::Outcome::Quit) quit_ = true;
    render.SetRenderer(renderer);
    std::string text = output_.str();
    // Emptying the stream keeps this output from being added again by the next command.
    output_.str({});
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines_.push_back(text.substr(start, end - start));
        // Skips the newline, so "a\nb\n" gives two lines and no empty third, while blank lines in
        // between are kept.
        start = end + 1;
    }
    while (lines_.size() > kScrollback) lines_.pop_front();
}

Rect ConsoleOverlay::PanelRect(glm::vec2 screen) const {
    // Screen y grows upwards here: at a height of 1000 the panel is 450 high and starts at y 550.
    float h = std::floor(screen.y * kPanelShare);
    return {0, screen.y - h, screen.x, h};
}

void ConsoleOverlay::Build(std::vector<UiCommand>& out, glm::vec2 screen, float scale) const {
    if (!open_) return;
    scale = std::max(scale, 0.5f);
    const Rect panel = PanelRect(screen);
    const float size = kFontSize * scale;
    const float lineHeight = std::ceil(size * 1.25f);
    const float pad = 6.0f * scale;
    out.push_back(UiRect(panel, {0.03f, 0.04f, 0.06f, 0.86f}));
    // Input line at the bottom of the panel, the newest output just above it.
    Rect inputRect{panel.x + pad, panel.y + pad * 0.5f, panel.width - 2 * pad, lineHeight};
    out.push_back(UiRect({panel.x, panel.y, panel.width, lineHeight + pad}, {0.1f, 0.12f, 0.16f, 0.95f}));
    UiCommand prompt =
        UiText(inputRect, "> " + input_ + "_", size, {1.0f, 0.95f, 0.6f, 1.0f}, TextAlign::MiddleLeft);
    prompt.clip = true;
    prompt.clipRect = panel;
    out.push_back(prompt);

    const float top = panel.y + panel.height - pad;
    float y = panel.y + lineHeight + pad * 1.5f;
    // One past the newest visible line: 100 lines scrolled back by 10 start drawing at index 89.
    // The comparison keeps the unsigned subtraction from wrapping.
    std::size_t shown = lines_.size() > scrollUp_ ? lines_.size() - scrollUp_ : 0;
    for (std::size_t i = shown; i-- > 0 && y + lineHeight <= top; y += lineHeight) {
        const std::string& line = lines_[i];
        glm::vec4 colour{0.85f, 0.88f, 0.9f, 1.0f};
        if (line.rfind("> ", 0) == 0)
            colour = {0.6f, 0.75f, 1.0f, 1.0f};
        else if (line.rfind("error:", 0) == 0 || line.rfind("FAIL", 0) == 0)
            colour = {1.0f, 0.45f, 0.4f, 1.0f};
        else if (line == "ok")
            colour = {0.5f, 1.0f, 0.5f, 1.0f};
        UiCommand text =
            UiText({inputRect.x, y, inputRect.width, lineHeight}, line, size, colour, TextAlign::MiddleLeft);
        text.clip = true;
        text.clipRect = panel;
        out.push_back(text);
    }
}

}  // namespace app::desktop
