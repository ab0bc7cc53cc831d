// ConsoleOverlay: the automation console inside the game window (the back-quote key opens it).
//
// One input line with a history, a scrollback of what the commands printed, drawn with UI text commands
// over the top part of the frame. Commands run on the same Console the headless runs use; frames they
// run (`wait`, `until`, `load`) are run on the virtual clock at once, without drawing, so a long wait
// costs only simulation time. Main thread only.
#pragma once

#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_frame.h"

namespace tw {
class Runtime;
}
namespace app::console {
class Console;
}

namespace app::desktop {

class ConsoleOverlay {
public:
    // `runtime` must be booted and outlive the overlay.
    explicit ConsoleOverlay(tw::Runtime& runtime);
    ~ConsoleOverlay();

    bool open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }

    // Text typed while the console is open, appended to the input line.
    void Type(std::string_view utf8);
    // An editing key by platform name ("Return", "Enter", "Backspace", "Up", "Down", "PageUp",
    // "PageDown", "Escape"); false for a key the console does not use.
    bool Key(const std::string& name);
    // Runs `line` as if it had been typed and entered; its output joins the scrollback.
    void Submit(const std::string& line);

    const std::string& input() const { return input_; }
    // Every line of the scrollback, oldest first: "> command", then what it printed.
    const std::deque<std::string>& lines() const { return lines_; }
    // True once a `quit` ran: the window should close.
    bool quitRequested() const { return quit_; }

    // The screen rect the panel covers (pointer presses there belong to the console).
    tw::Rect PanelRect(glm::vec2 screen) const;
    // Appends the panel's commands for a screen of `screen` pixels; `scale` sizes the text (HiDPI).
    void Build(std::vector<tw::UiCommand>& out, glm::vec2 screen, float scale) const;

private:
    tw::Runtime& runtime_;
    std::ostringstream output_;
    std::unique_ptr<console::Console> console_;
    bool open_ = false;
    bool quit_ = false;
    int lineNumber_ = 0;
    std::string input_;
    std::vector<std::string> history_;
    std::size_t historyAt_ = 0;
    std::deque<std::string> lines_;
    std::size_t scrollUp_ = 0;  // lines scrolled back from the newest
};

}  // namespace app::desktop
